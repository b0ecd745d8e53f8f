// The one-line JSON summary a headless run ends with.
#pragma once

#include <string>

// Reads what the run left in the store and the scene: scene, group, level, result, scores,
// coins, kills and targets by kind, frames.
std::string RunSummary(const std::string& result, unsigned long long frames);

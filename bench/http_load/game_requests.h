// What the game's load runs send and print: the progress documents a player uploads, and the
// table of figures each run prints.
#pragma once

#include <string>

#include "load_generator.h"

namespace server_bench {

// A level progress document with a first level of the given score and every other level unplayed.
std::string LevelScores(int score);
// A gun inventory document with every gun open.
std::string GunInfo();
// A form value, URL-encoded.
std::string Encode(const std::string& text);

// The table of figures: a header naming the columns, then one row per exchange.
void PrintHeader();
void PrintRow(const std::string& exchange, const LoadResult& result);

}  // namespace server_bench

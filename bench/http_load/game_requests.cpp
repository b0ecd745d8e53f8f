// The load runs' progress documents and their table of figures.
#include "game_requests.h"

#include <httplib.h>

#include <cstdio>

#include <nlohmann/json.hpp>

namespace server_bench {

// Scores travel as strings, and "-1" marks a level as unplayed. LevelScores(120) gives 4 groups of
// 15 levels in which only the first level of the first group holds "120".
std::string LevelScores(int score) {
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (int g = 0; g < 4; ++g) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (int l = 0; l < 15; ++l) levels.push_back(g == 0 && l == 0 ? std::to_string(score) : "-1");
    groups.push_back(levels);
  }
  return nlohmann::ordered_json{{"AllGroups", groups}}.dump();
}

std::string GunInfo() {
  nlohmann::ordered_json guns = nlohmann::ordered_json::array();
  // Each inner pair starts with a string, so the json library builds an object from the list, and
  // the ordered type keeps the keys as written.
  for (const char* kind : {"tirkaman", "colt", "shotgun", "ak47", "m4"})
    guns.push_back({{"type", kind}, {"defaultAmmo", "20"}, {"state", "open"}, {"price", "100"},
                    {"GunUnlockGroup", "0"}, {"newAmmoPrice", "5"}});
  return nlohmann::ordered_json{{"AllGuns", guns}}.dump();
}

// FormRequest sends its body as given, so values must pass through here before they are joined
// into a form.
std::string Encode(const std::string& text) { return httplib::detail::encode_query_param(text); }

void PrintHeader() {
  std::printf("%-44s %9s %7s %10s %8s %8s\n", "exchange", "requests", "failed", "req/s", "p50 ms",
              "p99 ms");
}

void PrintRow(const std::string& exchange, const LoadResult& r) {
  std::printf("%-44s %9ld %7ld %10.0f %8.3f %8.3f\n", exchange.c_str(), r.requests, r.failures,
              r.RequestsPerSecond(), r.p50Ms, r.p99Ms);
  // Flushed so that a finished row shows at once, even when the output goes to a pipe or file.
  std::fflush(stdout);
}

}  // namespace server_bench

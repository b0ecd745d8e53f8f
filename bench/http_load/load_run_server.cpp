// The game server a load run starts.
#include "load_run_server.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

namespace server_bench {

// The process id keeps runs going on at the same time in separate folders. The caller has to
// remove the folder.
std::filesystem::path MakeRunFolder(const char* run) {
  const auto folder = std::filesystem::temp_directory_path() /
                      (std::string("featherfall-") + run + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

backend::Settings LoadRunSettings(const std::filesystem::path& folder) {
  backend::Settings settings;
  settings.dataDir = folder;
  settings.contentDir = FF_BENCH_CONTENT_DIR;
  settings.bind = "127.0.0.1";
  settings.accessLog = false;
  // Eight workers per hardware thread, but at least 16: 4 threads give 32, and an unknown count,
  // reported as 0, gives 16.
  settings.workers = std::max(16, 8 * static_cast<int>(std::thread::hardware_concurrency()));
  return settings;
}

// On failure the result is empty, so callers must check it before use.
std::optional<backend::EndpointTable> ShippedEndpoints() {
  std::string error;
  auto endpoints =
      backend::ReadEndpointTable(std::filesystem::path(FF_BENCH_CONTENT_DIR) / "endpoints.json", &error);
  if (!endpoints) std::fprintf(stderr, "%s\n", error.c_str());
  return endpoints;
}

}  // namespace server_bench

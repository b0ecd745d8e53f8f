// The server started with no options is the one the game's content points at: the endpoint
// table's base address and the web site's host for mails and fixed pages.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game_service.h"
#include "settings.h"
#include "sqlite_storage.h"
#include "support/temp_store.h"

namespace backend_test {
namespace {

nlohmann::json ReadContent(const char* name) {
  std::ifstream in(std::filesystem::path(FF_CONTENT_FOLDER) / name);
  return nlohmann::json::parse(in);
}

TEST(ContentAgreement, DefaultServerListensWhereTheGameLooksAndLinksToItsWebSite) {
  char program[] = "featherfall-server";
  char* argv[] = {program, nullptr};
  std::string error;
  bool help = false;
  auto settings = backend::ParseCommandLine(1, argv, &error, &help);
  ASSERT_TRUE(settings) << error;

  const std::string base = ReadContent("endpoints.json")["baseUrl"];
  EXPECT_EQ(base, "http://" + settings->bind + ":" + std::to_string(settings->port) + "/api");

  const auto folder = testing_support::MakeTempFolder();
  settings->dataDir = folder;
  auto endpoints = backend::ReadEndpointTable(settings->contentDir / "endpoints.json", &error);
  ASSERT_TRUE(endpoints) << error;
  {
    backend::SqliteStorage storage(folder / "featherfall.db", 2);
    backend::MaildirMailer mailer(folder / "mail", settings->mailFrom);
    backend::GameService service(storage, mailer, *settings, *endpoints);
    // The game's web site is the panels' "webSite" when it is set, else the server's origin.
    const auto panels = ReadContent("panels.json");
    const std::string site = panels.contains("webSite") ? panels["webSite"].get<std::string>()
                                                        : base.substr(0, base.find('/', 8));
    EXPECT_EQ(service.PublicUrl(), site);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace backend_test

// What the PostgreSQL store does beyond the shared contract: it rides out a lost connection,
// reads the leaderboard from its index, loads in bulk, and keeps unique names under races.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "backend/server_fixture.h"
#include "backend/shared_postgres.h"
#include "storage_factory.h"

namespace backend_test {
namespace {

using backend::NewAccount;
using backend::Progress;

// Runs the store against a live PostgreSQL database and checks what a caller sees when things go
// wrong or get large. The tests reach the database by two ways: the store or a connection opened
// with conninfo(), and SharedPostgres(), which drops connections, plants triggers or alters the
// schema version from the side. After a disturbance, results are read back through the store, so a
// passing check also shows that it still works.
class PostgresStore : public PostgresDatabaseTest {};

// Takes the name first, while NewAccount wants the uuid first. The texts left empty here are what
// later checks compare against, such as an empty passwordHash.
NewAccount Named(const std::string& name, const std::string& uuid) {
  return NewAccount{uuid, name, "", "", "", false, ""};
}

TEST_F(PostgresStore, ALostConnectionFailsOneExchangeAsUnavailableThenReconnects) {
  backend::PostgresStorage store(conninfo(), 2);
  backend::Account robin;
  ASSERT_FALSE(store.CreateAccount(Named("Robin", "uuid-robin"), &robin).any());

  // The loss happens between exchanges, so the store meets it only when it next uses the
  // connection.
  SharedPostgres().DropConnections(database_);
  EXPECT_THROW(store.SaveProgress(robin.id, Progress{1, 0, "{}", "{}", 99, 1, 1}),
               backend::StorageUnavailable);
  // The failed write left nothing behind, and the next exchange finds the store again.
  EXPECT_FALSE(store.LoadProgress(robin.id));
  // SaveProgress writes both the progress and the account's total score, so both are checked: a
  // total of 99 here would mean half a write stayed.
  EXPECT_EQ(store.FindByUuid("uuid-robin")->totalScore, 0);

  // The same again with another kind of write, on the connection opened since the first loss.
  SharedPostgres().DropConnections(database_);
  EXPECT_THROW(store.SetPassword(robin.id, "$argon2id$new", ""), backend::StorageUnavailable);
  EXPECT_EQ(store.FindByUuid("uuid-robin")->passwordHash, "");
}

TEST_F(PostgresStore, AConnectionLostInsideAnExchangeLeavesNoneOfItsWrites) {
  backend::PostgresStorage store(conninfo(), 2);
  backend::Account robin;
  ASSERT_FALSE(store.CreateAccount(Named("Robin", "uuid-robin"), &robin).any());
  // This token is the evidence for SetPassword: its delete must be undone along with the new
  // password.
  store.PutToken(robin.id, "phone", "hash-1");
  // The database drops the connection in the middle of each exchange, after its first write.
  SharedPostgres().Query(
      "CREATE FUNCTION drop_me() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NULL; END $$",
      database_);
  // A backend told to terminate stops only when it next checks for interrupts, and pg_sleep gives
  // it that chance inside the trigger, before the delete can run. A statement trigger fires once
  // per statement, even if no row matches.
  SharedPostgres().Query("CREATE TRIGGER drop_on_tokens BEFORE DELETE ON tokens "
                         "FOR EACH STATEMENT EXECUTE FUNCTION drop_me()", database_);
  // OF total_score restricts this trigger to updates that set that column, so an update of the
  // password alone does not fire it.
  SharedPostgres().Query("CREATE TRIGGER drop_on_accounts BEFORE UPDATE OF total_score ON accounts "
                         "FOR EACH STATEMENT EXECUTE FUNCTION drop_me()", database_);

  EXPECT_THROW(store.SetPassword(robin.id, "$argon2id$new", ""), backend::StorageUnavailable);
  EXPECT_THROW(store.SaveProgress(robin.id, Progress{1, 0, "{}", "{}", 99, 1, 1}),
               backend::StorageUnavailable);
  // Reads fire neither trigger, so the store can reconnect and look while both are still in place.
  auto after = store.FindByUuid("uuid-robin");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->passwordHash, "");
  EXPECT_EQ(after->totalScore, 0);
  // Without one transaction around the exchange, the password could have changed while the old
  // token lived on.
  EXPECT_EQ(store.TokenHashes(robin.id), std::vector<std::string>{"hash-1"});
  EXPECT_FALSE(store.LoadProgress(robin.id));
}

TEST_F(PostgresStore, TheServerAnswers503WhileTheDatabaseIsLostAndNeverStops) {
  backend::Settings settings = TestSettings(folder_);
  settings.database = conninfo();
  auto storage = backend::MakeStorage(settings);
  std::string error;
  auto endpoints = backend::ReadEndpointTable(settings.contentDir / "endpoints.json", &error);
  ASSERT_TRUE(endpoints) << error;
  backend::MaildirMailer mailer(folder_ / "mail", settings.mailFrom);
  backend::GameServer server(settings, *endpoints, *storage, mailer);
  // Bind gives the port before serving starts, and Serve blocks until Stop, hence the thread of
  // its own.
  const int port = server.Bind();
  std::thread serving([&] { server.Serve(); });
  while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  httplib::Client client("127.0.0.1", port);
  const std::string path = endpoints->PathOf("TopScore");
  auto first = client.Post(path, "page=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);

  // Every pooled connection breaks at once, as when the database restarts.
  SharedPostgres().DropConnections(database_);
  int unavailable = 0;
  int answered = 0;
  // The requests go one after another, and how many meet a broken connection depends on the pool.
  // The bounds below are therefore loose: at least one 503, and at least ten of the twenty
  // answered.
  for (int i = 0; i < 20; ++i) {
    auto reply = client.Post(path, "page=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply) << "the server stopped answering";
    if (reply->status == 503) {
      ++unavailable;
      auto body = nlohmann::json::parse(reply->body);
      EXPECT_EQ(body["status"], false);
      EXPECT_FALSE(body["message"].get<std::string>().empty());
    } else {
      EXPECT_EQ(reply->status, 200);
      ++answered;
    }
  }
  EXPECT_GE(unavailable, 1);
  EXPECT_GE(answered, 10);
  EXPECT_TRUE(server.IsRunning());
  // Stop has to come before join, or join would wait for a Serve that never returns.
  server.Stop();
  serving.join();
}

TEST_F(PostgresStore, TheLeaderboardPageIsReadFromTheScoreIndex) {
  backend::PostgresStorage store(conninfo(), 2);
  std::vector<NewAccount> accounts;
  std::vector<Progress> progress;
  // Scores run from 0 to 6 only, so about 714 accounts share each one and the order within a tie
  // matters.
  for (int i = 0; i < 5000; ++i) {
    accounts.push_back(Named("Seeded" + std::to_string(i), "uuid-s" + std::to_string(i)));
    progress.push_back(Progress{0, 0, "{}", "{}", i % 7, 0, 0});
  }
  store.SeedAccounts(accounts, progress);
  store.FinishBulkLoad();
  for (int offset : {0, 90}) {
    const std::string plan = store.ExplainTopScores(offset, 11);
    // The index must deliver the rows already in order. A Sort step would mean reading all the
    // candidates before the first row of a page, even if the index were used to find them.
    EXPECT_NE(plan.find("accounts_rank"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("Seq Scan"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("Sort"), std::string::npos) << plan;
  }
  // Ties keep the order the accounts were made in, across a page's edge.
  auto page = store.TopScores(0, 3);
  ASSERT_EQ(page.size(), 3u);
  // 6, 13 and 20 are the first numbers that leave 6 when divided by 7, the top score.
  EXPECT_EQ(page[0].username, "Seeded6");
  EXPECT_EQ(page[1].username, "Seeded13");
  EXPECT_EQ(page[2].username, "Seeded20");
}

// The leaderboard's generic plan stays when the operator passes server options of their own, in
// the connection string or in PGOPTIONS; theirs still apply, and win where they set the same one.
TEST_F(PostgresStore, TheOperatorsServerOptionsJoinTheStoresOwn) {
  struct Case {
    std::string conninfoOptions, environment, planMode, workMem;
  };
  // In the fourth row both places set work_mem, and the connection string's 8MB wins over the
  // environment's 16MB. The last row shows the operator's plan mode replacing the store's. 4MB is
  // PostgreSQL's default.
  const Case cases[] = {
      {"", "", "force_generic_plan", "4MB"},
      {" options='-c work_mem=8MB'", "", "force_generic_plan", "8MB"},
      {"", "-c work_mem=16MB", "force_generic_plan", "16MB"},
      {" options='-c work_mem=8MB'", "-c work_mem=16MB", "force_generic_plan", "8MB"},
      {" options='-c plan_cache_mode=auto'", "", "auto", "4MB"},
  };
  const backend::PgStatement settings{
      "settings", "SELECT current_setting('plan_cache_mode'), current_setting('work_mem')"};
  for (const Case& c : cases) {
    // libpq reads PGOPTIONS while connecting, so it is set or cleared before each connection;
    // otherwise one case's value would leak into the next.
    if (c.environment.empty())
      ::unsetenv("PGOPTIONS");
    else
      ::setenv("PGOPTIONS", c.environment.c_str(), 1);
    backend::PgConnection connection(conninfo() + c.conninfoOptions);
    backend::PgResult r = connection.Run(settings);
    EXPECT_EQ(r.Text(0, 0), c.planMode) << c.conninfoOptions << " / " << c.environment;
    EXPECT_EQ(r.Text(0, 1), c.workMem) << c.conninfoOptions << " / " << c.environment;
  }
  ::unsetenv("PGOPTIONS");
}

TEST_F(PostgresStore, BulkLoadKeepsTextsExactlyAndNewAccountsFollowIt) {
  backend::PostgresStorage store(conninfo(), 2);
  // Holds backslash sequences as plain characters next to a real tab, carriage return and newline,
  // which a tab-separated bulk format would take for its own marks unless they are escaped.
  const std::string awkward = "{\"a\":\"tab\\there\\nline\\\\ \t\r\n end\"}";
  store.SeedAccounts({Named("Tab\tName", "uuid-1"), Named("Plain", "uuid-2")},
                     {Progress{2, 1, awkward, "{}", 40, 3, 2}, Progress{0, 0, "{}", awkward, 0, 0, 0}});
  auto first = store.FindByUuid("uuid-1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->username, "Tab\tName");
  EXPECT_EQ(first->email, "");
  EXPECT_EQ(store.LoadProgress(first->id)->levelScores, awkward);
  EXPECT_EQ(store.LoadProgress(store.FindByUuid("uuid-2")->id)->gunInfo, awkward);
  backend::Account made;
  ASSERT_FALSE(store.CreateAccount(Named("After", "uuid-3"), &made).any());
  // Ids given after a bulk load must continue past the loaded ones, or a new account would collide
  // with them or rank before them in a tie.
  EXPECT_GT(made.id, store.FindByUuid("uuid-2")->id);
}

TEST_F(PostgresStore, RacingSignUpsForOneNameLeaveExactlyOneAccount) {
  backend::PostgresStorage store(conninfo(), 8);
  std::atomic<int> made{0}, clashed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // The uuids differ, so only the name can clash, and the two spellings show that case does
      // not tell names apart. A clash is reported in the return value.
      auto clash = store.CreateAccount(Named(t % 2 ? "robin" : "ROBIN", "uuid-" + std::to_string(t)), nullptr);
      (clash.username ? clashed : made)++;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(made.load(), 1);
  EXPECT_EQ(clashed.load(), 7);
}

TEST_F(PostgresStore, RefusesToStartOnANewerSchemaOrAnUnreachableDatabase) {
  { backend::PostgresStorage store(conninfo(), 1); }
  // The store opened and closed above has created the schema, so there is a version table to write
  // to.
  SharedPostgres().Query("INSERT INTO schema_version (version) VALUES (99)", database_);
  try {
    backend::PostgresStorage store(conninfo(), 1);
    ADD_FAILURE() << "opened a schema from a newer server";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
  // libpq takes a host starting with a slash as the folder of a Unix socket. None exists there, so
  // connecting fails without touching the network.
  const std::string nowhere = "host=" + (folder_ / "no-server").string() + " dbname=x";
  EXPECT_THROW(backend::PostgresStorage(nowhere, 1), std::runtime_error);
}

}  // namespace
}  // namespace backend_test

// The private PostgreSQL server of the tests and the load run.
#include "scratch_postgres.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace backend_testing {
namespace {

// Builds a throwaway cluster by running initdb and then pg_ctl as child processes, and talks to it
// through libpq. Tool forks each program, drops root where needed and turns a failed exit into an
// exception carrying the logs. The folder must exist and belong to the server's user before Tool
// first runs, since the children work and log there. EnsureDatabase and DropConnections go through
// Query, which opens its own connection per statement, while CpuSeconds reads /proc without asking
// the server.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The unprivileged account the server runs under when we are root; none otherwise.
const passwd* ServerUser() {
  if (::geteuid() != 0) return nullptr;
  const passwd* user = ::getpwnam("nobody");
  if (!user) throw std::runtime_error("running as root and there is no user 'nobody' to run PostgreSQL as");
  return user;
}

}  // namespace

ScratchPostgres::ScratchPostgres(const ScratchPostgresOptions& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "featherfall-pg-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so pattern must be a mutable string and is copied
  // to folder_ only afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder_ = pattern;
  // mkdtemp leaves the folder open to its owner alone, so the unprivileged children could not
  // enter it without this change of owner.
  if (const passwd* user = ServerUser()) {
    if (::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0)
      throw std::runtime_error("cannot give the temporary folder to 'nobody'");
  }
  Tool("initdb", {"-D", (folder_ / "data").string(), "-U", "featherfall", "-A", "trust", "-E",
                  "UTF8", "--locale=C", "-N"});
  // With TCP off and the socket in the private folder, port 5432 only names the socket file, so
  // several servers can run side by side.
  std::string settings = "-c listen_addresses='' -k " + folder_.string() +
                         " -c max_connections=200 -c shared_buffers=" + options.sharedBuffers;
  if (!options.durable) settings += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
  // -w waits up to 60 seconds for the server to accept connections, so Query can be used as soon
  // as the constructor returns.
  Tool("pg_ctl", {"-D", (folder_ / "data").string(), "-l", (folder_ / "server.log").string(),
                  "-w", "-t", "60", "-o", settings, "start"});
  started_ = true;
}

ScratchPostgres::~ScratchPostgres() {
  if (started_) {
    try {
      // An immediate stop skips the closing checkpoint, which data about to be deleted does not
      // need.
      Tool("pg_ctl", {"-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"});
    } catch (const std::exception&) {
      // The folder goes regardless; a server left behind has lost its files and stops.
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void ScratchPostgres::Tool(const std::string& name, const std::vector<std::string>& args) {
  const std::string program = std::string(FF_POSTGRES_BIN) + "/" + name;
  const std::filesystem::path log = folder_ / (name + ".log");
  const passwd* user = ServerUser();
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot start " + name);
  if (child == 0) {
    // Groups go first and the user last, because after setuid the process may no longer change its
    // groups.
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 ||
                 ::setuid(user->pw_uid) != 0))
      ::_exit(126);
    if (::chdir(folder_.c_str()) != 0) ::_exit(126);
    // Opened after the change of user, so a new log belongs to the server's user; each run of the
    // same tool overwrites the previous log.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::close(out);
    }
    int none = ::open("/dev/null", O_RDONLY);
    if (none >= 0) ::dup2(none, 0);
    ::execv(program.c_str(), cargv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(name + " failed: " + ReadFile(log) +
                             (name == "pg_ctl" ? ReadFile(folder_ / "server.log") : ""));
}

std::string ScratchPostgres::ConnectionString(const std::string& database) const {
  return "host=" + folder_.string() + " port=5432 user=featherfall dbname=" + database;
}

std::string ScratchPostgres::Query(const std::string& sql, const std::string& database) {
  PGconn* conn = PQconnectdb(ConnectionString(database).c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string why = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the private PostgreSQL server: " + why);
  }
  PGresult* r = PQexec(conn, sql.c_str());
  const auto status = PQresultStatus(r);
  std::string value;
  // A command without rows, an empty result and an SQL NULL all come back as an empty string.
  if (status == PGRES_TUPLES_OK && PQntuples(r) > 0) value = PQgetvalue(r, 0, 0);
  std::string why = PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(conn);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
    throw std::runtime_error(sql + ": " + why);
  return value;
}

double ScratchPostgres::CpuSeconds() const {
  // The postmaster's process id is the first line of its lock file; its processes are its children.
  long postmaster = 0;
  std::ifstream(folder_ / "data" / "postmaster.pid") >> postmaster;
  if (postmaster <= 0) return 0;
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  double seconds = 0;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  while (const dirent* entry = ::readdir(proc)) {
    const long pid = std::atol(entry->d_name);
    if (pid <= 0) continue;
    // Fields after the command name (which may hold spaces): state, parent, ... user and system
    // time in clock ticks as the 12th and 13th.
    const std::string stat = ReadFile(std::filesystem::path("/proc") / entry->d_name / "stat");
    // The last bracket ends the name even when the name holds one itself: in 812 (a) b) S 800 the
    // fields start at S.
    const auto nameEnd = stat.rfind(')');
    // A process that ended since readdir gives empty text and is passed over.
    if (nameEnd == std::string::npos) continue;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state, skip;
    long parent = 0;
    fields >> state >> parent;
    if (pid != postmaster && parent != postmaster) continue;
    // State and parent were fields 1 and 2; skipping 3 to 11 leaves the 12th next.
    for (int i = 0; i < 9; ++i) fields >> skip;
    // The postmaster's own count also holds what its ended processes used, so the sum only grows.
    long user = 0, system = 0, endedUser = 0, endedSystem = 0;
    fields >> user >> system >> endedUser >> endedSystem;
    seconds += static_cast<double>(user + system) / tick;
    if (pid == postmaster) seconds += static_cast<double>(endedUser + endedSystem) / tick;
  }
  ::closedir(proc);
  return seconds;
}

void ScratchPostgres::EnsureDatabase(const std::string& database) {
  // The names come from the tests themselves, never from outside.
  if (Query("SELECT count(*) FROM pg_database WHERE datname = '" + database + "'") == "0")
    Query("CREATE DATABASE \"" + database + "\"");
}

void ScratchPostgres::DropConnections(const std::string& database) {
  // The query's own backend is spared, or a call for the postgres database would cut its own
  // connection before the answer.
  Query("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '" +
        database + "' AND pid <> pg_backend_pid()");
}

}  // namespace backend_testing

// Starting, reading and stopping the game server for the account tests.
#include "game_server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_store.h"

extern char** environ;

namespace account_tests {
namespace {

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

GameServerProcess::~GameServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool GameServerProcess::Start(std::string* error) {
    folder_ = testing_support::MakeTempFolder();
    port_ = FreePort();
    if (port_ == 0) {
        *error = "no free port on 127.0.0.1";
        return false;
    }
    // Cheap password hashing: the tests sign in many times.
    const std::filesystem::path config = folder_ / "server.json";
    std::ofstream(config) << R"({"passwordHashOpsLimit": 1, "passwordHashMemLimit": 8192})";
    const std::filesystem::path output = folder_ / "output.txt";
    std::vector<std::string> args{FF_SERVER_BINARY,
                                  "--data-dir", (folder_ / "data").string(),
                                  "--bind", "127.0.0.1",
                                  "--port", std::to_string(port_),
                                  "--config", config.string(),
                                  // Links in mails point at this very address.
                                  "--public-url", "http://127.0.0.1:" + std::to_string(port_)};
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        *error = "cannot start " + args[0];
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (ReadFile(output).find("listening on") != std::string::npos) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            *error = "the server stopped: " + ReadFile(output);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *error = "the server did not start: " + ReadFile(output);
    return false;
}

std::string GameServerProcess::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> GameServerProcess::Mails() const {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path fresh = folder_ / "data" / "mail" / "new";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fresh, ignored)) files.push_back(entry.path());
    // Maildir names start with the time of delivery.
    std::sort(files.begin(), files.end());
    std::vector<std::string> mails;
    for (const auto& file : files) mails.push_back(ReadFile(file));
    return mails;
}

namespace {

size_t Collect(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

// One exchange with the server: GET, or POST with the body when there is one.
GameServerProcess::Reply Exchange(const std::string& url, const std::string* body) {
    GameServerProcess::Reply reply;
    CURL* curl = curl_easy_init();
    if (!curl) return reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    if (body) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);
    return reply;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            static const char* kHex = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

int GameServerProcess::Follow(const std::string& url) const {
    if (url.rfind(origin() + "/", 0) != 0) return 0;
    return static_cast<int>(Exchange(url, nullptr).status);
}

GameServerProcess::Reply GameServerProcess::Post(const std::string& endpoint,
                                                 const std::vector<std::pair<std::string, std::string>>& form) const {
    std::string body;
    for (const auto& [name, value] : form) body += (body.empty() ? "" : "&") + Escaped(name) + "=" + Escaped(value);
    return Exchange(origin() + "/api/" + endpoint, &body);
}

std::string LinkIn(const std::string& mail, const std::string& prefix) {
    const size_t at = mail.find(prefix);
    if (at == std::string::npos) return {};
    const size_t end = mail.find_first_of("\r\n \"<>", at);
    return mail.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace account_tests

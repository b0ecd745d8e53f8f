// Reading the game server of the account tests: its mails, links and forms.
#include "game_server_process.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "support/run_game.h"

namespace account_tests {

// Runs the game server for the account tests and deals with it from outside. Start comes first,
// because the launcher supplies the address and the data directory that everything else uses. A
// test can post a form, read the mails the server delivered, cut a link out of one with LinkIn and
// open it with Follow. Post and Follow share Exchange, which blocks until the reply is complete or
// ten seconds have passed.
bool GameServerProcess::Start(std::string* error) {
    return launcher_.Start({.program = FF_SERVER_BINARY,
                            // Cheap password hashing: the tests sign in many times.
                            .configJson = R"({"passwordHashOpsLimit": 1, "passwordHashMemLimit": 8192})",
                            // Links in mails point at this very address.
                            .publicUrlIsOwnAddress = true},
                           error);
}

std::string GameServerProcess::origin() const { return launcher_.origin(); }

std::vector<std::string> GameServerProcess::Mails() const {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path fresh = launcher_.dataDir() / "mail" / "new";
    std::error_code ignored;
    // With the error code, a directory that does not exist gives an empty range instead of an
    // exception, so the result is no mails.
    for (const auto& entry : std::filesystem::directory_iterator(fresh, ignored)) files.push_back(entry.path());
    // Maildir names start with the time of delivery.
    std::sort(files.begin(), files.end());
    std::vector<std::string> mails;
    for (const auto& file : files) mails.push_back(testing_support::ReadWholeFile(file));
    return mails;
}

namespace {

// libcurl calls this for each piece of the body and aborts the transfer if the result differs from
// the number of bytes offered.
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
    // Setting the body also makes the request a POST. libcurl keeps the pointer without copying,
    // so the string has to outlive the transfer.
    if (body) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);
    return reply;
}

std::string Escaped(const std::string& text) {
    std::string out;
    // Unsigned, because isalnum is undefined for negative values and the shift below indexes a
    // table. A space, 0x20, becomes "%20".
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
    // The slash ends the port number: without it, an origin on port 80 would also match port 8080.
    if (url.rfind(origin() + "/", 0) != 0) return 0;
    return static_cast<int>(Exchange(url, nullptr).status);
}

GameServerProcess::Reply GameServerProcess::Post(const std::string& endpoint,
                                                 const std::vector<std::pair<std::string, std::string>>& form) const {
    std::string body;
    // The pairs a, 1 and b, "x y" become "a=1&b=x%20y".
    for (const auto& [name, value] : form) body += (body.empty() ? "" : "&") + Escaped(name) + "=" + Escaped(value);
    return Exchange(origin() + "/api/" + endpoint, &body);
}

std::string LinkIn(const std::string& mail, const std::string& prefix) {
    const size_t at = mail.find(prefix);
    if (at == std::string::npos) return {};
    // The search starts at the link, but its result counts from the start of the mail, hence the
    // subtraction below. A link that runs to the end is taken whole.
    const size_t end = mail.find_first_of("\r\n \"<>", at);
    return mail.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace account_tests

// The link opener: address check, spawning the opener, collecting it when it ends.
#include "platform/device/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/log.h"

// Checks a web address, escapes it and hands it to a separately started opener process.
// Device::OpenURL passes the request to the running engine's LinkOpener, whose Open refuses other
// addresses before encoding. Process ids stay in children_ until Reap, called from Open,
// OnFrameBegin and the destructor, no longer finds them running.
extern char** environ;

namespace engine {
namespace {

// The prefix must be lower case, since only the text is lowered before comparing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass here; EncodeForOpener escapes them later.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    size_t rest = 0;
    if (StartsWithNoCase(address, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow: not empty, not starting a path, query or fragment.
    return rest < address.size() && address[rest] != '/' && address[rest] != '?' && address[rest] != '#';
}

std::string EncodeForOpener(std::string_view address) {
    // Letters, digits and the characters that build an address (scheme, host, path, query,
    // fragment and existing escapes) pass; shell-like characters and anything else are escaped.
    static constexpr std::string_view kKept = "-._~:/?#[]@!&=+,*%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(address.size());
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || kKept.find(c) != std::string_view::npos) {
            encoded.push_back(c);
        } else {
            // For ';' (0x3B), u >> 4 picks '3' and u & 15 picks 'B', giving "%3B". A '%' already
            // in the address is kept, so "%20" does not become "%2520".
            encoded.push_back('%');
            encoded.push_back(kHex[u >> 4]);
            encoded.push_back(kHex[u & 15]);
        }
    }
    return encoded;
}

// An opener still running at this point is left to run, not waited for.
LinkOpener::~LinkOpener() { Reap(); }

bool LinkOpener::Open(std::string_view address) {
    Reap();
    if (!IsWebAddress(address)) {
        Debug::LogWarning("Link not opened: only http and https addresses are opened");
        return false;
    }
    // argv takes pointers to writable characters, hence the local copies.
    std::string program = program_;
    std::string argument = EncodeForOpener(address);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror gets result, not errno. Success
    // means only that the process started, not that a page appeared.
    if (result != 0) {
        Debug::LogError("Link not opened: '" + program + "' could not be started (" + std::strerror(result) + ")");
        return false;
    }
    children_.push_back(static_cast<int>(child));
    opened_.push_back(argument);
    Debug::Log("Link opened in the browser");
    return true;
}

void LinkOpener::OnFrameBegin() {
    if (!children_.empty()) Reap();
}

void LinkOpener::Reap() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        // WNOHANG keeps a frame from blocking. waitpid gives 0 while the child runs, which keeps
        // the entry; its pid once finished, or -1 on failure, drops it.
        return waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;
    });
}

bool Device::OpenURL(std::string_view address) { return Engine::Current().System<LinkOpener>().Open(address); }

}  // namespace engine

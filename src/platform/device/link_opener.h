// Opening web pages in the desktop's browser. Only http and https addresses are opened, through
// the desktop's opener program started directly with the address as its one argument (never
// through a shell); anything else is refused with a log line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"

namespace engine {

class LinkOpener : public EngineSystem {
public:
    LinkOpener() = default;
    ~LinkOpener() override;
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // False when the address is refused or the opener could not be started.
    bool Open(std::string_view address);
    // The program that opens addresses, looked up on the PATH ("xdg-open" unless changed).
    void SetOpenerProgram(std::string program) { program_ = std::move(program); }
    const std::string& openerProgram() const { return program_; }
    // The addresses handed to the opener in this run, in order.
    const std::vector<std::string>& opened() const { return opened_; }

    // Finished opener processes are collected here.
    void OnFrameBegin() override;

private:
    void Reap();

    std::string program_ = "xdg-open";
    std::vector<std::string> opened_;
    std::vector<int> children_;
};

// Whether an address may be opened: "http://" or "https://" (in any case) followed by a host,
// with no spaces or control characters anywhere.
bool IsWebAddress(std::string_view address);

// The address as the opener gets it: letters, digits and -._~:/?#[]@!&=+,*% as they are, every
// other byte (such as ; $ ( ) ` | ' " < > \ and bytes beyond ASCII) percent-encoded. An address
// from the server then cannot carry anything an opener script might take for shell syntax.
std::string EncodeForOpener(std::string_view address);

class Device {
public:
    // Opens a web page in the browser of the running engine's desktop.
    static bool OpenURL(std::string_view address);
};

}  // namespace engine

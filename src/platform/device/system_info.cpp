// Device identity and descriptions on Linux.
#include "platform/device/system_info.h"

#include <sodium.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/log.h"

namespace engine {

namespace {

// Keeps a random identifier for this installation in the attached data folder, and builds readable
// names for the machine and its system from firmware, os-release and kernel data. The folder is a
// function-local static shared by Attach, Detach and deviceUniqueIdentifier, so an identifier
// needs Attach first. A stored identifier is returned only if it passes the format check;
// otherwise a new one is generated, written and then returned.
std::filesystem::path& AttachedFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Accepts just the form NewIdentifier produces. isxdigit also lets 'A' to 'F' through, hence the
// isupper test; the casts matter because a negative char is undefined behaviour in these
// functions.
bool IsIdentifier(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // A missing or empty file gives nullopt, but a blank first line gives an empty string, so
    // callers check for both.
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

std::string NewIdentifier() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0) return "";
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // Two digits for each of the 16 bytes plus the terminating zero: 33.
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// Written to a temporary file and renamed over, so a crash leaves the old file or the new one.
bool WriteIdentifier(const std::filesystem::path& file, const std::string& id) {
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // The flush brings buffered write errors to light here, before the rename can replace the
        // old file.
        if (!out || !(out << id << '\n') || !out.flush()) return false;
    }
    ::chmod(temporary.c_str(), 0600);
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

}  // namespace

void SystemInfo::Attach(const std::filesystem::path& dataFolder) { AttachedFolder() = dataFolder; }

void SystemInfo::Detach() { AttachedFolder().clear(); }

std::string SystemInfo::deviceUniqueIdentifier() {
    const std::filesystem::path& folder = AttachedFolder();
    if (folder.empty()) return "";
    const std::filesystem::path file = folder / kIdentifierFile;
    if (const auto stored = ReadFirstLine(file); stored && IsIdentifier(*stored)) return *stored;
    if (std::filesystem::exists(file)) {
        Debug::LogWarning("The device identifier file " + file.string() + " is unreadable; a new one is made");
    }
    const std::string id = NewIdentifier();
    // An identifier that could not be stored is not handed out, since the next call would generate
    // a different one.
    if (id.empty() || !WriteIdentifier(file, id)) {
        Debug::LogError("Cannot write the device identifier file " + file.string());
        return "";
    }
    return id;
}

std::string SystemInfo::deviceModel() {
    const auto vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const auto product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (vendor && !vendor->empty()) model = *vendor;
    if (product && !product->empty()) model += (model.empty() ? "" : " ") + *product;
    if (!model.empty()) return model;
    utsname names{};
    return uname(&names) == 0 ? std::string("Desktop ") + names.machine : "Desktop";
}

std::string SystemInfo::operatingSystem() {
    std::string name;
    std::ifstream release("/etc/os-release");
    std::string line;
    while (std::getline(release, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        name = line.substr(12);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        break;
    }
    utsname names{};
    if (uname(&names) == 0) {
        std::ostringstream kernel;
        kernel << names.sysname << ' ' << names.release << ' ' << names.machine;
        // With both parts the result reads like "Name 1 (Linux 6.1.0 x86_64)"; without a
        // PRETTY_NAME it is the kernel part alone.
        name = name.empty() ? kernel.str() : name + " (" + kernel.str() + ")";
    }
    return name.empty() ? "Linux" : name;
}

}  // namespace engine

// What the game may tell the server about the device: a stable identifier of this
// installation, the device model and the operating system. The identifier is generated once
// (random, never derived from the machine's hardware serials) and kept in a file beside the
// store, so it survives restarts and is gone with the data folder.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class SystemInfo {
public:
    // The data folder whose identifier file is used; until one is attached the identifier is "".
    static void Attach(const std::filesystem::path& dataFolder);
    static void Detach();

    // 32 lowercase hex digits; created on first use. "" when the file can be neither read nor
    // written (the reason is logged).
    static std::string deviceUniqueIdentifier();
    // The maker and model of the machine as the firmware names them, or a plain description.
    static std::string deviceModel();
    // The operating system's name and version, and the kernel's.
    static std::string operatingSystem();

    static constexpr const char* kIdentifierFile = "device-id";
};

}  // namespace engine

// The forms the account panels send to the game server: named texts in the order the server
// reads them, and what the device tells about itself in the sign-in and profile forms.
#pragma once

#include <string>
#include <utility>
#include <vector>

using AccountForm = std::vector<std::pair<std::string, std::string>>;

struct DeviceFacts {
    std::string operatingSystem;
    std::string deviceModel;
    std::string deviceUniqueIdentifier;
};

// Appends "operatingSystem", "deviceModel", "deviceUniqueIdentifier", in that order.
void AddDeviceFields(AccountForm& form, const DeviceFacts& device);

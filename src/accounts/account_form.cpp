// The device's part of the account forms.
#include "accounts/account_form.h"

void AddDeviceFields(AccountForm& form, const DeviceFacts& device) {
    form.emplace_back("operatingSystem", device.operatingSystem);
    form.emplace_back("deviceModel", device.deviceModel);
    form.emplace_back("deviceUniqueIdentifier", device.deviceUniqueIdentifier);
}

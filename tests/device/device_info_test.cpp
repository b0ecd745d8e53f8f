// What the game tells the server about the device: an identifier made once and kept beside the
// store (the same at every start, a new one with a new data folder, a damaged file replaced),
// descriptions of the model and the system, and the camera permission on the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/permission.h"
#include "platform/device/system_info.h"
#include "support/temp_store.h"

namespace {

bool IsHexIdentifier(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

TEST(DeviceInfo, TheIdentifierIsMadeOnceAndKeptBesideTheStore) {
    const std::filesystem::path first = testing_support::MakeTempFolder();
    const std::filesystem::path second = testing_support::MakeTempFolder();
    engine::SystemInfo::Detach();
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "");

    engine::SystemInfo::Attach(first);
    const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexIdentifier(id)) << id;
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_TRUE(std::filesystem::exists(first / engine::SystemInfo::kIdentifierFile));

    engine::SystemInfo::Attach(second);
    const std::string other = engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexIdentifier(other));
    EXPECT_NE(other, id);

    // A later start in the first folder finds its identifier again.
    engine::SystemInfo::Attach(first);
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id);

    // A damaged file is replaced by a new identifier.
    std::ofstream(first / engine::SystemInfo::kIdentifierFile, std::ios::trunc) << "not an id\n";
    const std::string replaced = engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexIdentifier(replaced));
    EXPECT_NE(replaced, id);
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), replaced);

    engine::SystemInfo::Detach();
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
}

TEST(DeviceInfo, ModelAndSystemAreDescribed) {
    EXPECT_FALSE(engine::SystemInfo::deviceModel().empty());
    EXPECT_FALSE(engine::SystemInfo::operatingSystem().empty());
}

TEST(DeviceInfo, CameraPermissionOnTheDesktop) {
    // No video device at all: granted, the drawn backdrop stands in.
    const std::filesystem::path empty = testing_support::MakeTempFolder();
    EXPECT_EQ(engine::ProbeCameraAccess((empty / "video").string()), engine::CameraAccess::NoCamera);
    // A plain file is no camera either.
    std::ofstream(empty / "video0") << "x";
    EXPECT_EQ(engine::ProbeCameraAccess((empty / "video").string()), engine::CameraAccess::NoCamera);
    std::filesystem::remove_all(empty);

    for (auto [access, granted] : {std::pair{engine::CameraAccess::NoCamera, true},
                                   std::pair{engine::CameraAccess::Granted, true},
                                   std::pair{engine::CameraAccess::Refused, false}}) {
        engine::Permission::cameraAccessForTests = access;
        EXPECT_EQ(engine::Permission::HasUserAuthorizedPermission(engine::Permission::Camera), granted);
    }
    engine::Permission::cameraAccessForTests.reset();
    // Other permissions mean nothing on the desktop.
    EXPECT_TRUE(engine::Permission::HasUserAuthorizedPermission("android.permission.RECORD_AUDIO"));
}

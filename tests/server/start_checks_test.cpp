// The start-up checks against a local game server: the version answer and the update prompt
// (online and from the stored state offline), the choice between download and upload at start,
// the camera permission and the gyroscope test.
#include "menus/update_panel.h"
#include "platform/ui/button.h"
#include "platform/device/permission.h"
#include "platform/input/sensors.h"
#include "server_fixture.h"

using namespace server_tests;

namespace {

class StartChecks : public ServerTest {
protected:
    void TearDown() override { engine::Permission::cameraAccessForTests.reset(); }

    // A start of the game with the server at `origin`, run until its first exchanges ended.
    void Start(const std::string& origin) {
        UseServer(origin);
        OpenMenu(true);
        h.Frame();
        ASSERT_TRUE(ExchangesFinish());
        h.Frame();
    }
    bool PromptShown() { return UpdatePanel::Instance && UpdatePanel::Instance->PanelParent->activeSelf(); }
    bool LaterShown() { return UpdatePanel::Instance->LaterButton->gameObject().activeSelf(); }
};

}  // namespace

TEST_F(StartChecks, TheVersionAnswerDecidesThePromptAndIsRememberedForOfflineStarts) {
    struct Case {
        const char* what;
        std::string answer;  // "" : the server cannot be reached
        bool prompt;
        bool later;
        int available;
        int force;
        std::string path;
    };
    const Case cases[] = {
        {"an update", R"({"status":true,"isForce":false,"path":"https://example.org/get"})", true, true, 1, 0,
         "https://example.org/get"},
        {"offline after an update: shown again", "", true, true, 1, 0, "https://example.org/get"},
        {"a forced update", R"({"status":true,"isForce":true,"path":"https://example.org/f"})", true, false, 1, 1,
         "https://example.org/f"},
        {"offline after a forced update: forced again", "", true, false, 1, 1, "https://example.org/f"},
        {"no update clears it", R"({"status":false})", false, false, 0, 1, "https://example.org/f"},
        {"offline after that: no prompt", "", false, false, 0, 1, "https://example.org/f"},
        {"missing isForce and path", R"({"status":true})", true, true, 1, 0, ""},
        {"an answer that is no JSON counts as none", "not json", true, true, 1, 0, ""},
    };
    LocalServer server;
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Answer("/api/checkVersion", Answer{200, c.answer});
        // A fresh engine is a new start of the game on the same store.
        Restart();
        Start(c.answer.empty() ? closed : server.origin());
        EXPECT_EQ(PromptShown(), c.prompt);
        if (c.prompt) {
            EXPECT_EQ(LaterShown(), c.later);
        }
        EXPECT_EQ(LocalDB::AvailableUpdate(), c.available);
        EXPECT_EQ(LocalDB::IsForce(), c.force);
        EXPECT_EQ(LocalDB::UpdatePath(), c.path);
    }
    // The version sent is the build's.
    ASSERT_FALSE(server.received().empty());
    EXPECT_EQ(server.received().back().fields,
              (std::vector<std::pair<std::string, std::string>>{{"currentVersion", FF_VERSION}}));
    EXPECT_EQ(LocalDB::AppVersion(), FF_VERSION);
}

TEST_F(StartChecks, ASignedInPlayerDownloadsWhenSavedAndUploadsWhenNot) {
    LocalServer server;
    server.Answer("/api/checkVersion", Answer{200, R"({"status":false})"});
    server.Answer("/api/setScore", Answer{200, R"({"status":true})"});
    server.Answer("/api/levelScores", Answer{200, R"({"status":false})"});
    struct Case { const char* what; bool signedIn; int saved; int downloads; int uploads; };
    const Case cases[] = {
        {"saved: the server's progress is fetched", true, 1, 1, 0},
        {"not saved: the local progress is sent", true, 0, 0, 1},
        {"signed out: neither", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        const int downloads = server.CountOf("/api/levelScores");
        const int uploads = server.CountOf("/api/setScore");
        UseServer(server.origin());
        OpenMenu(true);
        if (c.signedIn) SignedIn();
        LocalDB::GameSaved(c.saved);
        h.Frame();
        ASSERT_TRUE(ExchangesFinish());
        EXPECT_EQ(server.CountOf("/api/levelScores") - downloads, c.downloads);
        EXPECT_EQ(server.CountOf("/api/setScore") - uploads, c.uploads);
        EXPECT_EQ(server.CountOf("/api/checkVersion"), &c - cases + 1);
        LocalDB::IsLogin("0");
    }
}

TEST_F(StartChecks, ALaterCopyRepeatsOnlyTheDeviceChecks) {
    LocalServer server;
    server.Answer("/api/checkVersion", Answer{200, R"({"status":false})"});
    Start(server.origin());
    ASSERT_NE(Config::Instance, nullptr);
    Config* first = Config::Instance;
    // Back from a level: the menu is built again with its own copy.
    h.log().Clear();
    h.engine().LoadScene("Menu new");
    h.Frame();
    ASSERT_TRUE(ExchangesFinish());
    h.Frame();
    EXPECT_EQ(Config::Instance, first);
    EXPECT_EQ(server.CountOf("/api/checkVersion"), 1);
    EXPECT_TRUE(h.log().Contains("Support Gyro in Awake Config"));
    EXPECT_FALSE(h.log().Contains("CheckVersions"));
}

TEST_F(StartChecks, CameraAndGyroscope) {
    LocalServer server;
    server.Answer("/api/checkVersion", Answer{200, R"({"status":false})"});
    const std::string camera = "We need to access your camera permission to play game and start hunting in your environment";

    engine::Permission::cameraAccessForTests = engine::CameraAccess::NoCamera;
    Start(server.origin());
    EXPECT_TRUE(h.log().Contains("Camera Permission"));
    EXPECT_EQ(LocalDB::SupportGyro(), 0);
    Config::CheckCameraPermission();
    EXPECT_EQ(Shown(), std::vector<std::string>{});

    // A camera the player may not open: asked for again each time, with the message.
    engine::Permission::cameraAccessForTests = engine::CameraAccess::Refused;
    h.log().Clear();
    Config::CheckCameraPermission();
    EXPECT_EQ(Shown(), std::vector<std::string>{camera});
    EXPECT_EQ(Config::Instance->Errors(), std::vector<Error::errors>{Error::errors::forceCameraPermission});
    EXPECT_TRUE(h.log().Contains("Ask for permission"));
    CloseMessages();
    Config::CheckCameraPermission();
    EXPECT_EQ(Shown(), std::vector<std::string>{camera});

    // A device without a gyroscope: the message once per menu load, and the game goes on.
    CloseMessages();
    engine::Sensors::Install<engine::TestSensorSource>().gyroscopePresent = false;
    h.engine().LoadScene("Menu new");
    h.Frame();
    EXPECT_EQ(LocalDB::SupportGyro(), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{Error::ErrorDescription(Error::errors::gyroscopeNotAvaliable)});
}

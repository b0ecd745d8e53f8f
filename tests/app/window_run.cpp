// The shared steps of the window tests.
#include "window_run.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

namespace app_tests {

// Wraps the steps around a window test so that failures come back as assertion results carrying
// their reason. A test starts the display, runs the game, checks its exit code, and then reads the
// report from the run's output and the pixels from the screenshot file. ClippedBox turns the
// report's float boxes into pixel bounds that are cut to that image.
testing::AssertionResult StartWindowDisplay(VirtualDisplay* display) {
    std::string error;
    if (!display->StartForGame(1280, 720, &error)) return testing::AssertionFailure() << error;
    return testing::AssertionSuccess();
}

testing::AssertionResult ExitedCleanly(const testing_support::GameRun& run) {
    if (run.exitCode == 0) return testing::AssertionSuccess();
    const std::string& err = run.err;
    // Keeps the last 3000 characters: with 5000, the text starts at 2000.
    return testing::AssertionFailure() << "exit code " << run.exitCode << "\n"
                                       << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
}

testing::AssertionResult ReadScreenshotReport(const testing_support::GameRun& run, engine::Json* report) {
    *report = engine::Json();
    const std::string& out = run.out;
    for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A later matching line replaces an earlier one, so the last report wins. With no match
        // the value stays null and fails the object check below.
        if (line.rfind("{\"screenshot\"", 0) == 0) *report = engine::Json::parse(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (report->is_object()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no screenshot report in:\n" << out;
}

testing::AssertionResult ReadScreenshot(const std::string& path, PngImage* image) {
    std::string error;
    if (ReadPng(path, image, &error)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << error;
}

// With grow 6, [10.7, 3, 20, 8] becomes x 4 to 36 and y 0 to 17 in a large enough picture. A box
// wholly outside ends at or before its start, so loops over it do nothing.
Box ClippedBox(const engine::Json& box, const PngImage& image, int grow) {
    const float x = box[0].get<float>();
    const float y = box[1].get<float>();
    return Box{std::max(0, static_cast<int>(x) - grow), std::max(0, static_cast<int>(y) - grow),
               std::min(image.width, static_cast<int>(x + box[2].get<float>()) + grow),
               std::min(image.height, static_cast<int>(y + box[3].get<float>()) + grow)};
}

int Xdotool(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::string env = "DISPLAY=" + display;
    // The child gets DISPLAY and no other variable.
    char* rawEnv[] = {env.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, raw.data(), rawEnv) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code, so it also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void KeepInBuildFolder(const std::filesystem::path& picture, const std::string& name) {
    // Taking an error code keeps a failed copy from throwing and ending the test.
    std::error_code ignored;
    std::filesystem::copy_file(picture, std::filesystem::path(FF_BUILD_DIR) / name,
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace app_tests

// Birds in the window, as a player sees them: every bird on the screen stands out from the sky
// or ground behind it, and while no target bird is in view an arrow at the view's edge points
// the way. A level is played by the bot on a virtual display and screenshots are taken at a few
// moments until both have been seen (when the bot turns away depends on real time).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_store.h"
#include "window_run.h"

namespace {

using app_tests::Box;
using app_tests::ClippedBox;
using app_tests::Pixel;
using app_tests::PngImage;

// The luminance of what lies behind a bird: the median of a ring just outside its box.
int BackdropAround(const PngImage& image, const Box& inner, const Box& outer) {
    std::vector<int> ring;
    for (int y = outer.y0; y < outer.y1; ++y) {
        for (int x = outer.x0; x < outer.x1; ++x) {
            const bool inside = x >= inner.x0 && x < inner.x1 && y >= inner.y0 && y < inner.y1;
            if (!inside) ring.push_back(image.At(x, y).luminance());
        }
    }
    if (ring.empty()) return -1;
    std::nth_element(ring.begin(), ring.begin() + static_cast<long>(ring.size() / 2), ring.end());
    return ring[ring.size() / 2];
}

// Pixels of the box that differ clearly in brightness from the backdrop.
int Standing(const PngImage& image, const Box& box, int backdrop) {
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) count += std::abs(image.At(x, y).luminance() - backdrop) > 60 ? 1 : 0;
    }
    return count;
}

bool ArrowOrange(const Pixel& p) { return p.r > 200 && p.g > 110 && p.g < 230 && p.b < 90; }

}  // namespace

TEST(WindowBirdsTest, BirdsStandOutFromTheirBackdropAndAnArrowPointsToTargetsOutOfView) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));
    const std::filesystem::path folder = testing_support::MakeTempFolder();

    int birdsChecked = 0;
    int arrowsChecked = 0;
    for (const int frames : {400, 900, 1300, 1700}) {
        if (birdsChecked > 0 && arrowsChecked > 0) break;
        const std::string shot = (folder / ("shot" + std::to_string(frames) + ".png")).string();
        const std::filesystem::path data = folder / ("data" + std::to_string(frames));
        const testing_support::GameRun run = testing_support::RunGame(
            {"--data-dir", data.string(), "--level", "0:0", "--autoplay", "--seed", "1", "--frames",
             std::to_string(frames), "--screenshot", shot});
        ASSERT_TRUE(app_tests::ExitedCleanly(run));
        engine::Json report;
        ASSERT_TRUE(app_tests::ReadScreenshotReport(run, &report));
        PngImage image;
        ASSERT_TRUE(app_tests::ReadScreenshot(shot, &image));

        for (const engine::Json& bird : report["birds"]) {
            const Box box = ClippedBox(bird["box"], image);
            const Box ring = ClippedBox(bird["box"], image, 6);
            // Birds at the very edge or under the display's chips have no clear backdrop.
            if ((box.x1 - box.x0) < 8 || (box.y1 - box.y0) < 4 || box.y0 < 160 || box.y1 > image.height - 140) continue;
            const int backdrop = BackdropAround(image, box, ring);
            ASSERT_GE(backdrop, 0);
            EXPECT_GE(Standing(image, box, backdrop), 12)
                << bird.dump() << " against a backdrop of luminance " << backdrop << " in " << shot;
            ++birdsChecked;
        }
        if (report.contains("arrow")) {
            const engine::Json& arrow = report["arrow"];
            EXPECT_EQ(arrow["sprite"].get<std::string>().rfind("EdgeArrow", 0), 0u) << arrow.dump();
            const Box box = ClippedBox(arrow["box"], image);
            // At the edge of the view, not in its middle.
            const float cx = (box.x0 + box.x1) * 0.5f;
            const float cy = (box.y0 + box.y1) * 0.5f;
            EXPECT_TRUE(cx < image.width * 0.25f || cx > image.width * 0.75f || cy < image.height * 0.25f ||
                        cy > image.height * 0.75f)
                << arrow.dump();
            int orange = 0;
            for (int y = box.y0; y < box.y1; ++y) {
                for (int x = box.x0; x < box.x1; ++x) orange += ArrowOrange(image.At(x, y)) ? 1 : 0;
            }
            EXPECT_GT(orange, 150) << arrow.dump() << " in " << shot;
            // Never beside a target bird wholly in view (level 0:0 flies pigeons only, all targets).
            for (const engine::Json& bird : report["birds"]) {
                const engine::Json& b = bird["box"];
                const bool whole = b[0].get<float>() >= 0.0f && b[1].get<float>() >= 0.0f &&
                                   b[0].get<float>() + b[2].get<float>() <= image.width &&
                                   b[1].get<float>() + b[3].get<float>() <= image.height;
                EXPECT_FALSE(whole) << "arrow shown with " << bird.dump() << " in view in " << shot;
            }
            ++arrowsChecked;
        }
    }
    EXPECT_GT(birdsChecked, 0) << "no bird was on the screen";
    EXPECT_GT(arrowsChecked, 0) << "the arrow never showed";
    std::error_code copyError;
    for (const auto& entry : std::filesystem::directory_iterator(folder, copyError)) {
        if (entry.path().extension() != ".png") continue;
        app_tests::KeepInBuildFolder(entry.path(), "birds_" + entry.path().filename().string());
    }
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

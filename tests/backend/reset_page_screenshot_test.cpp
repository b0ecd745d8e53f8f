// The password-reset page as a phone's browser shows it: headless Chromium takes a screenshot of
// the page the mailed link opens, and the picture is checked for the page's parts.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "backend/server_fixture.h"

namespace backend_test {
namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  struct Rgb {
    int r, g, b;
  };
  Rgb At(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

bool Near(Picture::Rgb a, Picture::Rgb b) {
  return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

// Headless Chromium kept to loopback: every other host name fails to resolve and nothing of
// its own (updates, metrics, sync) is fetched.
int Screenshot(const std::string& url, const std::filesystem::path& png,
               const std::filesystem::path& profile) {
  const std::string command =
      "chromium --headless --no-sandbox --disable-gpu --no-first-run --no-default-browser-check "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--disable-extensions --disable-default-apps --disable-breakpad "
      "--disable-domain-reliability --no-proxy-server "
      "--host-resolver-rules='MAP * ~NOTFOUND, EXCLUDE 127.0.0.1' --hide-scrollbars "
      "--user-data-dir='" + profile.string() + "' --window-size=400,700 --screenshot='" +
      png.string() + "' '" + url + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ResetPageScreenshot, ShowsTheFormCardWithItsFieldsAndButton) {
  if (std::system("command -v chromium > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed (scripts/deps installs it)";
  RunningServer server;
  server.RegisterConfirmed("Robin", "robin@wood.org");
  server.PostRaw("/password/reset", "account=Robin", "application/x-www-form-urlencoded");
  const std::string link = LinkIn(server.LastMailTo("robin@wood.org"),
                                  "http://127.0.0.1:" + std::to_string(server.port()));
  ASSERT_FALSE(link.empty());
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + PathOf(link);

  const auto png = server.dataDir() / "reset.png";
  ASSERT_EQ(Screenshot(url, png, server.dataDir() / "chromium"), 0);
  auto picture = ReadPng(png);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 400);
  ASSERT_EQ(picture->height, 700);
  // Kept for a look by eye after a failure.
  std::filesystem::copy_file(png, std::filesystem::path(FF_BUILD_DIR) / "reset_page.png",
                             std::filesystem::copy_options::overwrite_existing);

  const Picture::Rgb background{0xe8, 0xf1, 0xf8}, card{0xff, 0xff, 0xff},
      button{0x2a, 0x7d, 0x4f}, heading{0x2a, 0x5d, 0x84};
  // The page's blue-grey background at the corners and below the card.
  EXPECT_TRUE(Near(picture->At(2, 2), background));
  EXPECT_TRUE(Near(picture->At(397, 697), background));
  // Walk down the middle column: card, then the button inside it, then background again.
  int cardTop = -1, buttonRows = 0, cardBottom = -1, headingPixels = 0;
  for (int y = 0; y < picture->height; ++y) {
    auto c = picture->At(200, y);
    if (cardTop < 0 && Near(c, card)) cardTop = y;
    if (Near(c, button)) ++buttonRows;
    if (cardTop >= 0 && cardBottom < 0 && buttonRows > 0 && Near(c, background)) cardBottom = y;
    for (int x = 20; x < 380; ++x)
      if (Near(picture->At(x, y), heading)) ++headingPixels;
  }
  EXPECT_GT(cardTop, 10) << "the card starts below the top margin";
  EXPECT_GT(buttonRows, 25) << "a full-width submit button";
  EXPECT_GT(cardBottom, cardTop + 250) << "a card tall enough for heading, two fields and button";
  EXPECT_LT(cardBottom, 650);
  EXPECT_GT(headingPixels, 300) << "the heading's text";
  // The two input fields: grey-blue borders crossing the middle column inside the card.
  int borders = 0;
  for (int y = cardTop; y < cardBottom; ++y) {
    auto c = picture->At(200, y), above = picture->At(200, y - 1);
    if (Near(c, Picture::Rgb{0x9f, 0xb3, 0xc4}) && !Near(above, Picture::Rgb{0x9f, 0xb3, 0xc4}))
      ++borders;
  }
  EXPECT_EQ(borders, 4) << "top and bottom borders of two fields";
}

}  // namespace
}  // namespace backend_test

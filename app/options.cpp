// Parsing the command line strictly: a bad value is refused with the option named.
#include "options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/device/link_opener.h"

namespace {

// Turns the argument list into a GameOptions or a single error message, and holds the usage and
// version texts. ParseOptions walks the list once, passing values to small parsers that report
// failure by returning false and leave the wording of the message to it. Rules that involve two
// options wait until the walk is over, so the order of arguments does not matter to them. Nothing
// is printed here: the caller looks at the error before it uses the options.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, skips no leading spaces and takes no plus sign. A number too
    // large for T comes back as an error, and so does a minus sign when T is unsigned.
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // The parse must also use up the whole text: "12x" reads 12 but stops before the x, so it is
    // refused.
    return ec == std::errc() && ptr == end;
}

// "3:14" gives group 3 and level 14. The split is at the first colon, so "1:2:3" leaves "2:3" as
// the level, which is no number. `out` is written only on success.
bool ParseLevel(const std::string& text, LevelChoice& out) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    int group = -1;
    int level = -1;
    if (!ParseNumber(text.substr(0, colon), group) || !ParseNumber(text.substr(colon + 1), level)) return false;
    // ParseNumber accepts "-1" for an int, so the lower bounds are needed as well. The limits are
    // repeated in the usage text and in the message for --level, and must change together.
    if (group < 0 || group > 3 || level < 0 || level > 14) return false;
    out = LevelChoice{group, level};
    return true;
}

// "X,Y@F" (a window point) or "NAME@F" (an element's name: letters, digits and '_'), and a frame.
bool ParsePress(const std::string& text, PointerPress& out) {
    // "10,20@5" splits into the place "10,20" and frame 5. With two '@' signs the last one splits,
    // and the earlier one then fails as part of the place.
    const size_t at = text.rfind('@');
    // The npos test has to come first: npos + 1 wraps to 0, and the whole text would be parsed as
    // the frame. An '@' at position 0 means no place was given.
    if (at == std::string::npos || at == 0 || !ParseNumber(text.substr(at + 1), out.frame)) return false;
    const std::string where = text.substr(0, at);
    const size_t comma = where.find(',');
    // A comma decides for the point form, since no element name may contain one. On failure `out`
    // can already hold the frame or x, so the caller must drop it.
    if (comma != std::string::npos) {
        return ParseNumber(where.substr(0, comma), out.x) && ParseNumber(where.substr(comma + 1), out.y) && out.x >= 0 &&
               out.y >= 0;
    }
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // have for bytes outside ASCII.
    for (const char c : where) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    out.element = where;
    return true;
}

}  // namespace

// Returns a string literal, so the caller frees nothing. The ranges and defaults in it are written
// by hand; a changed check in ParseOptions or default in GameOptions needs the same change here.
const char* UsageText() {
    return "usage: featherfall [--headless] [--data-dir DIR] [--level G:L] [--seconds S | --frames N]\n"
           "                   [--fps F] [--seed N] [--autoplay] [--screenshot FILE]\n"
           "                   [--bench-frames N] [--sensitivity DEG_PER_PIXEL] [--press X,Y@F]...\n"
           "                   [--server URL] [--guest] [--help] [--version]\n"
           "Without options the game opens in a window on its menu.\n"
           "  --headless          run without a window, as fast as the machine allows; needs --level\n"
           "                      (or --autoplay, which plays the first open level) and prints a\n"
           "                      one-line JSON summary\n"
           "  --data-dir DIR      keep the game's store in DIR instead of the user's data folder\n"
           "  --level G:L         play level L (0-14) of group G (0-3), which must be open\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --frames N          stop after N frames; each frame is one step of 1/fps, so a seeded\n"
           "                      run repeats exactly\n"
           "  --fps F             frames per second of game time (1-1000, default 60)\n"
           "  --seed N            seed the game's random source so a run repeats exactly\n"
           "  --autoplay          let the player bot play (--autoplay=casual: as a player new to the\n"
           "                      game; --autoplay=skilled is the default)\n"
           "  --screenshot FILE   window only: write the last frame as a PNG and print where its\n"
           "                      parts are\n"
           "  --bench-frames N    window only: play the busiest level for N frames in a fresh store\n"
           "                      and print the frame times\n"
           "  --sensitivity D     mouse look in degrees per pixel (above 0, up to 10) for this run,\n"
           "                      instead of the setting on the start page\n"
           "  --server URL        talk to the game server at URL (as in http://127.0.0.1:8080/api)\n"
           "                      instead of the one the game's content names\n"
           "  --press X,Y@F       window only: press and release the left button at window point X,Y\n"
           "                      (pixels from the top left) at frame F of the run; --press NAME@F\n"
           "                      presses the middle of the shown element of that name instead; may\n"
           "                      be repeated, so a --frames replay can walk through the menus\n"
           "  --guest             headless only: sign in as a guest before playing\n"
           "  --help              print this text; --version prints the version\n"
           "Controls in the window:\n"
           "  mouse               turns the view during play; moves the pointer in the menus\n"
           "  left button         fires during play; presses buttons in the menus\n"
           "  1-5                 choose the slingshot, Colt, shotgun, AK47 or M4\n"
           "  Space               the firearms' test shot\n"
           "  Escape              back: closes the open panel, or offers to leave\n"
           "  F11                 fullscreen on and off\n";
}

std::string VersionText() { return std::string("featherfall ") + FF_VERSION; }

// The first bad argument ends the parse. A repeated option overwrites its earlier value, except
// --press, which adds to a list.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    GameOptions& o = parsed.options;
    // Returns a copy of `parsed` with the message set, so `return fail(...)` leaves ParseOptions
    // at once. The options read before the error are still in that copy.
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps `i` onto the value, so the loop's own increment then moves past it. Returns null
        // when the option is the last argument, which is why each use tests the pointer before
        // reading it.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--guest") {
            o.guest = true;
        } else if (arg.starts_with("--autoplay=")) {
            // 11 is the length of "--autoplay=", so only the skill's name is looked up.
            const std::optional<BotSkill> skill = BotSkillFromName(std::string_view(arg).substr(11));
            if (!skill) return fail("--autoplay= needs skilled or casual");
            o.autoplay = true;
            o.skill = *skill;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            o.dataDir = *v;
        } else if (arg == "--level") {
            const std::string* v = value();
            LevelChoice choice;
            if (!v || !ParseLevel(*v, choice)) return fail("--level needs G:L with G 0-3 and L 0-14");
            o.level = choice;
        } else if (arg == "--seconds") {
            const std::string* v = value();
            double s = 0.0;
            // from_chars also reads "inf" and "nan" into a double. A NaN would pass `s <= 0.0`,
            // because comparisons with it are false, so isfinite is needed.
            if (!v || !ParseNumber(*v, s) || !std::isfinite(s) || s <= 0.0) return fail("--seconds needs a positive number");
            o.seconds = s;
        } else if (arg == "--frames") {
            const std::string* v = value();
            unsigned long long n = 0;
            if (!v || !ParseNumber(*v, n) || n == 0) return fail("--frames needs a positive whole number");
            o.frames = n;
        } else if (arg == "--fps") {
            const std::string* v = value();
            double f = 0.0;
            if (!v || !ParseNumber(*v, f) || !std::isfinite(f) || f < 1.0 || f > 1000.0) return fail("--fps needs a number from 1 to 1000");
            o.fps = f;
        } else if (arg == "--seed") {
            const std::string* v = value();
            unsigned long long n = 0;
            // Zero is a valid seed, unlike a frame count: the optional tells a given 0 from no
            // seed at all.
            if (!v || !ParseNumber(*v, n)) return fail("--seed needs a whole number");
            o.seed = n;
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--screenshot needs a file name");
            o.screenshot = *v;
        } else if (arg == "--bench-frames") {
            const std::string* v = value();
            unsigned long long n = 0;
            if (!v || !ParseNumber(*v, n) || n == 0) return fail("--bench-frames needs a positive whole number");
            o.benchFrames = n;
        } else if (arg == "--server") {
            const std::string* v = value();
            // A missing value becomes an empty address and goes through the same check as a bad
            // one. Slashes at the end are cut first, so a value ending in "/api//" is stored
            // ending in "/api".
            std::string address = v ? *v : std::string();
            while (!address.empty() && address.back() == '/') address.pop_back();
            if (!engine::IsWebAddress(address)) return fail("--server needs an http or https address");
            o.server = address;
        } else if (arg == "--sensitivity") {
            const std::string* v = value();
            float s = 0.0f;
            if (!v || !ParseNumber(*v, s) || !std::isfinite(s) || s <= 0.0f || s > 10.0f) return fail("--sensitivity needs a number above 0 and up to 10");
            o.sensitivity = s;
        } else if (arg == "--press") {
            const std::string* v = value();
            PointerPress press;
            if (!v || !ParsePress(*v, press)) return fail("--press needs X,Y@F or NAME@F: a window point or an element's name, and a frame number");
            o.presses.push_back(press);
        } else {
            // Stray words end here too, and so does "--fps=60": only --autoplay has a form with an
            // equals sign.
            return fail("unknown argument: " + arg);
        }
    }
    // Checked after the loop because either option may come first. `o.seconds` and `o.frames` test
    // whether a value was given, not what it is.
    if (o.seconds && o.frames) return fail("--seconds and --frames cannot be combined");
    if (o.headless && !o.screenshot.empty()) return fail("--screenshot needs the window; it cannot be used with --headless");
    if (o.headless && o.benchFrames) return fail("--bench-frames needs the window; it cannot be used with --headless");
    if (o.headless && o.sensitivity) return fail("--sensitivity needs the window; it cannot be used with --headless");
    if (o.headless && !o.presses.empty()) return fail("--press needs the window; it cannot be used with --headless");
    // In the window the player signs in on the sign-in choice.
    if (o.guest && !o.headless) return fail("--guest needs --headless");
    return parsed;
}

// Parsing the command line strictly: a bad value is refused with the option named.
#include "options.h"

#include <charconv>
#include <cmath>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseLevel(const std::string& text, LevelChoice& out) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    int group = -1;
    int level = -1;
    if (!ParseNumber(text.substr(0, colon), group) || !ParseNumber(text.substr(colon + 1), level)) return false;
    if (group < 0 || group > 3 || level < 0 || level > 14) return false;
    out = LevelChoice{group, level};
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: featherfall [--headless] [--data-dir DIR] [--level G:L] [--seconds S | --frames N]\n"
           "                   [--fps F] [--seed N] [--autoplay] [--screenshot FILE]\n"
           "                   [--bench-frames N] [--sensitivity DEG_PER_PIXEL]\n"
           "  --headless      run without a window as fast as the machine allows\n"
           "  --level G:L     play level L (0-14) of group G (0-3) from its start to its result\n"
           "  --seconds S     stop after S seconds of game time; --frames N after N frames\n"
           "  --fps F         frames per second of game time (default 60)\n"
           "  --seed N        seed the game's random source so a run repeats exactly\n"
           "  --autoplay      let the player bot play (--autoplay=casual: as a player new to the game)\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    GameOptions& o = parsed.options;
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg.starts_with("--autoplay=")) {
            const std::optional<BotSkill> skill = BotSkillFromName(std::string_view(arg).substr(11));
            if (!skill) return fail("--autoplay= needs skilled or casual");
            o.autoplay = true;
            o.skill = *skill;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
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
        } else if (arg == "--sensitivity") {
            const std::string* v = value();
            float s = 0.0f;
            if (!v || !ParseNumber(*v, s) || !std::isfinite(s) || s <= 0.0f || s > 10.0f) return fail("--sensitivity needs a number above 0 and up to 10");
            o.sensitivity = s;
        } else {
            return fail("unknown argument: " + arg);
        }
    }
    if (o.seconds && o.frames) return fail("--seconds and --frames cannot be combined");
    return parsed;
}

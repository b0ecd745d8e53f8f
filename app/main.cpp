// Featherfall's entry point: the headless game or the desktop window.
#include <cstdio>
#include <string>
#include <vector>

#include "game/game_session.h"
#include "headless_runner.h"
#include "options.h"

// Turns the arguments into options, answers a parse error or a request for text right here, and
// otherwise hands over to one of two runners whose return value becomes the exit code.
int RunDesktop(const GameOptions& options);

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "featherfall: %s\n%s", parsed.error.c_str(), UsageText());
        return GameSession::kExitBadArguments;
    }
    // Parse errors were handled above, so --help beside an unknown argument still fails.
    if (parsed.options.help) {
        std::printf("%s", UsageText());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", VersionText().c_str());
        return 0;
    }
    if (parsed.options.headless) return RunHeadless(parsed.options);
    return RunDesktop(parsed.options);
}

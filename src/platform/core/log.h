// The game's log: information, warning and error lines, from any thread (a service's background
// work logs too). Lines go to standard error unless a test or the front end installs a sink of its
// own; the log carries no behaviour, and nothing that identifies or authorises a player goes into it.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view text) { Write(LogLevel::Info, text); }
    static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
    // A sink is called for one line at a time, whatever thread writes it.
    static Sink SetSink(Sink sink);
    // Silences standard error output (the headless game keeps its stdout for the summary).
    static void SetQuiet(bool quiet);
};

// Collects every line written while it exists, on whatever thread, then restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far, as a copy: a background thread may still be adding to them.
    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    int CountAt(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    Debug::Sink previous_;
};

}  // namespace engine

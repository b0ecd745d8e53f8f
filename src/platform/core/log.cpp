// The game's log sink and the capture that tests use.
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The process's one log destination: the log is a process-wide service like stderr itself.
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}

// Held while the sink is called or replaced, so lines from several threads reach it one by one.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

bool& Quiet() {
    static bool quiet = false;
    return quiet;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        if (const Sink& sink = CurrentSink()) {
            sink(level, text);
            return;
        }
    }
    if (Quiet()) return;
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

Debug::Sink Debug::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Debug::SetQuiet(bool quiet) { Quiet() = quiet; }

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](LogLevel level, std::string_view text) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(LogLine{level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const LogLine& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

int LogCapture::CountAt(LogLevel level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const LogLine& line : lines_) {
        if (line.level == level) ++count;
    }
    return count;
}

}  // namespace engine

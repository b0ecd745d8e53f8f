// The log from several threads at once: a service's background work logs while the frame's
// thread does, and a capture keeps every line whole.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace {

TEST(Log, LinesFromSeveralThreadsReachTheCaptureWhole) {
    constexpr int kThreads = 4;
    constexpr int kLines = 2000;
    engine::LogCapture capture;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            const std::string text = "writer " + std::to_string(t) + " says something long enough to need room";
            for (int i = 0; i < kLines; ++i) {
                if (i % 2 == 0) {
                    engine::Debug::Log(text);
                } else {
                    engine::Debug::LogWarning(text);
                }
            }
        });
    }
    // Reading while they write: every line seen is one that was written.
    for (int i = 0; i < 50; ++i) {
        for (const engine::LogLine& line : capture.Lines()) ASSERT_EQ(line.text.rfind("writer ", 0), 0u);
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(static_cast<int>(capture.Lines().size()), kThreads * kLines);
    EXPECT_EQ(capture.CountAt(engine::LogLevel::Warning), kThreads * kLines / 2);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(capture.Count("writer " + std::to_string(t) + " "), kLines);
}

}  // namespace

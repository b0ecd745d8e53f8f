// Frame times of a headless level while ten upload exchanges wait on a game server that
// answers only after 2 s, side by side with the same level without network. The frame must not
// notice the exchanges: its worst, 99th percentile and mean are reported for both, on the wall
// clock and on the frame thread's own processor clock (which a busy machine's preemptions do
// not reach, so it shows the work a frame does).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <time.h>

#include "game/game_session.h"
#include "game/mission_start.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "server/level_scores.h"
#include "server/server_communications.h"
#include "state/local_db.h"
#include "support/offline_server.h"
#include "support/temp_store.h"

namespace {

constexpr int kUploads = 10;
constexpr int kFrames = 1200;  // well within the 2 s the server takes, at headless speed
constexpr double kFrame = 1.0 / 60.0;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct FrameTimes {
    std::vector<double> seconds;
    void Report(benchmark::State& state, const char* name) {
        if (seconds.empty()) return;
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        double total = 0.0;
        for (double s : sorted) total += s;
        const std::string prefix(name);
        state.counters[prefix + "_worst_us"] = sorted.back() * 1e6;
        state.counters[prefix + "_p99_us"] = sorted[sorted.size() * 99 / 100] * 1e6;
        state.counters[prefix + "_mean_us"] = total / static_cast<double>(sorted.size()) * 1e6;
    }
};

// Answers every upload after two seconds, on 127.0.0.1.
class SlowServer {
public:
    SlowServer() {
        server_.set_keep_alive_max_count(1);
        server_.new_task_queue = [] { return new httplib::ThreadPool(kUploads + 4); };
        server_.Post(".*", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            response.set_content(R"({"status":true})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowServer() {
        server_.stop();
        thread_.join();
    }
    std::string api() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

void LevelFrames(benchmark::State& state, bool uploads) {
    engine::Debug::SetQuiet(true);
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    std::unique_ptr<SlowServer> server;
    if (uploads) server = std::make_unique<SlowServer>();
    FrameTimes wall;
    FrameTimes cpu;
    double firstFrameCpu = 0.0;  // the frame that connects and sends
    int inFlightAtEnd = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");
        std::string error;
        SessionSettings settings{(folder / "data").string(), 1};
        // Without network: the port the game sends to refuses every connection.
        settings.serverUrl = server ? server->api() : testing_support::OfflineServerUrl();
        auto session = GameSession::Start(settings, &error);
        if (!session) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::Engine& engine = session->engine();
        engine.Step(kFrame);
        session->FinishExchanges(kFrame, 5.0);
        session->EnterLevel(LevelChoice{0, 0}, &error);
        for (int frame = 0; frame < 600 && !PressMissionStartIfShown(); ++frame) engine.Step(kFrame);
        engine.Step(kFrame);
        if (uploads) {
            LocalDB::IsLogin("1");
            LocalDB::Uuid("bench-uuid");
            LocalDB::ApiToken("bench-token");
            // The game keeps one upload in flight; the frame's cost of many exchanges at once is
            // measured with ten upload forms sent side by side.
            for (int i = 0; i < kUploads; ++i) {
                engine::HttpForm form;
                form.AddField("uuid", LocalDB::Uuid());
                form.AddField("api_token", LocalDB::ApiToken());
                form.AddField("totalScore", static_cast<long long>(i));
                LevelScores::Instance->StartCoroutine(LevelScores::Instance->CallSetScore(std::move(form), nullptr));
            }
        }
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = ThreadSeconds();
            engine.Step(kFrame);
            cpu.seconds.push_back(ThreadSeconds() - startCpu);
            if (frame == 0) firstFrameCpu = std::max(firstFrameCpu, cpu.seconds.back());
            wall.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        inFlightAtEnd = ServerCommunications::ExchangesInFlight();
        session->FinishExchanges(kFrame, 5.0);
        session->Close();
    }
    wall.Report(state, "wall");
    cpu.Report(state, "cpu");
    state.counters["cpu_first_frame_us"] = firstFrameCpu * 1e6;
    state.counters["uploads_in_flight_at_end"] = inFlightAtEnd;
    std::filesystem::remove_all(folder);
    engine::Debug::SetQuiet(false);
}

void BM_LevelFramesOffline(benchmark::State& state) { LevelFrames(state, false); }
void BM_LevelFramesWithTenSlowUploads(benchmark::State& state) { LevelFrames(state, true); }

}  // namespace

BENCHMARK(BM_LevelFramesOffline)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelFramesWithTenSlowUploads)->Unit(benchmark::kMillisecond)->Iterations(5);

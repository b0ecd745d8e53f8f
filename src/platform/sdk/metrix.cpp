// Metrix: recording, sessions and the batch upload.
#include "platform/sdk/metrix.h"

#include <charconv>
#include <chrono>
#include <random>
#include <span>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/json.h"
#include "platform/sdk/event_batch.h"
#include "platform/sdk/event_store.h"
#include "platform/sdk/service_link.h"

namespace engine::sdk {

namespace {

// A batch stays well inside the server's body limit.
constexpr int kBatch = 200;
// Starting room, not a limit: a batch may hold up to kBatch events, and the buffers then grow and
// keep their new size.
constexpr size_t kRoomForEvents = 32;
constexpr size_t kEventBytes = 96;  // one event's JSON, its uid and a name of a few words
constexpr size_t kWarningBytes = 320;

std::string NewUid() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string uid(32, '0');
    for (char& c : uid) c = digits[random() % 16];
    return uid;
}

}  // namespace

Metrix& Metrix::Current() { return Engine::Current().System<Metrix>(); }

Metrix::Metrix()
    : clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      }) {}

Metrix::~Metrix() {
    // The upload's callback captures this object and uses its store, so a request in flight must
    // not outlive it.
    if (post_ == 0) return;
    if (Engine* engine = Engine::TryCurrent()) {
        if (ServiceLink* link = engine->FindSystem<ServiceLink>()) link->Cancel(post_);
    }
}

void Metrix::Initialize(const MetrixConfig& config) {
    // A second call changes nothing; its configuration is ignored too.
    if (store_) return;
    config_ = config;
    store_ = std::make_unique<EventStore>(folder, config.maxEvents);
    // Room for an upload of a few dozen events and its report, made before play.
    batch_.resize(kRoomForEvents);
    for (StoredEvent& event : batch_) {
        event.uid.reserve(kEventBytes / 2);
        event.name.reserve(kEventBytes / 2);
    }
    events_.reserve(kRoomForEvents * kEventBytes);
    // 32 events of 96 bytes make 3072 bytes of JSON; the form gets 9216, as percent-encoding can
    // turn one byte into three (a quote becomes %22).
    form_.reserve(3 * kRoomForEvents * kEventBytes);
    warning_.reserve(kWarningBytes);
    const std::int64_t last = store_->Value("lastEventMs", 0);
    session_ = store_->Value("session", 0);
    // A sitting that starts after the timeout is a new session.
    if (session_ == 0 || clock() - last > config_.sessionTimeoutMs) {
        ++session_;
        store_->SetValue("session", session_);
        // Without this, the first Record would still measure from the old time and count a second
        // new session.
        store_->SetValue("lastEventMs", clock());
    }
    nextUpload_ = Time::realtimeSinceStartup() + config_.uploadPeriodMs / 1000.0;
    // Early events take the time and session of this moment, not of their newEvent call. They go
    // through Record because newEvent has already counted them in recorded_.
    for (const std::string& slug : early_) Record(slug);
    early_.clear();
}

void Metrix::newEvent(const std::string& slug) {
    ++recorded_[slug];
    if (!store_) {
        early_.push_back(slug);
        return;
    }
    Record(slug);
}

void Metrix::Record(const std::string& slug) {
    const std::int64_t now = clock();
    // The fallback is now itself, so a missing time gives a gap of 0 and no new session.
    if (now - store_->Value("lastEventMs", now) > config_.sessionTimeoutMs) {
        ++session_;
        store_->SetValue("session", session_);
    }
    store_->SetValue("lastEventMs", now);
    // The uid is made once here and stored, so a repeated upload carries the same one.
    store_->Add({0, NewUid(), slug, session_, now});
}

int Metrix::waiting() const { return store_ ? store_->Count() : static_cast<int>(early_.size()); }

void Metrix::OnFrameBegin() {
    // Returning here leaves nextUpload_ alone, so an upload already due starts on the first frame
    // after the obstacle clears.
    if (!store_ || post_ != 0 || uploadUrl.empty()) return;
    if (Time::realtimeSinceStartup() < nextUpload_) return;
    // Moved on before the attempt, so an empty store or a failed upload also waits a full period.
    nextUpload_ = Time::realtimeSinceStartup() + config_.uploadPeriodMs / 1000.0;
    Upload();
}

void Metrix::Upload() {
    const size_t count = store_->Oldest(kBatch, batch_);
    if (count == 0) return;
    // batch_ can be longer than count, with old events past it; the span keeps those out of the
    // upload.
    const std::span<const StoredEvent> batch(batch_.data(), count);
    // Captured by the callback so that events recorded during the upload stay: if ids 1 to 200
    // were sent and 201 came meanwhile, only those up to 200 are removed.
    const std::int64_t last = batch.back().id;
    events_.clear();
    AppendEventBatch(events_, batch);
    form_.clear();
    ServiceLink::AppendField(form_, "app", config_.appId);
    form_.push_back('&');
    ServiceLink::AppendField(form_, "events", events_);
    post_ = ServiceLink::Current().Post(uploadUrl, form_, [this, last](const LinkAnswer& answer) {
        post_ = 0;
        // Only a server's answer is read.
        if (answer.status == 200) {
            std::optional<Json> reply = ParseJson(answer.body);
            const Json* status = reply ? Member(*reply, "status") : nullptr;
            // Removal needs status to be the JSON value true; a string or a number leaves the
            // events stored for another try.
            if (status && status->is_boolean() && status->get<bool>()) {
                store_->RemoveUpTo(last);
                return;
            }
        }
        // Kept for the next period; the warning is written in kept room too, as this repeats
        // every period while the server is away.
        warning_.assign("Analytics: the event upload did not go through (");
        // Status 0 means no server answered, so the link's error text is given instead of a
        // number.
        if (answer.status) {
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof(digits), answer.status);
            warning_.append(digits, written.ptr);
        } else {
            warning_.append(answer.error);
        }
        warning_.append("); the events wait");
        Debug::LogWarning(warning_);
    });
}

}  // namespace engine::sdk

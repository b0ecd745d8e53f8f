// Firebase: the dependency check, handlers moved to the main thread, messages, events.
#include "platform/sdk/firebase.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/json.h"
#include "platform/sdk/service_link.h"

namespace engine::sdk {

// Moves subscriptions from whichever thread makes them onto the main thread's frame. Adding or
// removing a handler only fills pending lists under the mutex; OnFrameBegin merges these into the
// live lists, which it and the fetch's answer then walk without the lock. The same call hands out
// the token and starts a fetch when one is due, with post_ nonzero while an answer is awaited.
// lastMessage_ goes out with a fetch as "after" and also filters its answer, so a message that
// comes twice is delivered once.
const char* Name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

Firebase& Firebase::Current() { return Engine::Current().System<Firebase>(); }

Firebase::~Firebase() {
    // The join comes first because a running continuation may still subscribe, using the mutex and
    // pending lists that are about to be destroyed.
    JoinCheck();
    if (post_ == 0) return;
    if (Engine* engine = Engine::TryCurrent()) {
        // The posted callback captures this object, so a fetch in flight is cancelled before the
        // members go.
        if (ServiceLink* link = engine->FindSystem<ServiceLink>()) link->Cancel(post_);
    }
}

void Firebase::JoinCheck() {
    if (check_.joinable()) check_.join();
}

void Firebase::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Assigning to a thread that is still joinable would terminate the program, so an earlier
    // check is waited for. The continuation must therefore not start another check itself: the
    // worker would be joining its own thread.
    JoinCheck();
    const DependencyStatus status = failDependencyCheck ? DependencyStatus::UnavailableMissing : DependencyStatus::Available;
    check_ = std::thread([done = std::move(done), status] { done(status); });
}

void Firebase::AddTokenReceived(const void* key, TokenHandler handler) {
    std::lock_guard lock(mutex_);
    pendingToken_.emplace_back(key, std::move(handler));
}

void Firebase::AddMessageReceived(const void* key, MessageHandler handler) {
    std::lock_guard lock(mutex_);
    pendingMessage_.emplace_back(key, std::move(handler));
}

void Firebase::RemoveHandlers(const void* key) {
    std::lock_guard lock(mutex_);
    pendingRemovals_.push_back(key);
}

void Firebase::LogEvent(const std::string& name) {
    if (!collection_) return;
    ++logged_[name];
    Debug::Log("FirebaseAnalytics: " + name);
}

void Firebase::OnFrameBegin() {
    {
        std::lock_guard lock(mutex_);
        for (auto& entry : pendingToken_) tokenHandlers_.push_back(std::move(entry));
        for (auto& entry : pendingMessage_) messageHandlers_.push_back(std::move(entry));
        pendingToken_.clear();
        pendingMessage_.clear();
        // Removals run after the additions, so a handler both added and then removed since the
        // last frame is never called.
        for (const void* key : pendingRemovals_) {
            std::erase_if(tokenHandlers_, [key](const auto& e) { return e.first == key; });
            std::erase_if(messageHandlers_, [key](const auto& e) { return e.first == key; });
        }
        pendingRemovals_.clear();
    }
    // Handlers are called outside the lock, so they may add or remove handlers without a deadlock;
    // such changes wait for the next frame. A token handler merged after this has run once gets no
    // token.
    if (!tokenSent_ && !tokenHandlers_.empty()) {
        tokenSent_ = true;
        std::random_device random;
        static const char digits[] = "0123456789abcdef";
        token_.assign(64, '0');
        for (char& c : token_) c = digits[random() % 16];
        const auto handlers = tokenHandlers_;
        for (const auto& [key, handler] : handlers) handler(token_);
    }
    // nextFetch_ starts at 0, so the first fetch need not wait a period. Later ones count from the
    // start of the previous fetch: one begun at 100 s allows the next at 160 s, or later if its
    // answer is still awaited.
    if (!messageHandlers_.empty() && post_ == 0 && !pushUrl.empty() && Time::realtimeSinceStartup() >= nextFetch_) {
        nextFetch_ = Time::realtimeSinceStartup() + fetchPeriodSeconds;
        Fetch();
    }
}

bool Firebase::MayHoldMessages(std::string_view answer) {
    // A message is taken only with an "id" member; without a backslash that name can only be
    // written as it stands, so an answer holding neither has no message for the game.
    return answer.find("\"id\"") != std::string_view::npos || answer.find('\\') != std::string_view::npos;
}

void Firebase::Fetch() {
    // The longest long long takes 20 characters with its sign. to_chars writes no terminator, so
    // the length comes from the returned pointer.
    char after[24];
    const auto written = std::to_chars(after, after + sizeof(after), lastMessage_);
    form_.clear();
    ServiceLink::AppendField(form_, "app", applicationId);
    form_.push_back('&');
    ServiceLink::AppendField(form_, "after", std::string_view(after, static_cast<size_t>(written.ptr - after)));
    post_ = ServiceLink::Current().Post(pushUrl, form_, [this](const LinkAnswer& answer) {
        // Cleared before the early returns below, or one failed answer would stop further fetches.
        post_ = 0;
        // Only a server's answer is read: a failed fetch waits for the next minute.
        if (answer.status != 200 || !MayHoldMessages(answer.body)) return;
        std::optional<Json> reply = ParseJson(answer.body);
        const Json* messages = reply ? Member(*reply, "messages") : nullptr;
        if (!messages || !messages->is_array()) return;
        for (const Json& m : *messages) {
            const Json* id = Member(m, "id");
            const Json* from = Member(m, "from");
            const Json* body = Member(m, "body");
            if (!id || !id->is_number_integer() || !from || !from->is_string() || !body || !body->is_string()) continue;
            // With lastMessage_ at 5, ids 5 and 6 in an answer deliver only 6. The mark moves
            // before the handlers run.
            if (id->get<long long>() <= lastMessage_) continue;
            lastMessage_ = id->get<long long>();
            const FirebaseMessage message{from->get<std::string>(), body->get<std::string>()};
            const auto handlers = messageHandlers_;
            for (const auto& [key, handler] : handlers) handler(message);
        }
    });
}

}  // namespace engine::sdk

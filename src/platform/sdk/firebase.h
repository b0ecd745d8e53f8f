// Firebase: the push-messaging and first analytics service. The dependency check completes on a
// worker thread; whatever its continuation subscribes takes effect on the main thread at the
// next frame, so handlers always run there. Once a message handler is subscribed, the service
// asks our push server for new messages at most once a minute and hands each to the handlers;
// a registration token arrives once per run. Events are logged by name and counted.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/engine_system.h"

namespace engine::sdk {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* Name(DependencyStatus status);

struct FirebaseMessage {
    std::string From;
    std::string Body;
};

class Firebase : public EngineSystem {
public:
    using TokenHandler = std::function<void(const std::string&)>;
    using MessageHandler = std::function<void(const FirebaseMessage&)>;

    static Firebase& Current();
    ~Firebase() override;

    // Set by the game: where messages are fetched, and the application they are for.
    std::string pushUrl;
    std::string applicationId;
    // Test switch: the dependency check reports a missing dependency.
    bool failDependencyCheck = false;
    // Seconds between fetches of new messages.
    double fetchPeriodSeconds = 60.0;

    // Starts the check; `done` runs on a worker thread with the status.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Safe from any thread; the handlers run on the main thread.
    void AddTokenReceived(const void* key, TokenHandler handler);
    void AddMessageReceived(const void* key, MessageHandler handler);
    void RemoveHandlers(const void* key);
    void SetAnalyticsCollectionEnabled(bool enabled) { collection_ = enabled; }
    bool analyticsCollectionEnabled() const { return collection_; }
    void LogEvent(const std::string& name);

    // Events logged by name during this run.
    const std::map<std::string, int>& logged() const { return logged_; }
    // Waits for a check in flight to complete (tests, and the end of the run).
    void JoinCheck();

    void OnFrameBegin() override;

    // Whether a fetch's answer can hold a message at all; the common answer with none is then
    // not parsed, which would allocate every minute.
    static bool MayHoldMessages(std::string_view answer);

private:
    void Fetch();

    std::thread check_;
    std::mutex mutex_;
    std::vector<std::pair<const void*, TokenHandler>> pendingToken_;
    std::vector<std::pair<const void*, MessageHandler>> pendingMessage_;
    std::vector<const void*> pendingRemovals_;
    std::vector<std::pair<const void*, TokenHandler>> tokenHandlers_;
    std::vector<std::pair<const void*, MessageHandler>> messageHandlers_;
    std::atomic<bool> collection_{true};
    std::map<std::string, int> logged_;
    std::string token_;
    bool tokenSent_ = false;
    double nextFetch_ = 0;
    long long lastMessage_ = 0;
    unsigned long post_ = 0;
    std::string form_;  // the fetch's form, built in the same room every minute
};

}  // namespace engine::sdk

// Metrix: the second analytics service. Events are recorded by slug into the on-disk event
// store, uploaded in batches to our analytics server every upload period, and removed only once
// the server has taken them; while the server is away they wait (the oldest dropped past the
// maximum count). A session number counts the player's sittings: it grows when an event comes
// after the session timeout without events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/sdk/event_store.h"

namespace engine::sdk {

struct MetrixConfig {
    explicit MetrixConfig(std::string applicationId) : appId(std::move(applicationId)) {}
    void setMaxEventsCount(int count) { maxEvents = count; }
    void setEventUploadPeriodInMillis(std::int64_t ms) { uploadPeriodMs = ms; }
    void setSessionTimeoutMillis(std::int64_t ms) { sessionTimeoutMs = ms; }
    void setFirebaseAppId(std::string id) { firebaseAppId = std::move(id); }
    void setFirebaseProjectId(std::string id) { firebaseProjectId = std::move(id); }
    void setFirebaseApiKey(std::string key) { firebaseApiKey = std::move(key); }

    std::string appId;
    int maxEvents = 1000;
    std::int64_t uploadPeriodMs = 30000;
    std::int64_t sessionTimeoutMs = 1800000;
    std::string firebaseAppId, firebaseProjectId, firebaseApiKey;
};

class Metrix : public EngineSystem {
public:
    static Metrix& Current();
    Metrix();
    ~Metrix() override;

    // Where batches go and where the event file lives; set by the game before Initialize.
    std::string uploadUrl;
    std::filesystem::path folder;
    // Wall-clock milliseconds; tests move it to cross the session timeout.
    std::function<std::int64_t()> clock;

    void Initialize(const MetrixConfig& config);
    bool initialized() const { return store_ != nullptr; }
    std::int64_t getSessionNum() const { return session_; }
    void newEvent(const std::string& slug);

    // Events recorded by slug during this run.
    const std::map<std::string, int>& recorded() const { return recorded_; }
    int waiting() const;

    void OnFrameBegin() override;

private:
    void Upload();
    void Record(const std::string& slug);

    std::unique_ptr<EventStore> store_;
    MetrixConfig config_{""};
    std::int64_t session_ = 0;
    std::map<std::string, int> recorded_;
    std::vector<std::string> early_;  // recorded before Initialize
    double nextUpload_ = 0;           // real seconds since start
    unsigned long post_ = 0;
    // Kept from upload to upload: a batch retried every period while the server is away is
    // read, written and reported in the same room.
    std::vector<StoredEvent> batch_;
    std::string events_;
    std::string form_;
    std::string warning_;
};

}  // namespace engine::sdk

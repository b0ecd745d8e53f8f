// ServiceLink: how the advertising, analytics and push services reach their servers. Posts of
// URL-encoded forms through the engine's HTTP client, looked at once per frame on the main
// thread; nothing here waits on the network, and each answer reaches its callback at the start
// of a frame. A post to an address the device cannot reach now (flight mode) fails without
// leaving the device. Each service owns its posts: cancelling one drops its callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/net/http_client.h"

namespace engine::sdk {

// The outcome of one post: status 0 when no answer came (the server is away or timed out).
struct LinkAnswer {
    long status = 0;
    std::string body;
    std::string error;  // the transport's words when no answer came
};

class ServiceLink : public EngineSystem {
public:
    using Done = std::function<void(const LinkAnswer&)>;

    ServiceLink();
    ~ServiceLink() override;
    ServiceLink(const ServiceLink&) = delete;
    ServiceLink& operator=(const ServiceLink&) = delete;

    // The link of the running engine.
    static ServiceLink& Current();

    // Starts a post; `done` runs in a later frame. Returns an id for Cancel.
    unsigned long Post(const std::string& url, const std::string& form, Done done, long timeoutMs = 10000);
    void Cancel(unsigned long id);
    std::size_t inFlight() const { return posts_.size(); }

    // One step of every post, never waiting.
    void Poll();
    void OnFrameBegin() override { Poll(); }

    // A form field, URL-encoded: "name=value".
    static std::string Field(const std::string& name, const std::string& value);
    // The same field added to the end of a form being built, in the form's own room.
    static void AppendField(std::string& form, std::string_view name, std::string_view value);

private:
    struct Pending {
        unsigned long id = 0;
        std::shared_ptr<HttpTransfer> transfer;  // none when the address cannot be reached
        Done done;
    };
    std::vector<Pending> posts_;
    unsigned long nextId_ = 1;
    // Kept from post to post, so that a service asking every minute builds no new ones: the
    // request handed to the client, the posts taken out to be answered, and the answer.
    HttpRequest request_;
    std::vector<Pending> finished_;
    LinkAnswer answer_;
};

}  // namespace engine::sdk

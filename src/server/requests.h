// Requests: one exchange with the game server, from the reachability test to the recorded
// outcome. Created per exchange by the shared routine and dropped when that routine ends;
// dropping it stops its transfer, so nothing outlives the routine that wanted the answer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/net/http_client.h"
#include "platform/net/http_form.h"
#include "menus/error.h"

namespace engine {
class Component;
}

class Requests {
public:
    // The limit of one exchange, from sending to the whole answer.
    static constexpr double kTimeLimitSeconds = 30.0;

    Requests(std::string url, engine::Component* owner);
    ~Requests();
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

    std::vector<Error::errors> ErrorList;
    std::string URL;
    std::optional<std::string> requestResult;
    engine::Component* MonoInstance = nullptr;
    std::optional<std::string> _responseCode;
    // The limit used for this exchange; the scene may set a shorter one.
    double timeLimitSeconds = kTimeLimitSeconds;

    const std::optional<std::string>& Result() const { return requestResult; }
    const std::optional<std::string>& ResponseCode() const { return _responseCode; }
    const std::vector<Error::errors>& Errors() const { return ErrorList; }

    // Posts the form to URL and records the outcome.
    engine::Routine SendRequest(engine::HttpForm form);
    // Sends a GET to URL (no body, no query) and records the outcome.
    engine::Routine SendRequest();

    // Whether the device can reach the network (a server on this machine always can).
    bool CheckConnection_Before() const;

    // Remembers the handle of the running send, so that dropping the request stops it.
    void Track(engine::RoutineHandle send) { send_ = std::move(send); }

private:
    engine::Routine Send(engine::HttpRequest request);

    std::shared_ptr<engine::HttpTransfer> transfer_;
    engine::RoutineHandle send_;
};

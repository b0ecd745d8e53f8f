// ServerCommunications: the one routine every exchange with the game server goes through. It
// shows the waiting indicator when asked, sends the form to the endpoint's address, turns
// failures into messages, and hands the answer (or nothing) to the caller. The first instance
// registers itself and lives for the whole run; a later one removes its own object.
//
// Callers start the routine on their own component, so that it stops with them:
//     StartCoroutine(ServerCommunications::Instanse->OveralCorountine(form, callback, false, "POST",
//                                                                      Urls::setScore));
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/data/json.h"
#include "platform/net/http_form.h"
#include "server/requests.h"
#include "server/urls.h"

class ServerCommunications : public engine::Component {
public:
    using ResultCallback = std::function<void(std::optional<std::string>)>;

    static ServerCommunications* Instanse;

    // The limit of one exchange (a scene value, 30 s).
    double timeLimitSeconds = Requests::kTimeLimitSeconds;

    void Awake() override;
    void OnDestroy() override;

    // Sends `form` to the endpoint `urlType` by `method` ("POST" or "GET") and calls `Result` at
    // most once: with the answer's text, with "true" for a 201 without body, or with nothing when
    // the exchange failed. With `loading` the waiting indicator shows meanwhile and failures are
    // shown on the message panel.
    engine::Routine OveralCorountine(engine::HttpForm form, ResultCallback Result, bool loading, std::string method,
                                     Urls urlType);

    // Shows the server's own texts of an "errors" object on the message panel.
    void HandleError(const engine::Json& errors);

    // Exchanges whose routine has started and not yet ended, over every caller.
    static int ExchangesInFlight() { return inFlight_; }

private:
    static int inFlight_;
};

// One exchange.
#include "server/requests.h"

#include <chrono>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/reachability.h"

namespace {

// The path of an address, for the log: the query could carry something of the player's.
std::string Shown(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

Requests::Requests(std::string url, engine::Component* owner) : URL(std::move(url)), MonoInstance(owner) {}

// Send works on the members of this object through its routine, so that routine is stopped before
// they go. TryCurrent allows for a request dropped when there is no engine any more.
Requests::~Requests() {
    if (engine::Engine* engine = engine::Engine::TryCurrent(); engine && send_.IsRunning()) {
        engine->routines().Stop(send_);
    }
    // Send resets transfer_ once an exchange is over, so a transfer found here was still under
    // way.
    if (transfer_) transfer_->Cancel();
}

bool Requests::CheckConnection_Before() const {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine && engine->System<engine::Reachability>().CanReach(URL);
}

engine::Routine Requests::SendRequest(engine::HttpForm form) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = URL;
    request.body = form.Encode();
    return Send(std::move(request));
}

engine::Routine Requests::SendRequest() {
    engine::HttpRequest request;
    request.method = "GET";
    request.url = URL;
    return Send(std::move(request));
}

// Leaves either an entry in ErrorList or a body in requestResult, so callers test Errors() first.
// _responseCode is set only when the transfer ended by itself; after a failed reachability test or
// a timeout it stays empty.
engine::Routine Requests::Send(engine::HttpRequest request) {
    if (!CheckConnection_Before()) {
        ErrorList.push_back(Error::errors::ConnectionFailBefor);
        co_return;
    }
    request.totalTimeoutMs = static_cast<long>(timeLimitSeconds * 1000.0);
    // Connecting may not take longer than the whole exchange: with timeLimitSeconds at 5, the
    // total is 5000 ms and a longer connect limit comes down to 5000.
    request.connectTimeoutMs = std::min(request.connectTimeoutMs, request.totalTimeoutMs);
    transfer_ = engine::HttpClient::Current().Send(request);
    // The transport keeps the limit; this wait, on the wall clock (game time may stand still
    // and the headless game runs faster than the clock), only guards against a transfer that
    // never ends.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(timeLimitSeconds * 1000.0) + 2000);
    // The raw pointer stays valid during the wait because transfer_ is reset only after it. With
    // the default 30 s the wait gives up after 32 s, two seconds behind the transport's own limit.
    engine::HttpTransfer* transfer = transfer_.get();
    co_await engine::WaitUntil([transfer, deadline] {
        return transfer->isDone() || std::chrono::steady_clock::now() >= deadline;
    });
    if (!transfer->isDone() || transfer->wasCancelled()) {
        transfer->Cancel();
        engine::Debug::LogWarning("The exchange with " + Shown(URL) + " did not complete");
        ErrorList.push_back(Error::errors::TimeOut);
        transfer_.reset();
        co_return;
    }
    // Recorded before the outcome is judged, so that a refused exchange still tells
    // OveralCorountine its status, which picks the message for 401 and 500 by it.
    _responseCode = std::to_string(transfer->responseCode());
    if (transfer->fault() != engine::TransferFault::None || transfer->responseCode() >= 400) {
        if (transfer->fault() != engine::TransferFault::None) {
            engine::Debug::LogWarning("The exchange with " + Shown(URL) + " failed: " +
                                      engine::Name(transfer->fault()) + " (" + transfer->error() + ")");
        } else {
            engine::Debug::LogWarning("The server answered " + *_responseCode + " to " + Shown(URL));
        }
        // Stands for transport faults and for every status from 400 up; a 404 is recorded as
        // Server500 too, and only _responseCode keeps the difference.
        ErrorList.push_back(Error::errors::Server500);
    } else {
        requestResult = transfer->body();
    }
    transfer_.reset();
}

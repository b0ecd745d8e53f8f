// The HTTP client: libcurl's multi interface, stepped once per frame on the main thread at the
// start of the frame. Nothing here ever waits on the network: names are resolved on curl's
// resolver threads, connects and reads happen in non-blocking steps, and every exchange has a
// connect limit and a total limit. Several exchanges run at once; each is one HttpTransfer,
// which its starter holds and may cancel. Quitting (the engine going away) cancels the rest.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace engine {

class HttpClient;

// What ended a transfer that got no complete answer.
enum class TransferFault {
    None,            // an answer arrived (its status may still be an error status)
    Unreachable,     // the name did not resolve or nobody accepted the connection
    TimedOut,        // the connect limit or the total limit passed
    ConnectionLost,  // the peer reset or closed the connection before a whole answer
    TooLarge,        // the answer's body passed the size the game accepts
    Refused,         // the address cannot be sent to (no http or https address)
    Other,           // anything else the transport reported
};
const char* Name(TransferFault fault);

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;            // sent with POST
    std::string contentType = "application/x-www-form-urlencoded";
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
};

// One exchange, from start to its outcome.
class HttpTransfer {
public:
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    bool isDone() const { return done_; }
    bool wasCancelled() const { return cancelled_; }
    // After isDone: the answer's status (0 when none arrived), its body, and what went wrong.
    long responseCode() const { return responseCode_; }
    const std::string& body() const { return body_; }
    TransferFault fault() const { return fault_; }
    // The transport's own words for a fault, for the log.
    const std::string& error() const { return error_; }

    // Stops the exchange; it ends as done and cancelled, with no answer. Nothing happens when it
    // has already ended.
    void Cancel();

private:
    friend class HttpClient;
    HttpTransfer();
    // Back to the state of a new transfer, keeping the room its texts had.
    void Reset();

    HttpClient* client_ = nullptr;
    void* easy_ = nullptr;  // the curl easy handle while in flight
    std::string sendBody_;
    std::string body_;
    std::string error_;
    char errorBuffer_[256] = {};
    long responseCode_ = 0;
    TransferFault fault_ = TransferFault::None;
    bool done_ = false;
    bool cancelled_ = false;
    bool tooLarge_ = false;
    bool started_ = false;  // handed to the transport (connecting or later)
};

class HttpClient : public EngineSystem {
public:
    // Largest body kept; a longer answer ends the transfer with TooLarge.
    static constexpr std::size_t kMaxBodyBytes = 4u << 20;
    // Connections opened per step: a burst of exchanges (the uploads at the end of a level)
    // spreads its connects over a few frames instead of weighing on one.
    static constexpr int kStartsPerStep = 3;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the running engine.
    static HttpClient& Current();

    // Starts an exchange; it makes progress from the next step on.
    std::shared_ptr<HttpTransfer> Send(const HttpRequest& request);
    // Exchanges started and not yet ended.
    std::size_t inFlight() const { return transfers_.size(); }
    void CancelAll();

    // One step of every exchange, never waiting; finished ones get their outcome.
    void Poll();
    // Sleeps until a socket of an exchange has something or the time passes (at once when none
    // is in flight). Only for loops that have nothing else to do, never inside a frame.
    void WaitForActivity(int timeoutMs);
    void OnFrameBegin() override { Poll(); }

private:
    friend class HttpTransfer;
    // Ended transfers nobody holds any more, kept for the next exchanges: a service that asks
    // its server every minute then makes no new one. Shared with the transfers' deleters, which
    // may outlive the client.
    struct Spares;
    struct Recycle;

    void Remove(HttpTransfer& transfer, bool cancelled);
    void Finish(HttpTransfer& transfer, int curlCode);
    std::shared_ptr<HttpTransfer> NewTransfer();

    void StartWaiting();

    // A header list for a post of this content type, made at its first post and kept.
    void* HeadersFor(const std::string& contentType);

    void* multi_ = nullptr;
    std::vector<std::shared_ptr<HttpTransfer>> transfers_;  // in the order they were sent
    std::shared_ptr<Spares> spares_;
    std::string header_;  // the content type's header line, built here for a new list
    // Ended transfers' curl handles, every option back at curl's default, for the next exchanges
    // (the room curl grew in them is kept).
    std::vector<void*> spareEasy_;
    // The posts' header lists by content type (a service posts one or two kinds), kept for the
    // client's life.
    std::vector<std::pair<std::string, void*>> headerLists_;
};

}  // namespace engine

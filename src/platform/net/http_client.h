// The HTTP client: libcurl's multi interface, driven on a network thread of the client's own, so
// the frame's thread never connects, reads, formats curl's options or allocates for a transfer.
// The frame's thread only hands an exchange over (its request copied into the transfer's kept
// room) and, at the start of each frame, takes the outcomes that have arrived since the last;
// nothing here ever waits on the network. Names are resolved on curl's resolver threads, and every
// exchange has a connect limit and a total limit. Several exchanges run at once; each is one
// HttpTransfer, which its starter holds and may cancel. Quitting (the engine going away) cancels
// the rest.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

    // The frame's thread's own: the client while the exchange runs, and the outcome.
    HttpClient* client_ = nullptr;
    std::string body_;
    std::string error_;
    long responseCode_ = 0;
    TransferFault fault_ = TransferFault::None;
    bool done_ = false;
    bool cancelled_ = false;

    // The request, written by the frame's thread before the hand-over and only read after it.
    std::string url_;
    std::string sendBody_;
    std::string contentType_;
    long connectTimeoutMs_ = 0;
    long totalTimeoutMs_ = 0;
    bool post_ = false;

    // The network thread's own until it hands the transfer back: the curl easy handle while in
    // flight, the answer as it arrives, and how the transfer ended.
    void* easy_ = nullptr;
    std::string received_;
    char errorBuffer_[256] = {};
    int result_ = 0;
    long status_ = 0;
};

class HttpClient : public EngineSystem {
public:
    // Largest body kept; a longer answer ends the transfer with TooLarge.
    static constexpr std::size_t kMaxBodyBytes = 4u << 20;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the running engine.
    static HttpClient& Current();

    // Starts an exchange on the network thread; its outcome is seen at a later step.
    std::shared_ptr<HttpTransfer> Send(const HttpRequest& request);
    // Exchanges started and not yet ended.
    std::size_t inFlight() const { return transfers_.size(); }
    void CancelAll();

    // Takes the outcomes the network thread has handed back since the last step, never waiting.
    void Poll();
    // Sleeps until an exchange has ended or the time passes (at once when none is in flight).
    // Only for loops that have nothing else to do, never inside a frame.
    void WaitForActivity(int timeoutMs);
    void OnFrameBegin() override { Poll(); }

private:
    friend class HttpTransfer;
    // Ended transfers nobody holds any more, kept for the next exchanges: a service that asks
    // its server every minute then makes no new one. Shared with the transfers' deleters, which
    // may outlive the client.
    struct Spares;
    struct Recycle;

    void Cancel(HttpTransfer& transfer);
    void Finish(HttpTransfer& transfer);
    // Takes the transfer out of the list; the list's reference comes back (none when absent).
    std::shared_ptr<HttpTransfer> Forget(std::vector<std::shared_ptr<HttpTransfer>>& list, const HttpTransfer& transfer);
    std::shared_ptr<HttpTransfer> NewTransfer();

    // The network thread: it starts what is handed over, stops what is cancelled, drives curl
    // and hands the ended transfers back, sleeping in curl's poll in between.
    void RunNetwork();
    void Begin(HttpTransfer& transfer);
    void End(HttpTransfer& transfer, int curlCode);
    void Release(void* easy);
    void Wake();
    // A header list for a post of this content type, made at its first post and kept.
    void* HeadersFor(const std::string& contentType);

    void* multi_ = nullptr;

    // The frame's thread's own.
    std::vector<std::shared_ptr<HttpTransfer>> transfers_;  // in flight, in the order they were sent
    // Cancelled while the network thread still held them: kept (their texts may still be written)
    // until it hands them back.
    std::vector<std::shared_ptr<HttpTransfer>> cancelled_;
    std::vector<HttpTransfer*> taken_;  // the ended ones taken at a step, room kept
    std::vector<HttpTransfer*> takenCancelled_;
    std::shared_ptr<Spares> spares_;

    // The hand-over between the two threads, under the mutex; every list keeps its room, and
    // the two sides swap lists instead of copying them.
    std::mutex mutex_;
    std::condition_variable endedSignal_;
    std::vector<HttpTransfer*> toStart_;
    std::vector<HttpTransfer*> toCancel_;
    std::vector<HttpTransfer*> ended_;
    std::vector<HttpTransfer*> cancelledBack_;  // cancels the network thread has carried out
    std::atomic<bool> anyEnded_{false};  // lets a step skip the mutex while nothing has ended
    bool stopping_ = false;

    // The network thread's own.
    std::vector<HttpTransfer*> starting_;
    std::vector<HttpTransfer*> cancelling_;
    std::vector<HttpTransfer*> active_;
    std::vector<HttpTransfer*> endedHere_;
    std::vector<HttpTransfer*> cancelledHere_;
    std::string header_;  // the content type's header line, built here for a new list
    // Ended transfers' curl handles, every option back at curl's default, for the next exchanges
    // (the room curl grew in them is kept).
    std::vector<void*> spareEasy_;
    // The posts' header lists by content type (a service posts one or two kinds), kept for the
    // client's life.
    std::vector<std::pair<std::string, void*>> headerLists_;

    std::thread network_;
};

}  // namespace engine

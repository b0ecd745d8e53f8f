// libcurl's multi interface on the client's network thread, and the hand-over with the frame's
// thread.
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/routine_memory.h"

namespace engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (received->size() + bytes > HttpClient::kMaxBodyBytes) return 0;  // ends the transfer
    received->append(data, bytes);
    return bytes;
}

TransferFault FaultOf(int code) {
    switch (static_cast<CURLcode>(code)) {
        case CURLE_OK: return TransferFault::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return TransferFault::Unreachable;
        case CURLE_OPERATION_TIMEDOUT: return TransferFault::TimedOut;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE: return TransferFault::ConnectionLost;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return TransferFault::Refused;
        default: return TransferFault::Other;
    }
}

// Batch scheduling for the network thread: when it wakes (an answer, a refused connect) it does not
// preempt the thread running on the core it wakes on, so a frame in progress there keeps the core
// until its slice ends. Otherwise it has a normal share, since a replay waits for its exchanges.
// Best effort: where the system refuses, it stays in the normal class.
void NetworkPriority() {
#if defined(__linux__)
    const sched_param parameters{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters);
    pthread_setname_np(pthread_self(), "ff-http");
#endif
}

// Room for the hand-over lists: more exchanges at once than any scene starts.
constexpr std::size_t kListRoom = 64;
// The network thread's longest sleep with nothing in flight (curl's own timers shorten it, and
// a hand-over wakes it at once).
constexpr int kIdleSleepMs = 10000;

template <class T>
bool EraseOne(std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

const char* Name(TransferFault fault) {
    switch (fault) {
        case TransferFault::None: return "none";
        case TransferFault::Unreachable: return "unreachable";
        case TransferFault::TimedOut: return "timed out";
        case TransferFault::ConnectionLost: return "connection lost";
        case TransferFault::TooLarge: return "answer too large";
        case TransferFault::Refused: return "address refused";
        case TransferFault::Other: return "transport failure";
    }
    return "transport failure";
}

// Room for a service's form, an answer of a few lines and curl's longest error text, made once.
constexpr std::size_t kTextRoom = CURL_ERROR_SIZE;
constexpr std::size_t kKeptTransfers = 16;
// A transfer that took a large answer (a leaderboard page) goes back to the heap, not the spares.
constexpr std::size_t kMostKeptRoom = 64 * 1024;

struct HttpClient::Spares {
    std::vector<HttpTransfer*> kept;
    Spares() { kept.reserve(kKeptTransfers); }
    ~Spares() {
        for (HttpTransfer* transfer : kept) delete transfer;
    }
};

struct HttpClient::Recycle {
    std::weak_ptr<Spares> spares;
    void operator()(HttpTransfer* transfer) const noexcept {
        const std::size_t room = transfer->url_.capacity() + transfer->sendBody_.capacity() + transfer->contentType_.capacity() +
                                 transfer->received_.capacity() + transfer->body_.capacity() + transfer->error_.capacity();
        if (const std::shared_ptr<Spares> kept = spares.lock();
            kept && kept->kept.size() < kKeptTransfers && room <= kMostKeptRoom) {
            kept->kept.push_back(transfer);
            return;
        }
        delete transfer;
    }
};

HttpTransfer::HttpTransfer() {
    url_.reserve(kTextRoom);
    sendBody_.reserve(kTextRoom);
    contentType_.reserve(kTextRoom);
    received_.reserve(kTextRoom);
    body_.reserve(kTextRoom);
    error_.reserve(kTextRoom);
}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::Reset() {
    client_ = nullptr;
    body_.clear();
    error_.clear();
    responseCode_ = 0;
    fault_ = TransferFault::None;
    done_ = false;
    cancelled_ = false;
    url_.clear();
    sendBody_.clear();
    contentType_.clear();
    connectTimeoutMs_ = 0;
    totalTimeoutMs_ = 0;
    post_ = false;
    easy_ = nullptr;
    received_.clear();
    std::memset(errorBuffer_, 0, sizeof(errorBuffer_));
    result_ = 0;
    status_ = 0;
}

void HttpTransfer::Cancel() {
    if (done_) return;
    if (client_) {
        client_->Cancel(*this);
    } else {
        done_ = true;
        cancelled_ = true;
    }
}

HttpClient::HttpClient() : spares_(std::make_shared<Spares>()) {
    GlobalInit();
    multi_ = curl_multi_init();
    for (std::vector<HttpTransfer*>* list : {&taken_, &takenCancelled_, &toStart_, &toCancel_, &ended_, &cancelledBack_, &starting_,
                                             &cancelling_, &active_, &endedHere_, &cancelledHere_}) {
        list->reserve(kListRoom);
    }
    transfers_.reserve(kListRoom);
    cancelled_.reserve(kListRoom);
    spareEasy_.reserve(kKeptTransfers);
    if (multi_) network_ = std::thread([this] { RunNetwork(); });
}

HttpClient::~HttpClient() {
    CancelAll();
    if (network_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        Wake();
        network_.join();
    }
    // The network thread has let go of every transfer.
    cancelled_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Current() { return Engine::Current().System<HttpClient>(); }

std::shared_ptr<HttpTransfer> HttpClient::NewTransfer() {
    HttpTransfer* transfer = nullptr;
    if (!spares_->kept.empty()) {
        transfer = spares_->kept.back();
        spares_->kept.pop_back();
        transfer->Reset();
    } else {
        transfer = new HttpTransfer();
    }
    // The shared count comes from the routines' reused blocks too.
    return std::shared_ptr<HttpTransfer>(transfer, Recycle{spares_}, routine_memory::Allocator<HttpTransfer>());
}

std::shared_ptr<HttpTransfer> HttpClient::Send(const HttpRequest& request) {
    std::shared_ptr<HttpTransfer> transfer = NewTransfer();
    const bool post = request.method == "POST";
    if ((!post && request.method != "GET") || !network_.joinable()) {
        transfer->done_ = true;
        transfer->fault_ = TransferFault::Refused;
        transfer->error_ = "cannot send " + request.method + " requests";
        return transfer;
    }
    // Copied into the transfer's own room: curl reads the request on the network thread, after
    // the caller may have changed or dropped its own.
    transfer->url_ = request.url;
    transfer->post_ = post;
    if (post) {
        transfer->sendBody_ = request.body;
        transfer->contentType_ = request.contentType;
    }
    transfer->connectTimeoutMs_ = std::max(1L, request.connectTimeoutMs);
    transfer->totalTimeoutMs_ = std::max(1L, request.totalTimeoutMs);
    transfer->client_ = this;
    transfers_.push_back(transfer);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        toStart_.push_back(transfer.get());
    }
    Wake();
    return transfer;
}

void HttpClient::Wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

void HttpClient::Poll() {
    if (!anyEnded_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken_.swap(ended_);
        takenCancelled_.swap(cancelledBack_);
        anyEnded_.store(false, std::memory_order_relaxed);
    }
    // A transfer cancelled here after the network thread saw it end is handed back twice: as
    // ended (passed over) and then for its cancel, after which the network thread never looks at
    // it again.
    for (HttpTransfer* transfer : taken_) {
        if (!transfer->cancelled_) Finish(*transfer);
    }
    taken_.clear();
    for (HttpTransfer* transfer : takenCancelled_) Forget(cancelled_, *transfer);
    takenCancelled_.clear();
}

void HttpClient::WaitForActivity(int timeoutMs) {
    if (transfers_.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    endedSignal_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !ended_.empty() || !cancelledBack_.empty(); });
}

void HttpClient::Finish(HttpTransfer& transfer) {
    const int curlCode = transfer.result_;
    transfer.fault_ = curlCode == CURLE_WRITE_ERROR ? TransferFault::TooLarge : FaultOf(curlCode);
    if (transfer.fault_ == TransferFault::None) {
        transfer.responseCode_ = transfer.status_;
        transfer.body_.swap(transfer.received_);
    } else {
        transfer.error_ = transfer.errorBuffer_[0] ? transfer.errorBuffer_ : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
    transfer.client_ = nullptr;
    transfer.done_ = true;
    Forget(transfers_, transfer);
}

void HttpClient::Cancel(HttpTransfer& transfer) {
    // Not yet taken by the network thread, or already handed back: the transfer is free at once.
    // Otherwise the network thread stops it and hands it back; until then it stays kept here.
    bool networkHoldsIt = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!EraseOne(toStart_, &transfer) && !EraseOne(ended_, &transfer)) {
            toCancel_.push_back(&transfer);
            networkHoldsIt = true;
        }
    }
    transfer.client_ = nullptr;
    transfer.done_ = true;
    transfer.cancelled_ = true;
    std::shared_ptr<HttpTransfer> keep = Forget(transfers_, transfer);
    if (keep && networkHoldsIt) {
        cancelled_.push_back(std::move(keep));
        Wake();
    }
}

std::shared_ptr<HttpTransfer> HttpClient::Forget(std::vector<std::shared_ptr<HttpTransfer>>& list,
                                                 const HttpTransfer& transfer) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&transfer](const std::shared_ptr<HttpTransfer>& t) { return t.get() == &transfer; });
    if (it == list.end()) return nullptr;
    // The list may hold the last reference: it goes to the caller, so the transfer stays alive
    // while it is taken out.
    std::shared_ptr<HttpTransfer> kept = std::move(*it);
    list.erase(it);
    return kept;
}

void HttpClient::CancelAll() {
    while (!transfers_.empty()) {
        std::shared_ptr<HttpTransfer> transfer = transfers_.back();
        Cancel(*transfer);
    }
}

// The network thread.

void HttpClient::RunNetwork() {
    NetworkPriority();
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            starting_.swap(toStart_);
            cancelling_.swap(toCancel_);
        }
        for (HttpTransfer* transfer : starting_) Begin(*transfer);
        starting_.clear();
        // Every cancel is answered once; a transfer with no handle has already ended (and is
        // handed back as ended too), so there is nothing left to stop.
        for (HttpTransfer* transfer : cancelling_) {
            if (transfer->easy_) {
                Release(transfer->easy_);
                transfer->easy_ = nullptr;
                EraseOne(active_, transfer);
            }
            cancelledHere_.push_back(transfer);
        }
        cancelling_.clear();
        if (!active_.empty()) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                void* owner = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
                if (owner) End(*static_cast<HttpTransfer*>(owner), message->data.result);
            }
        }
        if (!endedHere_.empty() || !cancelledHere_.empty()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ended_.insert(ended_.end(), endedHere_.begin(), endedHere_.end());
                cancelledBack_.insert(cancelledBack_.end(), cancelledHere_.begin(), cancelledHere_.end());
                anyEnded_.store(true, std::memory_order_release);
            }
            endedSignal_.notify_all();
            endedHere_.clear();
            cancelledHere_.clear();
        }
        // Until a socket has something, one of curl's timers is due, or the frame's thread hands
        // something over.
        curl_multi_poll(multi, nullptr, 0, kIdleSleepMs, nullptr);
    }
    // Quitting: whatever is still running stops here; the frame's thread has cancelled it all.
    for (HttpTransfer* transfer : active_) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(transfer->easy_));
        curl_easy_cleanup(static_cast<CURL*>(transfer->easy_));
        transfer->easy_ = nullptr;
    }
    active_.clear();
    for (void* easy : spareEasy_) curl_easy_cleanup(static_cast<CURL*>(easy));
    spareEasy_.clear();
    for (const auto& [type, headers] : headerLists_) curl_slist_free_all(static_cast<curl_slist*>(headers));
    headerLists_.clear();
}

void HttpClient::Begin(HttpTransfer& transfer) {
    CURL* easy = nullptr;
    if (!spareEasy_.empty()) {
        easy = static_cast<CURL*>(spareEasy_.back());
        spareEasy_.pop_back();
    } else {
        easy = curl_easy_init();
    }
    if (!easy) {
        transfer.result_ = CURLE_OUT_OF_MEMORY;
        endedHere_.push_back(&transfer);
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url_.c_str());
    // Signals would interrupt the game; resolving happens on curl's own threads instead.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer.connectTimeoutMs_);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer.totalTimeoutMs_);
    // A server on this machine is always reached directly, never through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Featherfall/" FF_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.received_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    if (transfer.post_) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(HeadersFor(transfer.contentType_)));
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.sendBody_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.sendBody_.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    transfer.easy_ = easy;
    active_.push_back(&transfer);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

void HttpClient::End(HttpTransfer& transfer, int curlCode) {
    auto* easy = static_cast<CURL*>(transfer.easy_);
    transfer.result_ = curlCode;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.status_);
    Release(easy);
    transfer.easy_ = nullptr;
    EraseOne(active_, &transfer);
    endedHere_.push_back(&transfer);
}

void HttpClient::Release(void* handle) {
    auto* easy = static_cast<CURL*>(handle);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    // Every option goes back to curl's default; the handle keeps only its room (it holds no
    // cookies: none are ever asked for). Connections stay in the multi handle's cache.
    if (spareEasy_.size() < kKeptTransfers) {
        curl_easy_reset(easy);
        spareEasy_.push_back(easy);
    } else {
        curl_easy_cleanup(easy);
    }
}

void* HttpClient::HeadersFor(const std::string& contentType) {
    for (const auto& [type, headers] : headerLists_) {
        if (type == contentType) return headers;
    }
    header_.assign("Content-Type: ").append(contentType);
    curl_slist* headers = curl_slist_append(nullptr, header_.c_str());
    // No "Expect: 100-continue" round trip before larger forms.
    if (headers) {
        curl_slist* both = curl_slist_append(headers, "Expect:");
        if (!both) {
            curl_slist_free_all(headers);
            return nullptr;
        }
        headers = both;
        headerLists_.emplace_back(contentType, headers);
    }
    return headers;
}

}  // namespace engine

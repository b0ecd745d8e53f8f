// Driving libcurl's multi interface from the frame loop.
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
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
    auto* transfer = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (transfer->size() + bytes > HttpClient::kMaxBodyBytes) return 0;  // ends the transfer
    transfer->append(data, bytes);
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
        const std::size_t room = transfer->sendBody_.capacity() + transfer->body_.capacity() + transfer->error_.capacity();
        if (const std::shared_ptr<Spares> kept = spares.lock();
            kept && kept->kept.size() < kKeptTransfers && room <= kMostKeptRoom) {
            kept->kept.push_back(transfer);
            return;
        }
        delete transfer;
    }
};

HttpTransfer::HttpTransfer() {
    sendBody_.reserve(kTextRoom);
    body_.reserve(kTextRoom);
    error_.reserve(kTextRoom);
}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::Reset() {
    client_ = nullptr;
    easy_ = nullptr;
    sendBody_.clear();
    body_.clear();
    error_.clear();
    std::memset(errorBuffer_, 0, sizeof(errorBuffer_));
    responseCode_ = 0;
    fault_ = TransferFault::None;
    done_ = false;
    cancelled_ = false;
    tooLarge_ = false;
    started_ = false;
}

void HttpTransfer::Cancel() {
    if (done_) return;
    if (client_) {
        client_->Remove(*this, true);
    } else {
        done_ = true;
        cancelled_ = true;
    }
}

HttpClient::HttpClient() : spares_(std::make_shared<Spares>()) {
    GlobalInit();
    multi_ = curl_multi_init();
    spareEasy_.reserve(kKeptTransfers);
}

HttpClient::~HttpClient() {
    CancelAll();
    for (void* easy : spareEasy_) curl_easy_cleanup(static_cast<CURL*>(easy));
    for (const auto& [type, headers] : headerLists_) curl_slist_free_all(static_cast<curl_slist*>(headers));
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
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
    CURL* easy = nullptr;
    if ((post || request.method == "GET") && multi_) {
        if (!spareEasy_.empty()) {
            easy = static_cast<CURL*>(spareEasy_.back());
            spareEasy_.pop_back();
        } else {
            easy = curl_easy_init();
        }
    }
    if (!easy) {
        transfer->done_ = true;
        transfer->fault_ = TransferFault::Refused;
        transfer->error_ = "cannot send " + request.method + " requests";
        return transfer;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Signals would interrupt the game; resolving happens on curl's own threads instead.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, request.totalTimeoutMs));
    // A server on this machine is always reached directly, never through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Featherfall/" FF_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (post) {
        transfer->sendBody_ = request.body;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(HeadersFor(request.contentType)));
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->sendBody_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->sendBody_.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    transfer->easy_ = easy;
    transfer->client_ = this;
    transfers_.push_back(transfer);
    return transfer;
}

void HttpClient::StartWaiting() {
    int started = 0;
    for (const std::shared_ptr<HttpTransfer>& transfer : transfers_) {
        if (started == kStartsPerStep) break;
        if (transfer->started_) continue;
        transfer->started_ = true;
        curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(transfer->easy_));
        ++started;
    }
}

void HttpClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    StartWaiting();
    auto* multi = static_cast<CURLM*>(multi_);
    // One look at every socket at once (never waiting); the transfers are driven only when a
    // socket has something or one of curl's timers is due, so a frame with exchanges waiting on
    // a slow server costs one system call.
    long dueInMs = -1;
    curl_multi_timeout(multi, &dueInMs);
    int ready = 0;
    curl_multi_wait(multi, nullptr, 0, 0, &ready);
    if (ready == 0 && dueInMs != 0) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        if (owner) Finish(*static_cast<HttpTransfer*>(owner), message->data.result);
    }
}

void HttpClient::WaitForActivity(int timeoutMs) {
    if (!multi_ || transfers_.empty()) return;
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeoutMs, &ready);
}

void HttpClient::Finish(HttpTransfer& transfer, int curlCode) {
    auto* easy = static_cast<CURL*>(transfer.easy_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.fault_ = curlCode == CURLE_WRITE_ERROR ? TransferFault::TooLarge : FaultOf(curlCode);
    transfer.responseCode_ = transfer.fault_ == TransferFault::None ? status : 0;
    if (transfer.fault_ != TransferFault::None) {
        transfer.error_ = transfer.errorBuffer_[0] ? transfer.errorBuffer_ : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        transfer.body_.clear();
    }
    Remove(transfer, false);
}

void HttpClient::Remove(HttpTransfer& transfer, bool cancelled) {
    if (transfer.easy_) {
        auto* easy = static_cast<CURL*>(transfer.easy_);
        if (transfer.started_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        // Every option goes back to curl's default; the handle keeps only its room (it holds no
        // cookies: none are ever asked for). Connections stay in the multi handle's cache.
        if (spareEasy_.size() < kKeptTransfers) {
            curl_easy_reset(easy);
            spareEasy_.push_back(easy);
        } else {
            curl_easy_cleanup(easy);
        }
        transfer.easy_ = nullptr;
    }
    transfer.client_ = nullptr;
    transfer.done_ = true;
    if (cancelled) {
        transfer.cancelled_ = true;
        transfer.body_.clear();
        transfer.responseCode_ = 0;
    }
    // The list may hold the last reference; keep the transfer alive until it is taken out.
    const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                 [&transfer](const std::shared_ptr<HttpTransfer>& t) { return t.get() == &transfer; });
    if (it != transfers_.end()) {
        std::shared_ptr<HttpTransfer> keep = std::move(*it);
        transfers_.erase(it);
    }
}

void HttpClient::CancelAll() {
    while (!transfers_.empty()) {
        std::shared_ptr<HttpTransfer> transfer = transfers_.back();
        Remove(*transfer, true);
    }
}

}  // namespace engine

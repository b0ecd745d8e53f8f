// ServiceLink: the services' posts through the engine's HTTP client.
#include "platform/sdk/service_link.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"

namespace engine::sdk {

namespace {

// A service's address, and a form of a few dozen analytics events.
constexpr size_t kUrlRoom = 256;
constexpr size_t kFormRoom = 8 * 1024;
constexpr size_t kMostKeptAnswer = 64 * 1024;

}  // namespace

ServiceLink::ServiceLink() {
    // Room for a few posts answered in one frame, and for an answer of a few lines or an error.
    finished_.reserve(4);
    request_.url.reserve(kUrlRoom);
    request_.body.reserve(kFormRoom);
    answer_.body.reserve(CURL_ERROR_SIZE);
    answer_.error.reserve(CURL_ERROR_SIZE);
}

ServiceLink::~ServiceLink() {
    for (Pending& post : posts_) {
        if (post.transfer) post.transfer->Cancel();
    }
}

ServiceLink& ServiceLink::Current() { return Engine::Current().System<ServiceLink>(); }

std::string ServiceLink::Field(const std::string& name, const std::string& value) {
    std::string field;
    AppendField(field, name, value);
    return field;
}

void ServiceLink::AppendField(std::string& form, std::string_view name, std::string_view value) {
    // As curl escapes: letters, digits and "-._~" stay, every other byte becomes %XX.
    static const char hex[] = "0123456789ABCDEF";
    auto escape = [&form](std::string_view text) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                byte == '-' || byte == '.' || byte == '_' || byte == '~') {
                form.push_back(c);
            } else {
                form.push_back('%');
                form.push_back(hex[byte >> 4]);
                form.push_back(hex[byte & 0x0f]);
            }
        }
    };
    escape(name);
    form.push_back('=');
    escape(value);
}

unsigned long ServiceLink::Post(const std::string& url, const std::string& form, Done done, long timeoutMs) {
    Pending post;
    post.id = nextId_++;
    post.done = std::move(done);
    Engine& engine = Engine::Current();
    if (engine.System<Reachability>().CanReach(url)) {
        request_.method = "POST";
        request_.url = url;
        request_.body = form;
        request_.connectTimeoutMs = std::min(timeoutMs, 5000L);
        request_.totalTimeoutMs = timeoutMs;
        post.transfer = engine.System<HttpClient>().Send(request_);
    }
    posts_.push_back(std::move(post));
    return posts_.back().id;
}

void ServiceLink::Cancel(unsigned long id) {
    auto it = std::find_if(posts_.begin(), posts_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == posts_.end()) return;
    if (it->transfer) it->transfer->Cancel();
    posts_.erase(it);
}

void ServiceLink::Poll() {
    if (posts_.empty()) return;
    // The kept lists and answer are lent to this poll and given back at its end; a callback that
    // polls again gets fresh ones.
    struct Lent {
        ServiceLink& link;
        std::vector<Pending> finished;
        LinkAnswer answer;
        explicit Lent(ServiceLink& l) : link(l) {
            finished.swap(link.finished_);
            std::swap(answer, link.answer_);
        }
        ~Lent() {
            finished.clear();
            // A large answer's room is not kept: the services' answers are a few lines.
            if (answer.body.capacity() > kMostKeptAnswer) {
                answer.body.clear();
                answer.body.shrink_to_fit();
            }
            if (finished.capacity() >= link.finished_.capacity()) finished.swap(link.finished_);
            if (answer.body.capacity() >= link.answer_.body.capacity()) std::swap(answer, link.answer_);
        }
    } lent(*this);
    std::vector<Pending>& finished = lent.finished;
    // Callbacks may post again or cancel: the finished ones are taken out before any runs.
    for (auto it = posts_.begin(); it != posts_.end();) {
        if (!it->transfer || it->transfer->isDone()) {
            finished.push_back(std::move(*it));
            it = posts_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& post : finished) {
        LinkAnswer& answer = lent.answer;
        answer.status = 0;
        answer.body.clear();
        answer.error.clear();
        if (!post.transfer) {
            answer.error = "the network cannot be reached";
        } else if (post.transfer->fault() == TransferFault::None && !post.transfer->wasCancelled()) {
            answer.status = post.transfer->responseCode();
            answer.body = post.transfer->body();
        } else if (post.transfer->error().empty()) {
            answer.error = Name(post.transfer->fault());
        } else {
            answer.error = post.transfer->error();
        }
        if (post.done) post.done(answer);
    }
}

}  // namespace engine::sdk

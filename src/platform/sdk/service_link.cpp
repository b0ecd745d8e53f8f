// ServiceLink: the services' posts through the engine's HTTP client.
#include "platform/sdk/service_link.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"

namespace engine::sdk {

ServiceLink::~ServiceLink() {
    for (Pending& post : posts_) {
        if (post.transfer) post.transfer->Cancel();
    }
}

ServiceLink& ServiceLink::Current() { return Engine::Current().System<ServiceLink>(); }

std::string ServiceLink::Field(const std::string& name, const std::string& value) {
    auto escape = [](const std::string& text) {
        char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
        std::string out = escaped ? escaped : "";
        curl_free(escaped);
        return out;
    };
    return escape(name) + "=" + escape(value);
}

unsigned long ServiceLink::Post(const std::string& url, const std::string& form, Done done, long timeoutMs) {
    Pending post;
    post.id = nextId_++;
    post.done = std::move(done);
    Engine& engine = Engine::Current();
    if (engine.System<Reachability>().CanReach(url)) {
        HttpRequest request;
        request.method = "POST";
        request.url = url;
        request.body = form;
        request.connectTimeoutMs = std::min(timeoutMs, 5000L);
        request.totalTimeoutMs = timeoutMs;
        post.transfer = engine.System<HttpClient>().Send(request);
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
    // Callbacks may post again or cancel: the finished ones are taken out before any runs.
    std::vector<Pending> finished;
    for (auto it = posts_.begin(); it != posts_.end();) {
        if (!it->transfer || it->transfer->isDone()) {
            finished.push_back(std::move(*it));
            it = posts_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& post : finished) {
        LinkAnswer answer;
        if (!post.transfer) {
            answer.error = "the network cannot be reached";
        } else if (post.transfer->fault() == TransferFault::None && !post.transfer->wasCancelled()) {
            answer.status = post.transfer->responseCode();
            answer.body = post.transfer->body();
        } else {
            answer.error = post.transfer->error().empty() ? Name(post.transfer->fault()) : post.transfer->error();
        }
        if (post.done) post.done(answer);
    }
}

}  // namespace engine::sdk

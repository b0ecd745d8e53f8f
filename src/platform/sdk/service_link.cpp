// ServiceLink: non-blocking posts for the services, stepped once per frame.
#include "platform/sdk/service_link.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/core/engine.h"

namespace engine::sdk {

struct ServiceLink::Pending {
    unsigned long id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::string form;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Done done;
};

namespace {

// Services' answers are small; a longer one is cut off rather than held.
constexpr std::size_t kMostBody = 256 * 1024;

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > kMostBody) return 0;
    body->append(data, bytes);
    return bytes;
}

}  // namespace

ServiceLink::ServiceLink() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

ServiceLink::~ServiceLink() {
    for (auto& post : posts_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), post->easy);
        curl_easy_cleanup(post->easy);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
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
    auto post = std::make_unique<Pending>();
    post->id = nextId_++;
    post->url = url;
    post->form = form;
    post->done = std::move(done);
    post->easy = curl_easy_init();
    CURL* easy = post->easy;
    curl_easy_setopt(easy, CURLOPT_URL, post->url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, post->form.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(post->form.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &post->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, post->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 5000L));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The services post seldom: no connection is kept open between posts.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    const unsigned long id = post->id;
    posts_.push_back(std::move(post));
    return id;
}

void ServiceLink::Cancel(unsigned long id) {
    auto it = std::find_if(posts_.begin(), posts_.end(), [id](const auto& p) { return p->id == id; });
    if (it == posts_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
    curl_easy_cleanup((*it)->easy);
    posts_.erase(it);
}

void ServiceLink::Poll() {
    if (posts_.empty()) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto it = std::find_if(posts_.begin(), posts_.end(), [easy](const auto& p) { return p->easy == easy; });
        if (it == posts_.end()) continue;
        std::unique_ptr<Pending> post = std::move(*it);
        posts_.erase(it);
        LinkAnswer answer;
        if (code == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
            answer.body = std::move(post->body);
        } else {
            answer.error = post->errorBuffer[0] ? post->errorBuffer : curl_easy_strerror(code);
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        // The callback may post again or cancel others: the list is no longer walked here.
        if (post->done) post->done(answer);
    }
}

}  // namespace engine::sdk

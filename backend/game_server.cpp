// Routes and HTTP limits of the game server.
#include "game_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include "web_pages.h"

namespace backend {
namespace {

constexpr size_t kBodyLimit = 64 * 1024;

// A request is served start to end on one worker thread.
thread_local std::chrono::steady_clock::time_point requestStarted;

// Only the body's URL-encoded fields count; the first of repeated names wins. The body is read
// here rather than by the library, whose own form limit (8 KiB) is below the game's uploads.
bool ReadForm(const httplib::Request& req, const httplib::ContentReader& reader, Form* form) {
  std::string body;
  bool fits = true;
  reader([&](const char* data, size_t size) {
    fits = body.size() + size <= kBodyLimit;
    if (fits) body.append(data, size);
    return fits;
  });
  if (!fits) return false;
  const std::string type = req.get_header_value("Content-Type");
  if (!body.empty() && type.rfind("application/x-www-form-urlencoded", 0) != 0) return false;
  httplib::Params params;
  httplib::detail::parse_query_text(body, params);
  for (auto& [key, value] : params) form->emplace(key, value);
  return true;
}

void SendJson(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  if (!reply.text.empty()) return res.set_content(reply.text, "application/json");
  res.set_content(reply.body.dump(-1, ' ', false, Json::error_handler_t::replace),
                  "application/json");
}

void SendHtml(httplib::Response& res, int status, const std::string& html) {
  res.status = status;
  // No scripts, no framing, no referrer: the links carry one-time secrets.
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                 "frame-ancestors 'none'");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Cache-Control", "no-store");
  res.set_content(html, "text/html; charset=utf-8");
}

std::string StatusText(int status) {
  switch (status) {
    case 400: return "The request is malformed";
    case 404: return "There is nothing at this address";
    case 405: return "This address does not take that method";
    case 413: return "The request is too large";
    case 503: return "The server is busy; please try again";
    default: return "Something went wrong on the server";
  }
}

}  // namespace

GameServer::GameServer(const Settings& settings, const EndpointTable& endpoints, Storage& storage,
                       Mailer& mailer)
    : settings_(settings),
      endpoints_(endpoints),
      service_(storage, mailer, settings, endpoints),
      http_(std::make_unique<httplib::Server>()) {
  const int workers = settings.workers > 0 ? settings.workers : 16;
  http_->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
  http_->set_tcp_nodelay(true);
  // The library's default adds SO_REUSEPORT, which lets a second server take the same port
  // without an error (and half of its connections); only SO_REUSEADDR is wanted.
  http_->set_socket_options([this](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket_ = sock;
  });
  // Idle connections are closed soon, so they cannot hold every worker.
  http_->set_keep_alive_timeout(settings.keepAliveSeconds);
  http_->set_keep_alive_max_count(1000);
  http_->set_read_timeout(settings.ioTimeoutSeconds, 0);
  http_->set_write_timeout(settings.ioTimeoutSeconds, 0);
  http_->set_payload_max_length(kBodyLimit);
  Routes();
}

GameServer::~GameServer() = default;

void GameServer::Log(const std::string& method, const std::string& path, int status, double ms) {
  if (!settings_.accessLog) return;
  std::lock_guard lock(logMutex_);
  std::printf("%s %s %d %.1fms\n", method.c_str(), path.c_str(), status, ms);
  std::fflush(stdout);
}

void GameServer::Routes() {
  // The access log has method, path, status and time only: never the query or the body, which
  // carry the tokens and passwords.
  http_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    requestStarted = std::chrono::steady_clock::now();
    // An announced body past the limit is refused before a byte of it is read, and the
    // connection is closed, so a client cannot keep a worker busy by sending it slowly.
    const std::string length = req.get_header_value("Content-Length");
    if (!length.empty() && (length.size() > 12 ||
                            length.find_first_not_of("0123456789") != std::string::npos ||
                            std::stoull(length) > kBodyLimit)) {
      Reply tooLarge;
      tooLarge.status = 413;
      tooLarge.body = {{"status", false}, {"message", StatusText(413)}};
      SendJson(res, tooLarge);
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - requestStarted;
    Log(req.method, req.path, res.status, took.count());
  });
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    Reply reply;
    reply.status = res.status;
    reply.body = {{"status", false}, {"message", StatusText(res.status)}};
    SendJson(res, reply);
  });
  http_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        Reply reply;
        reply.status = 500;
        try {
          std::rethrow_exception(ep);
        } catch (const StorageUnavailable& e) {
          reply.status = 503;
          std::fprintf(stderr, "store: %s\n", e.what());
        } catch (const std::exception& e) {
          std::fprintf(stderr, "error: %s\n", e.what());
        }
        reply.body = {{"status", false}, {"message", StatusText(reply.status)}};
        SendJson(res, reply);
      });

  using Call = Reply (*)(GameService&, const Form&, const std::string&);
  const std::pair<const char*, Call> api[] = {
      {"checkVersion", [](GameService& s, const Form& f, const std::string&) { return s.CheckVersion(f); }},
      {"register", [](GameService& s, const Form& f, const std::string&) { return s.Register(f); }},
      {"login", [](GameService& s, const Form& f, const std::string& a) { return s.Login(f, a); }},
      {"guest", [](GameService& s, const Form& f, const std::string&) { return s.Guest(f); }},
      {"setScore", [](GameService& s, const Form& f, const std::string&) { return s.SetScore(f); }},
      {"levelScores", [](GameService& s, const Form& f, const std::string&) { return s.LevelScores(f); }},
      {"TopScore", [](GameService& s, const Form& f, const std::string&) { return s.TopScore(f); }},
      {"editAccount", [](GameService& s, const Form& f, const std::string&) { return s.EditAccount(f); }},
      {"updatePassword", [](GameService& s, const Form& f, const std::string& a) { return s.UpdatePassword(f, a); }},
  };
  for (const auto& [name, call] : api) {
    const std::string& path = endpoints_.PathOf(name);
    if (path.empty()) continue;
    Call fn = call;
    http_->Post(path, [this, fn](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
      Form form;
      if (!ReadForm(req, reader, &form)) {
        Reply bad;
        bad.status = 400;
        bad.body = {{"status", false}, {"message", "The form must be URL-encoded"}};
        return SendJson(res, bad);
      }
      SendJson(res, fn(service_, form, req.remote_addr));
    });
  }
  // The advertising, analytics and push services beside the game's exchanges.
  services_ = std::make_unique<ServiceEndpoints>(settings_);
  services_->Register(*http_);
  // A cheap answer for health checks and for measuring the HTTP layer on its own.
  http_->Get("/health", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"status\":true}", "application/json");
  });

  http_->Get("/privacy_policy.html", [](const httplib::Request&, httplib::Response& res) {
    SendHtml(res, 200, PrivacyPolicyPage());
  });
  http_->Get("/password/reset", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string token = req.get_param_value("token");
    if (token.empty()) return SendHtml(res, 200, ResetRequestPage(""));
    if (!service_.ResetLinkUsable(token))
      return SendHtml(res, 400, ResetRequestPage("This link has expired or has already been "
                                                 "used. Ask for a new one below."));
    SendHtml(res, 200, ResetFormPage(token, ""));
  });
  http_->Post("/password/reset", [this](const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& reader) {
    Form form;
    ReadForm(req, reader, &form);
    auto outcome = service_.RequestPasswordReset(form["account"], req.remote_addr);
    if (!outcome.ok) return SendHtml(res, 400, ResetRequestPage(outcome.message));
    SendHtml(res, 200, MessagePage("Check your mail", outcome.message, true));
  });
  http_->Post("/password/reset/new", [this](const httplib::Request& req,
                                            httplib::Response& res,
                                            const httplib::ContentReader& reader) {
    Form form;
    ReadForm(req, reader, &form);
    auto outcome = service_.ResetPassword(form["token"], form["password"], form["confirm"]);
    if (!outcome.ok) return SendHtml(res, 400, ResetFormPage(form["token"], outcome.message));
    SendHtml(res, 200, MessagePage("Password changed", outcome.message, true));
  });
  http_->Get("/email/confirm", [this](const httplib::Request& req, httplib::Response& res) {
    auto outcome = service_.ConfirmEmail(req.get_param_value("token"));
    SendHtml(res, outcome.ok ? 200 : 400,
             MessagePage(outcome.ok ? "Address confirmed" : "Link not valid", outcome.message,
                         outcome.ok));
  });
}

int GameServer::Bind() {
  int port = settings_.port;
  if (port == 0) {
    port = http_->bind_to_any_port(settings_.bind);
    if (port < 0) throw std::runtime_error("cannot listen on " + settings_.bind);
  } else if (!http_->bind_to_port(settings_.bind, port)) {
    throw std::runtime_error("cannot listen on " + settings_.bind + ":" + std::to_string(port) +
                             " (is the port in use?)");
  }
  // The library listens with a backlog of 5: a burst of players connecting at once would be
  // dropped by the kernel. Listening again on the bound socket only widens the queue.
  if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
  service_.ListeningOn(port);
  return port;
}

void GameServer::Serve() { http_->listen_after_bind(); }

void GameServer::Stop() { http_->stop(); }

bool GameServer::IsRunning() const { return http_->is_running(); }

}  // namespace backend

// The HTTP side of the game server: routes from the shared endpoint table, the web pages, limits
// on connections and bodies, and the access log.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "game_service.h"
#include "service_endpoints.h"

namespace httplib {
class Server;
}

namespace backend {

class GameServer {
 public:
  GameServer(const Settings& settings, const EndpointTable& endpoints, Storage& storage,
             Mailer& mailer);
  ~GameServer();

  // Binds the address and port of the settings (port 0 picks a free one) and gives the port;
  // throws std::runtime_error with the reason when it cannot.
  int Bind();
  // Serves until Stop; requests in flight are finished before it returns.
  void Serve();
  void Stop();
  // True once Serve accepts connections (a Stop before that would be lost).
  bool IsRunning() const;

  GameService& Service() { return service_; }
  ServiceEndpoints& Services() { return *services_; }

 private:
  void Routes();
  void Log(const std::string& method, const std::string& path, int status, double ms);

  const Settings& settings_;
  const EndpointTable& endpoints_;
  GameService service_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<ServiceEndpoints> services_;
  std::mutex logMutex_;
  int listenSocket_ = -1;
};

}  // namespace backend

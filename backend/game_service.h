// What each exchange of the game does, apart from HTTP: a form in, a status and a JSON object
// out. The HTTP layer (game_server) only adapts requests to these calls.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "mailer.h"
#include "settings.h"
#include "storage.h"

namespace backend {

using Json = nlohmann::ordered_json;
using Form = std::map<std::string, std::string>;

struct Reply {
  int status = 200;
  Json body = Json::object();
  // The answer already written as JSON text, for the busiest exchange; used instead of body.
  std::string text;
};

// The text of a web page's outcome, for the HTML layer to lay out.
struct PageOutcome {
  bool ok = false;
  std::string message;
};

class GameService {
 public:
  GameService(Storage& storage, Mailer& mailer, const Settings& settings,
              const EndpointTable& endpoints);

  Reply CheckVersion(const Form& form);
  Reply Register(const Form& form);
  Reply Login(const Form& form, const std::string& clientAddress);
  Reply Guest(const Form& form);
  Reply SetScore(const Form& form);
  Reply LevelScores(const Form& form);
  Reply TopScore(const Form& form);
  Reply EditAccount(const Form& form);
  Reply UpdatePassword(const Form& form, const std::string& clientAddress);

  // The web pages' actions.
  PageOutcome RequestPasswordReset(const std::string& usernameOrEmail,
                                   const std::string& clientAddress);
  PageOutcome ResetPassword(const std::string& token, const std::string& password,
                            const std::string& confirmation);
  PageOutcome ConfirmEmail(const std::string& token);
  // Whether a reset link can still be used, so that a spent one is told before the form.
  bool ResetLinkUsable(const std::string& token);

  const std::string& PublicUrl() const { return publicUrl_; }
  // The port the server came to listen on, for the links in mails and pages when no public
  // address is set (a port of 0 in the settings is only chosen at bind); before serving.
  void ListeningOn(int port);

 private:
  struct Authenticated {
    std::optional<Account> account;
    Reply refusal;
  };
  Authenticated Authenticate(const Form& form);
  Json Identity(const Account& account, const std::string& token, bool withRun) const;
  std::string IssueToken(const Account& account, const std::string& device);
  void SendConfirmation(const Account& account);
  bool LoginLimited(const std::string& username, const std::string& clientAddress);
  void NoteFailure(const std::string& username, const std::string& clientAddress);

  Storage& storage_;
  Mailer& mailer_;
  const Settings& settings_;
  const EndpointTable& endpoints_;
  std::string publicUrl_;
  std::string dummyHash_;  // verified against when no account matches, so timing tells nothing
};

// The current time in seconds, as the store keeps it.
std::int64_t NowSeconds();

}  // namespace backend

// Outgoing mail: RFC 5322 messages, written to a maildir by default or sent to an SMTP relay.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace backend {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;  // plain text, lines separated by "\n"
};

// The whole message as it goes on the wire: headers, a blank line, the body, CRLF line ends.
std::string FormatMessage(const MailMessage& mail, const std::string& from);

class Mailer {
 public:
  virtual ~Mailer() = default;
  // Throws std::runtime_error when the message could not be handed on.
  virtual void Send(const MailMessage& mail) = 0;
};

// new/ of a maildir under the data folder; files are written in tmp/ and moved, so a mail
// reader never sees half a message.
class MaildirMailer final : public Mailer {
 public:
  MaildirMailer(std::filesystem::path folder, std::string from);
  void Send(const MailMessage& mail) override;

 private:
  std::filesystem::path folder_;
  std::string from_;
  std::mutex mutex_;
  unsigned long counter_ = 0;
};

// An SMTP relay through libcurl, e.g. smtp://relay.example:25 or smtps://...
class SmtpMailer final : public Mailer {
 public:
  SmtpMailer(std::string url, std::string from);
  void Send(const MailMessage& mail) override;

 private:
  std::string url_;
  std::string from_;
};

std::unique_ptr<Mailer> MakeMailer(const std::string& smtpUrl,
                                   const std::filesystem::path& maildir, const std::string& from);

}  // namespace backend

// Outgoing mail: the RFC 5322 text, and delivery to an SMTP relay (a small one of the test's own
// on 127.0.0.1) when the operator names one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "mailer.h"

namespace backend_test {
namespace {

// Answers one SMTP session the way a relay that takes everything does, and keeps what it heard.
class TinyRelay {
 public:
  // The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
  // back. Listening begins before the thread does, so a client may connect as soon as the
  // constructor returns, even if Serve has not reached accept.
  TinyRelay() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The shutdown wakes an accept that no client ever reached; without it the join would wait
  // forever. The listener is closed only after the join, so its descriptor cannot be reused while
  // Serve may still need it.
  ~TinyRelay() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }
  // Everything the client sent, once the session has ended.
  std::string Heard() {
    // Waits for the session to end, and the join also makes it safe to read heard_ without a lock.
    // The finished thread is then replaced by an empty one, because the destructor joins again and
    // joining a thread twice throws.
    thread_.join();
    thread_ = std::thread([] {});
    return heard_;
  }

 private:
  // Serves a single connection and then ends. A failed accept, as when the destructor shuts the
  // listener down, ends it with nothing heard.
  void Serve() {
    int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    // MSG_NOSIGNAL turns a write to a client that has gone into an error result instead of a
    // SIGPIPE that would end the test program.
    auto say = [fd](const char* line) { ::send(fd, line, std::strlen(line), MSG_NOSIGNAL); };
    say("220 relay.test ESMTP\r\n");
    // TCP keeps no message boundaries: one recv may bring half a line or several. Bytes stay here
    // until a whole line or message is complete, while heard_ keeps everything.
    std::string pending;
    bool inData = false;
    char buffer[4096];
    while (true) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      heard_.append(buffer, static_cast<size_t>(n));
      pending.append(buffer, static_cast<size_t>(n));
      size_t end;
      while (!pending.empty()) {
        if (inData) {
          // The message ends at a line holding only a dot, and the five bytes of that mark go with
          // it. From "Hi\r\n.\r\nQUIT\r\n", "QUIT\r\n" is left and is read as a command next.
          if ((end = pending.find("\r\n.\r\n")) == std::string::npos) break;
          pending.erase(0, end + 5);
          inData = false;
          say("250 queued\r\n");
          continue;
        }
        if ((end = pending.find("\r\n")) == std::string::npos) break;
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        // rfind with position 0 is a prefix test, since the greeting carries a host name after the
        // verb. The one-line reply offers no extensions.
        if (line.rfind("EHLO", 0) == 0 || line.rfind("HELO", 0) == 0) {
          say("250 relay.test\r\n");
        } else if (line == "DATA") {
          inData = true;
          say("354 go on\r\n");
        } else if (line == "QUIT") {
          say("221 bye\r\n");
          ::close(fd);
          return;
        } else {
          say("250 ok\r\n");
        }
      }
    }
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string heard_;
};

// The subject carries a line break followed by a header of its own. The break must vanish, leaving
// "ResetBcc: ..." as one harmless-looking subject line rather than a second recipient header.
TEST(Mail, MessagesAreRfc5322AndHeadersCannotBeAdded) {
  backend::MailMessage mail{"robin@wood.org", "Reset\r\nBcc: sheriff@nottingham.gov",
                            "Line one\nLine two\n"};
  const std::string text = backend::FormatMessage(mail, "Featherfall <no-reply@featherfall.test>");
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(text.find("\r\nSubject: ResetBcc: sheriff@nottingham.gov\r\n"), std::string::npos);
  EXPECT_NE(text.find("@featherfall.test>\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\nLine one\r\nLine two\r\n"), std::string::npos);
  // No bare line feeds anywhere.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << i;
    }
}

// The sender is configured with a display name, but the envelope must carry just the address
// between the angle brackets.
TEST(Mail, TheSmtpRelayGetsTheEnvelopeAndTheMessage) {
  TinyRelay relay;
  backend::SmtpMailer mailer("smtp://127.0.0.1:" + std::to_string(relay.port()),
                             "Featherfall <no-reply@featherfall.test>");
  mailer.Send({"robin@wood.org", "Confirm your Featherfall account", "Open the link.\n"});
  const std::string heard = relay.Heard();
  EXPECT_NE(heard.find("MAIL FROM:<no-reply@featherfall.test>"), std::string::npos) << heard;
  EXPECT_NE(heard.find("RCPT TO:<robin@wood.org>"), std::string::npos) << heard;
  EXPECT_NE(heard.find("Subject: Confirm your Featherfall account\r\n"), std::string::npos);
  EXPECT_NE(heard.find("\r\n\r\nOpen the link.\r\n"), std::string::npos);
}

TEST(Mail, AnUnreachableRelayIsAnError) {
  int port = 0;
  {
    // No client connects to this relay, so leaving the block relies on the destructor ending the
    // blocked accept. The port number is kept while its listener is gone, so the connection is
    // refused.
    TinyRelay closed;  // a port that was free a moment ago and is closed now
    port = closed.port();
  }
  backend::SmtpMailer mailer("smtp://127.0.0.1:" + std::to_string(port),
                             "no-reply@featherfall.test");
  EXPECT_THROW(mailer.Send({"robin@wood.org", "Hello", "Hi\n"}), std::runtime_error);
}

}  // namespace
}  // namespace backend_test

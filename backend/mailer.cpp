// Mail as RFC 5322 messages: a maildir for the operator's mail reader, or an SMTP relay.
#include "mailer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace backend {
namespace {

// Header values never carry line breaks, so nothing can add a header of its own.
std::string HeaderValue(const std::string& text) {
  // A subject of "Hi\r\nBcc: x" comes out as "HiBcc: x": the two characters are dropped, not
  // replaced by a space.
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// The bare address inside "Name <address>".
std::string AddressOf(const std::string& from) {
  // For "Game <a@b>", open is 5 and close is 9, so the three characters from 6 on are returned.
  // Without a '<' the second search starts at npos and finds nothing either, and the text comes
  // back whole.
  auto open = from.find('<');
  auto close = from.find('>', open);
  if (open == std::string::npos || close == std::string::npos) return from;
  return from.substr(open + 1, close - open - 1);
}

// The zone is written as a fixed +0000, which holds only because the time is broken down with
// gmtime_r; a local time here would be stamped wrongly.
std::string DateHeader() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char out[64];
  std::strftime(out, sizeof out, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return out;
}

// Gives the right-hand side of the Message-ID, with "localhost" when the sender has no '@'.
std::string Domain(const std::string& from) {
  std::string address = AddressOf(from);
  auto at = address.find('@');
  return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

}  // namespace

std::string FormatMessage(const MailMessage& mail, const std::string& from) {
  // Twelve random bytes make 24 hex digits, and the 25th place holds the closing zero that
  // sodium_bin2hex writes.
  unsigned char id[12];
  randombytes_buf(id, sizeof id);
  char hex[25];
  sodium_bin2hex(hex, sizeof hex, id, sizeof id);
  std::string out;
  out += "Date: " + DateHeader() + "\r\n";
  out += "From: " + HeaderValue(from) + "\r\n";
  out += "To: " + HeaderValue(mail.to) + "\r\n";
  out += "Subject: " + HeaderValue(mail.subject) + "\r\n";
  out += "Message-ID: <" + std::string(hex) + "@" + Domain(from) + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Transfer-Encoding: 8bit\r\n\r\n";
  // Dropping each '\r' and writing "\r\n" for each '\n' gives the same result for "a\nb" and
  // "a\r\nb", so a body that already has CRLF is not doubled. A '\r' on its own disappears.
  for (size_t i = 0; i < mail.body.size(); ++i) {
    if (mail.body[i] == '\n')
      out += "\r\n";
    else if (mail.body[i] != '\r')
      out += mail.body[i];
  }
  // An empty body adds nothing here, since the headers already end in "\r\n\r\n".
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

MaildirMailer::MaildirMailer(std::filesystem::path folder, std::string from)
    : folder_(std::move(folder)), from_(std::move(from)) {
  for (const char* sub : {"tmp", "new", "cur"}) std::filesystem::create_directories(folder_ / sub);
}

void MaildirMailer::Send(const MailMessage& mail) {
  std::string name;
  {
    // The lock covers only the making of the name, where counter_ is shared; formatting and disk
    // writes run outside it, so several mails can be written at once.
    std::lock_guard lock(mutex_);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    char host[256] = "localhost";
    gethostname(host, sizeof host - 1);
    // The second, the microsecond within it, the process id and the counter make a name such as
    // 1700000000.M123456P42Q1.host. Two mails in the same microsecond still differ by their Q
    // number.
    name = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count()) + ".M" +
           std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count() %
                          1000000) +
           "P" + std::to_string(getpid()) + "Q" + std::to_string(++counter_) + "." + host;
  }
  const std::string text = FormatMessage(mail, from_);
  const auto tmp = folder_ / "tmp" / name;
  // The links in a mail are secrets: only the operator's account may read them.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write mail in " + folder_.string());
  size_t done = 0;
  // write may take only part of the text, so the loop goes on from what was accepted.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      throw std::runtime_error("cannot write mail in " + folder_.string());
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write mail in " + folder_.string());
  }
  // The move comes after fsync, so the text has been flushed to disk before the name appears in
  // new/.
  std::filesystem::rename(tmp, folder_ / "new" / name);
}

SmtpMailer::SmtpMailer(std::string url, std::string from)
    : url_(std::move(url)), from_(std::move(from)) {}

namespace {
// Read position in a message that the sender keeps alive; text is borrowed, not owned.
struct Upload {
  const std::string* text;
  size_t at = 0;
};
// libcurl calls this repeatedly until it returns 0, which marks the end of the message. With 20000
// bytes of text and a buffer of 16384, the calls return 16384, 3616 and then 0.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  size_t n = std::min(size * count, up->text->size() - up->at);
  std::memcpy(buffer, up->text->data() + up->at, n);
  up->at += n;
  return n;
}
}  // namespace

void SmtpMailer::Send(const MailMessage& mail) {
  const std::string text = FormatMessage(mail, from_);
  CURL* curl = curl_easy_init();
  if (!curl) throw std::runtime_error("cannot start the SMTP client");
  // libcurl keeps only pointers to this and to the recipient list, so both must last until
  // curl_easy_perform returns.
  Upload up{&text};
  const std::string sender = "<" + AddressOf(from_) + ">";
  const std::string rcpt = "<" + HeaderValue(mail.to) + ">";
  curl_slist* recipients = curl_slist_append(nullptr, rcpt.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &up);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  // Keeps libcurl from using signals for its timeouts, which would not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  CURLcode rc = curl_easy_perform(curl);
  // Both are released before rc is looked at, so the throw below leaks neither.
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK)
    throw std::runtime_error(std::string("the SMTP relay refused the mail: ") +
                             curl_easy_strerror(rc));
}

std::unique_ptr<Mailer> MakeMailer(const std::string& smtpUrl,
                                   const std::filesystem::path& maildir,
                                   const std::string& from) {
  // A relay address wins over the maildir, whose folders are then not created, as that happens in
  // MaildirMailer's constructor.
  if (!smtpUrl.empty()) return std::make_unique<SmtpMailer>(smtpUrl, from);
  return std::make_unique<MaildirMailer>(maildir, from);
}

}  // namespace backend

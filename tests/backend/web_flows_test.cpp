// The web pages, and the confirmation and password-reset flows followed from the maildir.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/server_fixture.h"
#include "web_pages.h"

namespace backend_test {
namespace {

// The device is the same in every call, so repeated logins in a test come from one device.
Fields LoginForm(const std::string& username, const std::string& password) {
  return {{"username", username}, {"password", password}, {"deviceUniqueIdentifier", "phone"}};
}

// The port belongs to the running server, so links in mails can be matched only with a prefix
// built at run time.
std::string Site(const RunningServer& server) {
  return "http://127.0.0.1:" + std::to_string(server.port());
}

// The value of the hidden token field of the new-password form.
std::string HiddenToken(const std::string& html) {
  // Returns the text between the marker and the next quote, or an empty string when the page has
  // no such field. Tests use the empty result to show that no form was offered. The marker must
  // match the page's attribute order and spacing exactly.
  const std::string marker = "name=\"token\" value=\"";
  auto at = html.find(marker);
  if (at == std::string::npos) return "";
  at += marker.size();
  return html.substr(at, html.find('"', at) - at);
}

// Follows one address from registration to login: the link is read from the stored mail, opened
// like a browser would, and then tried again. Login is attempted before and after, so the
// confirmation is proved by its effect and not only by the page.
TEST(ConfirmationMail, IsAnRfc5322MessageWhoseOneTimeLinkConfirmsTheAddress) {
  RunningServer server;
  ASSERT_EQ(server.Post("register", {{"username", "Robin"},
                                     {"email", "robin@wood.org"},
                                     {"mobile", "09121234567"},
                                     {"password", "secret-pass"}})
                .json["status"],
            true);
  const std::string mail = server.LastMailTo("robin@wood.org");
  ASSERT_FALSE(mail.empty());
  // Each header must start a line. The line break put in front of the mail lets the very first
  // header match the same way.
  for (const char* header : {"Date: ", "From: ", "Subject: ", "Message-ID: <", "MIME-Version: 1.0"})
    EXPECT_NE(("\r\n" + mail).find(std::string("\r\n") + header), std::string::npos) << header;
  // An empty line has to separate the headers from the body.
  EXPECT_NE(mail.find("\r\n\r\n"), std::string::npos);
  const std::string link = LinkIn(mail, Site(server) + "/email/confirm?token=");
  ASSERT_FALSE(link.empty()) << mail;

  // The password is right, so only the unconfirmed address can be the reason for the refusal.
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "secret-pass")).json["status"], false);
  Answer page = server.Get(PathOf(link));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.contentType.find("text/html"), std::string::npos);
  EXPECT_NE(page.body.find("confirmed"), std::string::npos);
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "secret-pass")).status, 200);

  // The link works once; a made-up one never.
  EXPECT_EQ(server.Get(PathOf(link)).status, 400);
  // Has the same length as the token checked in the reset test below, so a length check alone
  // would not refuse it.
  EXPECT_EQ(server.Get("/email/confirm?token=" + std::string(64, 'a')).status, 400);
  EXPECT_EQ(server.Get("/email/confirm").status, 400);
}

// Walks through the whole reset: request, mail, form, two refused attempts, the change, and a
// second use. The order matters, since the refused attempts must leave the token usable for the
// one that succeeds.
TEST(PasswordReset, TheMailedLinkSetsANewPasswordOnceAndEndsEveryToken) {
  RunningServer server;
  // The uuid and token from this first login are kept, to show later that the reset ended them.
  auto player = server.RegisterConfirmed("Robin", "robin@wood.org");

  Answer ask = server.Get("/password/reset");
  ASSERT_EQ(ask.status, 200);
  EXPECT_NE(ask.body.find("<form method=\"post\" action=\"/password/reset\">"), std::string::npos);
  EXPECT_EQ(ask.body.find("<script"), std::string::npos);

  // %40 is the form encoding of @, so the account is named by its address here; other tests name
  // it by username.
  Answer sent = server.PostRaw("/password/reset", "account=robin%40wood.org",
                               "application/x-www-form-urlencoded");
  ASSERT_EQ(sent.status, 200) << sent.body;
  const std::string mail = server.LastMailTo("robin@wood.org");
  const std::string link = LinkIn(mail, Site(server) + "/password/reset?token=");
  ASSERT_FALSE(link.empty()) << mail;
  EXPECT_NE(mail.find("one hour"), std::string::npos);

  Answer form = server.Get(PathOf(link));
  ASSERT_EQ(form.status, 200);
  // The later posts use the token from the form and not the one in the link, as a browser would.
  const std::string token = HiddenToken(form.body);
  ASSERT_EQ(token.size(), 64u);

  // A mismatch or a short password is refused on the form again, with the token kept.
  Answer mismatch = server.PostRaw("/password/reset/new",
                                   "token=" + token + "&password=arrows1&confirm=arrows2",
                                   "application/x-www-form-urlencoded");
  EXPECT_EQ(mismatch.status, 400);
  // The page shown again must carry the same token, or the player would need a new mail after a
  // typing mistake.
  EXPECT_EQ(HiddenToken(mismatch.body), token);
  // Both fields agree, so only the length of three can be at fault; the seven characters of
  // "arrows1" are accepted below.
  EXPECT_EQ(server.PostRaw("/password/reset/new", "token=" + token + "&password=abc&confirm=abc",
                           "application/x-www-form-urlencoded")
                .status,
            400);

  Answer done = server.PostRaw("/password/reset/new",
                               "token=" + token + "&password=arrows1&confirm=arrows1",
                               "application/x-www-form-urlencoded");
  ASSERT_EQ(done.status, 200) << done.body;
  // The old password must stop working and the new one must work. The token issued before the
  // reset is refused too, so a device signed in earlier has to log in again.
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "secret-pass")).status, 401);
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "arrows1")).status, 200);
  EXPECT_EQ(server.Post("levelScores", {{"uuid", player.uuid}, {"api_token", player.token}})
                .status,
            401);

  // Used once, the link is spent.
  EXPECT_EQ(server.PostRaw("/password/reset/new",
                           "token=" + token + "&password=again12&confirm=again12",
                           "application/x-www-form-urlencoded")
                .status,
            400);
  // The refused second use must not have changed the password either: "arrows1" still logs in.
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "arrows1")).status, 200);
  Answer spent = server.Get(PathOf(link));
  EXPECT_EQ(spent.status, 400);
  // A spent link shows no form, so there is no token field to find.
  EXPECT_EQ(HiddenToken(spent.body), "");
}

// Whether an account exists must not show in the answer: status and body are equal, and only the
// mailbox tells the two cases apart.
TEST(PasswordReset, UnknownAccountsGetTheSameAnswerAndNoMail) {
  RunningServer server;
  server.RegisterConfirmed("Robin", "robin@wood.org");
  // Registration has already sent mail, so the tests count from here instead of from zero.
  const size_t mails = server.Mails().size();
  Answer known = server.PostRaw("/password/reset", "account=Robin",
                                "application/x-www-form-urlencoded");
  Answer unknown = server.PostRaw("/password/reset", "account=Nobody",
                                  "application/x-www-form-urlencoded");
  EXPECT_EQ(known.status, 200);
  EXPECT_EQ(unknown.status, 200);
  EXPECT_EQ(known.body, unknown.body);
  // Exactly one more: the known account got its mail, the unknown name caused none.
  EXPECT_EQ(server.Mails().size(), mails + 1);
  EXPECT_EQ(server.PostRaw("/password/reset", "account=", "application/x-www-form-urlencoded")
                .status,
            400);
}

// Two limits work together, set low to be reached quickly. With 2 per user and 4 per address,
// requests one and two send mail, three and four are answered with 200 but send none, and the
// fifth gets 400. The page thus does not reveal that the mail limit was reached.
TEST(PasswordReset, RequestsPerAddressAndMailsPerAccountAreLimited) {
  RunningServer server([](backend::Settings& s) {
    s.loginFailuresPerUser = 2;
    s.loginFailuresPerAddress = 4;
  });
  server.RegisterConfirmed("Robin", "robin@wood.org");
  const size_t mails = server.Mails().size();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(server.PostRaw("/password/reset", "account=Robin",
                             "application/x-www-form-urlencoded")
                  .status,
              200);
  // Only two mails reach the mailbox; the fifth request from the address is refused.
  EXPECT_EQ(server.Mails().size(), mails + 2);
  EXPECT_EQ(server.PostRaw("/password/reset", "account=Robin",
                           "application/x-www-form-urlencoded")
                .status,
            400);
}

TEST(WebPages, PrivacyPolicyAndTextsAreEscapedHtml) {
  RunningServer server;
  Answer policy = server.Get("/privacy_policy.html");
  ASSERT_EQ(policy.status, 200);
  EXPECT_NE(policy.contentType.find("text/html"), std::string::npos);
  EXPECT_NE(policy.body.find("<h1>Privacy policy</h1>"), std::string::npos);
  // A link that was never sent is told apart before any form, and is not echoed.
  Answer form = server.Get("/password/reset?token=%22%3E%3Cscript%3E");
  EXPECT_EQ(form.status, 400);
  EXPECT_NE(form.body.find("expired"), std::string::npos);
  EXPECT_EQ(form.body.find("<script"), std::string::npos);
  // Covers all five characters that matter in HTML text and attributes. The ampersand must not be
  // escaped after the others, or "&lt;" would turn into "&amp;lt;".
  EXPECT_EQ(backend::EscapeHtml("\"><script>'&"), "&quot;&gt;&lt;script&gt;&#39;&amp;");
}

TEST(AccessLog, HasMethodPathStatusAndTimeButNoSecret) {
  RunningServer server([](backend::Settings& s) { s.accessLog = true; });
  // Capturing starts before the first request, so that the lines for registration and login are
  // included.
  testing::internal::CaptureStdout();
  auto player = server.RegisterConfirmed("Robin", "robin@wood.org", "secret-pass");
  server.PostRaw("/password/reset", "account=Robin", "application/x-www-form-urlencoded");
  const std::string resetLink =
      LinkIn(server.LastMailTo("robin@wood.org"), Site(server) + "/password/reset?token=");
  server.Get(PathOf(resetLink));
  server.Post("levelScores", {{"uuid", player.uuid}, {"api_token", player.token}});
  // A request's line is written just after its answer; the last one is let through.
  server.Get("/health");
  // The server writes its log on its own threads, so a short wait lets the last lines arrive
  // before the capture ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::string log = testing::internal::GetCapturedStdout();

  EXPECT_NE(log.find("POST /api/register 200 "), std::string::npos) << log;
  EXPECT_NE(log.find("POST /api/login 200 "), std::string::npos) << log;
  // The status follows the path directly, so the query with the token has been left out of the
  // line.
  EXPECT_NE(log.find("GET /password/reset 200 "), std::string::npos) << log;
  EXPECT_NE(log.find("POST /api/levelScores 200 "), std::string::npos) << log;
  // Everything after the first equals sign of the link is the token. The list also holds the
  // password, the login token, the uuid and the address, each of which was sent to the server
  // during this test.
  const std::string secrets[] = {"secret-pass", player.token, player.uuid,
                                 resetLink.substr(resetLink.find('=') + 1), "robin@wood.org"};
  for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos);
}

}  // namespace
}  // namespace backend_test

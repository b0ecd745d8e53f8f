// HTML of the web pages: small, readable on a phone, no scripts.
#include "web_pages.h"

namespace backend {

// Builds complete pages as strings: each page function assembles its body and hands it to Page,
// which wraps it in the shared head, style sheet and brand line. Page escapes the title but
// inserts the body as it stands, so callers must pass their variable text through EscapeHtml or
// Notice first. The functions keep no state, and the two reset forms post to different paths, one
// asking for a link and one setting the new password.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Each input character is looked at once and the output is not scanned again, so the
    // ampersands added here are not escaped twice; typed text such as &lt; becomes &amp;lt; and
    // displays as typed.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Both quote characters are replaced so that the result also fits inside a quoted attribute,
      // as the token in ResetFormPage needs.
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" + EscapeHtml(title) + " - Featherfall</title><style>"
         "body{margin:0;padding:0 1rem;font:16px/1.5 system-ui,sans-serif;background:#e8f1f8;"
         "color:#1d2b36}"
         "main{box-sizing:border-box;max-width:26rem;margin:3rem auto;padding:2rem;background:#fff;border-radius:12px;"
         "box-shadow:0 2px 12px rgba(0,0,0,.12)}"
         "h1{margin:0 0 1rem;font-size:1.5rem;color:#2a5d84}"
         "label{display:block;margin:1rem 0 .25rem;font-weight:600}"
         "input{box-sizing:border-box;width:100%;padding:.6rem;font-size:1rem;border:1px solid #9fb3c4;"
         "border-radius:6px}"
         "button{margin-top:1.5rem;width:100%;padding:.7rem;font-size:1rem;font-weight:600;color:#fff;"
         "background:#2a7d4f;border:0;border-radius:6px}"
         ".notice{padding:.75rem;border-radius:6px;background:#fdecea;color:#8a1f11}"
         ".ok{background:#e6f4ea;color:#1e5631}"
         ".brand{font-size:.85rem;letter-spacing:.1em;text-transform:uppercase;color:#6b8599}"
         "</style></head><body><main><div class=\"brand\">Featherfall</div>" +
         body + "</main></body></html>\n";
}

namespace {
// Empty text gives no paragraph at all, so pages can pass their notice unconditionally. With ok
// set the class is notice ok, and the .ok colours win because that rule stands later in the style
// sheet.
std::string Notice(const std::string& text, bool ok) {
  if (text.empty()) return "";
  return std::string("<p class=\"notice") + (ok ? " ok" : "") + "\">" + EscapeHtml(text) + "</p>";
}
}  // namespace

std::string ResetRequestPage(const std::string& notice) {
  return Page("Reset your password",
              "<h1>Reset your password</h1>" + Notice(notice, false) +
                  "<p>Enter the user name or e-mail address of your account. We will send a "
                  "link to its e-mail address to choose a new password.</p>"
                  "<form method=\"post\" action=\"/password/reset\">"
                  "<label for=\"account\">User name or e-mail</label>"
                  "<input id=\"account\" name=\"account\" maxlength=\"50\" required "
                  "autocomplete=\"username\">"
                  "<button type=\"submit\">Send me a link</button></form>");
}

// The token travels from the page to the post in a hidden field, alongside the new password. The
// length limits of 6 and 50 are applied by the browser.
std::string ResetFormPage(const std::string& token, const std::string& notice) {
  return Page("Choose a new password",
              "<h1>Choose a new password</h1>" + Notice(notice, false) +
                  "<form method=\"post\" action=\"/password/reset/new\">"
                  "<input type=\"hidden\" name=\"token\" value=\"" + EscapeHtml(token) + "\">"
                  "<label for=\"password\">New password</label>"
                  "<input id=\"password\" name=\"password\" type=\"password\" minlength=\"6\" "
                  "maxlength=\"50\" required autocomplete=\"new-password\">"
                  "<label for=\"confirm\">Repeat the new password</label>"
                  "<input id=\"confirm\" name=\"confirm\" type=\"password\" minlength=\"6\" "
                  "maxlength=\"50\" required autocomplete=\"new-password\">"
                  "<button type=\"submit\">Change my password</button></form>");
}

// Takes plain text for both strings. The title is escaped here for the heading and separately by
// Page for the title element, so escaping it beforehand would show entities to the reader.
std::string MessagePage(const std::string& title, const std::string& message, bool ok) {
  return Page(title, "<h1>" + EscapeHtml(title) + "</h1>" + Notice(message, ok));
}

// Fixed text with no variable parts, so nothing here needs escaping.
std::string PrivacyPolicyPage() {
  return Page(
      "Privacy policy",
      "<h1>Privacy policy</h1>"
      "<p>Featherfall keeps your progress on your device. When you sign in, register or play as "
      "a guest, the game server stores:</p><ul>"
      "<li>your user name, e-mail address and mobile number, as you give them;</li>"
      "<li>your password, only as a one-way hash;</li>"
      "<li>your level scores, coins, weapons and total score, so that you can play on another "
      "device and appear on the leaderboard;</li>"
      "<li>an identifier of your device for guest play and for the sign-in of each device.</li>"
      "</ul><p>Your user name and total score are shown on the leaderboard. We send you mail "
      "only to confirm your address or to reset your password. Nothing is sold or shared.</p>"
      "<p>To have your account and its data removed, write to the operator of this server from "
      "the address of the account.</p>");
}

}  // namespace backend

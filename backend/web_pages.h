// The game's web pages: plain HTML forms that work without scripts.
#pragma once

#include <string>

namespace backend {

std::string EscapeHtml(const std::string& text);

// A whole page with the site's small style sheet; body is HTML already escaped by the caller.
std::string Page(const std::string& title, const std::string& body);

std::string ResetRequestPage(const std::string& notice);
std::string ResetFormPage(const std::string& token, const std::string& notice);
std::string MessagePage(const std::string& title, const std::string& message, bool ok);
std::string PrivacyPolicyPage();

}  // namespace backend

// The account field rules, the same ones the game's forms apply, so that the server never refuses
// what the game lets through and never stores what it would not.
#pragma once

#include <string>
#include <string_view>

namespace backend {

// Length in 16-bit text units, as the game's forms count it; -1 when the text is not UTF-8.
int Utf16Length(std::string_view utf8);

// Each gives the refusal text for the field, or "" when the value is acceptable.
std::string CheckUsername(std::string_view text);
std::string CheckEmail(std::string_view text);
std::string CheckMobile(std::string_view text);
// Any password the game's forms accept: 6 to 50 text units.
std::string CheckPassword(std::string_view text);

std::string LowerAscii(std::string_view text);

}  // namespace backend

// Account field rules: lengths in 16-bit units and the game's own patterns, with Unicode word
// characters and letters (PCRE2 in UTF mode with Unicode properties).
#include "field_rules.h"

// Checks account fields and answers with a refusal text, or an empty string for an acceptable
// value. The field checks first pass through LengthRule, which turns away invalid UTF-8 and empty
// text, so the patterns run on well-formed text. Utf16Length does the decoding and counting for
// it. The code unit width has to be defined before pcre2.h is included, because the header picks
// its 8-bit function names by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace backend {
namespace {

class Pattern {
 public:
  // UTF mode makes a character class see whole code points, and UCP lets \w cover letters and
  // digits beyond ASCII. A pattern that does not compile throws on first use.
  explicit Pattern(const char* source) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED,
                          PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    if (!code_) throw std::logic_error("bad field pattern");
  }
  ~Pattern() { pcre2_code_free(code_); }
  // A search anywhere in the text; the patterns' anchors make most of them whole-text rules.
  bool Matches(std::string_view text) const {
    // The match data belongs to this call, so threads can share one compiled pattern. Errors are
    // negative like "no match", so both count as a refusal.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_, nullptr);
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                         data, nullptr);
    pcre2_match_data_free(data);
    return rc >= 0;
  }

 private:
  pcre2_code* code_ = nullptr;
};

const Pattern& UsernamePattern() {
  static const Pattern p("^[a-zA-Z0-9$@$!%*?&#^-_. +]+$");
  return p;
}
const Pattern& LetterPattern() {
  static const Pattern p("\\p{L}");
  return p;
}
const Pattern& EmailPattern() {
  static const Pattern p(
      "^(([\\w-]+\\.)+[\\w-]+|([a-zA-Z]{1}|[\\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])"
      "\\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\\.([0-1]?"
      "[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\\w-]+\\.)+[a-zA-Z]{2,4})$");
  return p;
}

// Bounds are inclusive and in UTF-16 units, not bytes. CheckPassword recognises the range refusal
// by its first words, so the two texts must change together.
std::string LengthRule(std::string_view text, int min, int max) {
  int length = Utf16Length(text);
  if (length < 0) return "The text is not valid UTF-8";
  if (length == 0) return "This Field is required";
  if (length < min || length > max)
    return "Input Feild has to be at least " + std::to_string(min) + " characters";
  return "";
}

}  // namespace

int Utf16Length(std::string_view s) {
  int units = 0;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; 0 marks a stray continuation or impossible lead
    // byte.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return -1;
    std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
    for (size_t k = 1; k < n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) return -1;
      cp = (cp << 6) | (d & 0x3f);
    }
    static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past Unicode's end. C0 80 decodes to 0, below
    // the 0x80 a two-byte form must reach, so it gives -1.
    if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
    // Code points from 0x10000 take a surrogate pair: F0 9F 98 80 is U+1F600 and counts as 2.
    units += cp >= 0x10000 ? 2 : 1;
    i += n;
  }
  return units;
}

std::string CheckUsername(std::string_view text) {
  std::string why = LengthRule(text, 3, 50);
  if (!why.empty()) return why;
  // One pattern asks for a letter somewhere, the other limits the characters allowed, so "1234"
  // fails on the first.
  if (!LetterPattern().Matches(text) || !UsernamePattern().Matches(text))
    return "only English Letters (At Least 1 character)";
  return "";
}

std::string CheckEmail(std::string_view text) {
  std::string why = LengthRule(text, 1, 50);
  if (!why.empty()) return why;
  return EmailPattern().Matches(text) ? "" : "email is not valid";
}

std::string CheckMobile(std::string_view text) { return LengthRule(text, 11, 50); }

std::string CheckPassword(std::string_view text) {
  std::string why = LengthRule(text, 6, 50);
  if (why.rfind("Input Feild", 0) == 0) return "The password has to be 6 to 50 characters";
  return why;
}

// Bytes of multi-byte UTF-8 characters lie outside A to Z and stay as they are.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace backend

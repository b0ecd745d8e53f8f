// Regular expressions on PCRE2, compiled for UTF-8 texts with Unicode properties: "\w" and
// "\d" take letters and digits of any script, and "\p{L}" is a letter of any script. A match
// is searched for anywhere in the text unless the pattern anchors itself; "$" is the very end
// of the text, so an anchored pattern judges the whole text, a final line break included.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Regex {
public:
    // Compiles at once; a pattern PCRE2 refuses gives a regex that matches nothing, with the
    // compiler's reason in error().
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Whether some part of the text matches. Text that is not valid UTF-8 never matches.
    bool IsMatch(std::string_view text) const;
    bool ok() const { return code_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& pattern() const { return pattern_; }

private:
    struct Code;
    std::string pattern_;
    std::string error_;
    std::unique_ptr<Code> code_;
};

// The length of a UTF-8 text in UTF-16 code units: one per character, two for a character
// beyond the Basic Multilingual Plane. A byte that starts no valid character counts as one.
int Utf16Length(std::string_view text);

}  // namespace engine

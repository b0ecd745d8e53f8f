// PCRE2 behind the regex facade.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/data/regex.h"

#include <pcre2.h>

namespace engine {

// Compiles a pattern once and reuses the result, together with one match block, for each search.
// When compilation fails, the constructor leaves code_ empty and IsMatch answers false. IsMatch is
// const yet writes to that match block, so two threads must not search with the same Regex at
// once.
struct Regex::Code {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;
    ~Code() {
        pcre2_match_data_free(match);
        pcre2_code_free(code);
    }
};

Regex::Regex(std::string_view pattern) : pattern_(pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // Without PCRE2_DOLLAR_ENDONLY, "$" would also match before a final line break, and "^a$"
    // would accept "a\n".
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &errorCode, &errorOffset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof(message));
        error_ = std::string(reinterpret_cast<const char*>(message)) + " at offset " + std::to_string(errorOffset);
        return;
    }
    code_ = std::make_unique<Code>();
    code_->code = code;
    code_->match = pcre2_match_data_create_from_pattern(code, nullptr);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::IsMatch(std::string_view text) const {
    if (!code_) return false;
    // An empty view may have no storage; PCRE2 wants a valid pointer even for length 0.
    const char* subject = text.empty() ? "" : text.data();
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject), text.size(), 0, 0,
                               code_->match, nullptr);
    // No match and errors such as invalid UTF-8 both give a negative rc.
    return rc >= 0;
}

int Utf16Length(std::string_view text) {
    int units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so 2 bytes. A stray
        // continuation byte such as 0x82 gives 0.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            // Advancing a single byte lets the next one be judged afresh: a cut-off E2 82 counts
            // as 2.
            ++units;
            ++i;
            continue;
        }
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

}  // namespace engine

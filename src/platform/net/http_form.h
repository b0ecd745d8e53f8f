// A URL-encoded form: named fields kept in the order they were added, encoded as
// application/x-www-form-urlencoded.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class HttpForm {
public:
    void AddField(std::string name, std::string value);
    // Integers travel as their decimal text.
    void AddField(std::string name, long long value);

    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // The value of the first field of that name, or nullptr.
    const std::string* Find(std::string_view name) const;

    // "name=value&name=value", every byte outside the unreserved set percent-encoded.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Percent-encodes every byte except letters, digits and "-._~".
std::string FormEscape(std::string_view text);

}  // namespace engine

// Excerpts of values for messages: a bad value from a file or the store is quoted by its
// beginning only, so that a huge value cannot flood the log or the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr std::size_t kExcerptCharacters = 80;

// The first `characters` characters of the text (UTF-8 sequences are never cut), followed by
// "..." when something was left out.
std::string Excerpt(std::string_view text, std::size_t characters = kExcerptCharacters);

}  // namespace engine

// Passwords, tokens and one-time links: argon2id hashes, random secrets stored only as hashes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// The argon2id cost; the defaults are libsodium's interactive limits.
struct HashCost {
  unsigned long long opsLimit = 2;
  size_t memLimit = 64u << 20;
};

std::string HashPassword(std::string_view password, const HashCost& cost);
bool VerifyPassword(std::string_view password, const std::string& hash);

// 32 random bytes as 64 lower-case hex digits: an API token or a mail link's secret.
std::string NewSecret();
// The stored form of a secret: its BLAKE2b hash in hex. The secret itself is never stored.
std::string SecretHash(std::string_view secret);
// True when the secret's hash equals one of the stored hashes, compared in constant time.
bool MatchesAny(std::string_view secret, const std::vector<std::string>& hashes);

// A random version 4 UUID.
std::string NewUuid();

}  // namespace backend

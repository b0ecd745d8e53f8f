// Password hashing and secrets on libsodium.
#include "credentials.h"

#include <sodium.h>

#include <stdexcept>

namespace backend {
namespace {

// Hashes passwords with a slow, salted hash and random secrets with a fast one, and writes
// secrets, digests and UUIDs as lowercase hex. Each public function starts libsodium before using
// it, and MatchesAny compares digests made by SecretHash.
std::string Hex(const unsigned char* bytes, size_t n) {
  std::string out(n * 2, '\0');
  // sodium_bin2hex also writes a terminating null, which falls on the string's own: 32 bytes give
  // 64 characters and that null.
  sodium_bin2hex(out.data(), out.size() + 1, bytes, n);
  return out;
}

void EnsureSodium() {
  // The static runs sodium_init once, even with several threads; a negative result makes every
  // call throw.
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

std::string HashPassword(std::string_view password, const HashCost& cost) {
  EnsureSodium();
  char out[crypto_pwhash_STRBYTES];
  // The output text includes the salt and cost, so VerifyPassword needs nothing else.
  if (crypto_pwhash_str(out, password.data(), password.size(), cost.opsLimit, cost.memLimit) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return out;
}

bool VerifyPassword(std::string_view password, const std::string& hash) {
  EnsureSodium();
  if (hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewSecret() {
  EnsureSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string SecretHash(std::string_view secret) {
  EnsureSodium();
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size(), nullptr, 0);
  return Hex(digest, sizeof digest);
}

bool MatchesAny(std::string_view secret, const std::vector<std::string>& hashes) {
  const std::string mine = SecretHash(secret);
  // The loop goes on after a match, so its length does not show which entry matched. sodium_memcmp
  // needs equal lengths, hence the size test first.
  bool found = false;
  for (const std::string& h : hashes)
    if (h.size() == mine.size() && sodium_memcmp(h.data(), mine.data(), mine.size()) == 0)
      found = true;
  return found;
}

std::string NewUuid() {
  EnsureSodium();
  unsigned char b[16];
  randombytes_buf(b, sizeof b);
  // Sets the version to 4 and, below, the variant bits to 10: 0xab becomes 0x4b, and 0xff becomes
  // 0xbf.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  std::string hex = Hex(b, sizeof b);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

}  // namespace backend

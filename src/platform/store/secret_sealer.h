// Sealing of secrets (the account's API token) before they reach the store: XSalsa20-Poly1305
// (libsodium's secretbox) with a fresh random nonce per seal, under a 32-byte key kept in an
// owner-only file beside the store. The store file never holds a secret in the clear.
//
// Sealed form: "sealed1:" followed by base64 of nonce and box.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SecretSealer {
public:
    static constexpr std::string_view kPrefix = "sealed1:";

    explicit SecretSealer(std::filesystem::path keyFile);
    ~SecretSealer();
    SecretSealer(const SecretSealer&) = delete;
    SecretSealer& operator=(const SecretSealer&) = delete;

    // Checks the key file when the store opens: rights wider than owner-only are narrowed, and
    // a key file that exists but cannot be used gives false with the reason. A missing key file
    // is fine (it is made on first use).
    bool CheckKeyFile(std::string* error);

    // Creates the key file (0600) on first use. A key file that cannot be used is set aside
    // and replaced; secrets sealed under it can then no longer be opened.
    std::optional<std::string> Seal(std::string_view plain, std::string* error);
    // nullopt with the reason when the text is not sealed, the key is missing, or the box was
    // sealed under another key or altered.
    std::optional<std::string> Open(std::string_view sealed, std::string* error);

    const std::filesystem::path& keyFile() const { return keyFile_; }

private:
    enum class KeyLoad { Loaded, Missing, Unusable };
    KeyLoad LoadKey(std::string* error);
    bool CreateKey(std::string* error);

    std::filesystem::path keyFile_;
    // Held in guarded memory (sodium_malloc) once loaded; the key is no stored value.
    unsigned char* key_ = nullptr;
};

}  // namespace engine

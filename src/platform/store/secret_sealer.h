// Sealing of secrets (the account's API token) before they reach the store: XSalsa20-Poly1305
// (libsodium's secretbox) with a fresh random nonce per seal, under a 32-byte key kept in an
// owner-only file beside the store. The store file never holds a secret in the clear.
//
// The key file is made when the store opens, on a background thread of its own, and flushed
// to the disk (file and folder) before it is put under its name: a key is durable before any
// secret is sealed under it, so no power loss can keep a sealed token whose key it lost, and
// the frame's thread never waits for a flush. The first seal or open takes the key once that
// thread is done (at once in play: a sign-in needs a server exchange first).
//
// Sealed form: "sealed1:" followed by base64 of nonce and box.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class SecretSealer {
public:
    static constexpr std::string_view kPrefix = "sealed1:";

    explicit SecretSealer(std::filesystem::path keyFile);
    ~SecretSealer();
    SecretSealer(const SecretSealer&) = delete;
    SecretSealer& operator=(const SecretSealer&) = delete;

    // Checks the key file when the store opens: rights wider than owner-only are narrowed, and
    // a key file that exists but cannot be used gives false with the reason. A missing or
    // unusable key file is replaced in the background (the unusable one set aside): secrets
    // sealed under it can then no longer be opened.
    bool CheckKeyFile(std::string* error);

    // Seals under the key file's key, made at open (or, should that have failed, made again
    // now on the background thread and waited for).
    std::optional<std::string> Seal(std::string_view plain, std::string* error);
    // nullopt with the reason when the text is not sealed, the key is missing, or the box was
    // sealed under another key or altered.
    std::optional<std::string> Open(std::string_view sealed, std::string* error);

    const std::filesystem::path& keyFile() const { return keyFile_; }

private:
    enum class KeyLoad { Loaded, Missing, Unusable };
    KeyLoad LoadKey(std::string* error);
    KeyLoad ReadKeyFile(std::string* error);
    // Starts the thread that makes a durable key file in place of a missing or unusable one.
    void MakeKeyInBackground();
    // Waits for that thread, if any; the reason it failed, if it did.
    std::optional<std::string> AwaitKeyMaking();
    static std::optional<std::string> MakeDurableKey(const std::filesystem::path& keyFile);

    std::filesystem::path keyFile_;
    std::thread keyMaker_;
    // Set by the key-making thread before it ends; read after it is joined.
    std::optional<std::string> keyMakingError_;
    // Held in guarded memory (sodium_malloc) once loaded; the key is no stored value.
    unsigned char* key_ = nullptr;
};

}  // namespace engine

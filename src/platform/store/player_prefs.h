// PlayerPrefs: the game's static door to the persistent store that the running game has
// attached. Every call reads or writes the store file at once; nothing is cached here.
//
// Absent entries read as "" (text) or 0 (int). With no store attached, reads give ""/0 and
// writes are refused with an error in the log; nothing crashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
public:
    // The store stays owned by the caller and must outlive the attachment.
    static void Attach(KeyValueStore* store);
    static void Detach();
    static KeyValueStore* Attached();

    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static std::int32_t GetInt(std::string_view key);
    static void SetInt(std::string_view key, std::int32_t value);
    // Whether the key holds an entry of either kind.
    static bool HasKey(std::string_view key);
    // Removes both kinds of entry under the key.
    static void DeleteKey(std::string_view key);

    // A secret, sealed in the store (see SecretSealer). A secret that cannot be opened reads
    // as "" and is reported in the log.
    static std::string GetSecret(std::string_view key);
    static void SetSecret(std::string_view key, std::string_view value);
};

}  // namespace engine

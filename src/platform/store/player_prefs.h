// PlayerPrefs: the game's static door to the persistent store that the running game has
// attached. Every call reads or writes the store file at once; nothing is cached here.
//
// Absent entries read as "" (text) or 0 (int). With no store attached, reads give ""/0 and
// writes are refused with an error in the log; nothing crashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class KeyValueStore;

class PlayerPrefs {
public:
    // The store stays owned by the caller and must outlive the attachment.
    static void Attach(KeyValueStore* store);
    static void Detach();
    static KeyValueStore* Attached();

    static std::string GetString(std::string_view key);
    // GetString into the caller's string, reusing its capacity.
    static void GetStringInto(std::string_view key, std::string* out);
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
    // Whether the stored secret under the key exists and cannot be opened (its key is lost).
    static bool SecretUnreadable(std::string_view key);

    // See KeyValueStore: the first failed write's notice for the player, once per run; a last
    // good copy in the background; entries brought back from that copy.
    static std::optional<std::string> TakeWriteFailureNotice();
    // Runs the callable once the open groups are kept (at once outside a group); never when
    // they are rolled back or no store is attached.
    static void AfterCommit(std::function<void()> callable);
    static void KeepLastGoodCopy();
    static std::optional<std::string> ReadLastGoodText(std::string_view key);
    static bool RestoreTextsFromLastGood(const std::vector<std::string>& keys);
};

}  // namespace engine

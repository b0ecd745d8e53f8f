// The static facade over the attached store.
#include "platform/store/player_prefs.h"

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace engine {
namespace {

// The one store of the running game, like the platform's own per-application preferences.
KeyValueStore*& Current() {
    // Returned by reference so that Attach and Detach assign the pointer itself. Being local to
    // the function, it is ready even for a call made while other statics are still being set up.
    static KeyValueStore* store = nullptr;
    return store;
}

// The gate for SetString, SetInt, SetSecret and DeleteKey: a null result makes the caller skip its
// write. The error names the key but not the value, so a secret given to SetSecret stays out of
// the log.
KeyValueStore* ForWriting(std::string_view key) {
    KeyValueStore* store = Current();
    if (!store) {
        Debug::LogError("PlayerPrefs: no store is open; \"" + std::string(key) + "\" was not written");
    }
    return store;
}

}  // namespace

void PlayerPrefs::Attach(KeyValueStore* store) { Current() = store; }

void PlayerPrefs::Detach() { Current() = nullptr; }

KeyValueStore* PlayerPrefs::Attached() { return Current(); }

std::string PlayerPrefs::GetString(std::string_view key) {
    KeyValueStore* store = Current();
    // Two cases end as "": no store, and a store without this text. HasKey tells an absent entry
    // from one stored empty.
    return store ? store->ReadText(key).value_or(std::string()) : std::string();
}

void PlayerPrefs::GetStringInto(std::string_view key, std::string* out) {
    KeyValueStore* store = Current();
    // The string may still hold an earlier result, so a failed read has to empty it; clear()
    // leaves its capacity for the next call.
    if (!store || !store->ReadTextInto(key, out)) out->clear();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (KeyValueStore* store = ForWriting(key)) store->WriteText(key, value);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key) {
    KeyValueStore* store = Current();
    // A stored 0 and an absent entry look alike here.
    return store ? store->ReadInt(key).value_or(0) : 0;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    if (KeyValueStore* store = ForWriting(key)) store->WriteInt(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    KeyValueStore* store = Current();
    return store && (store->HasText(key) || store->HasInt(key));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (KeyValueStore* store = ForWriting(key)) store->Remove(key);
}

std::string PlayerPrefs::GetSecret(std::string_view key) {
    KeyValueStore* store = Current();
    return store ? store->ReadSecret(key).value_or(std::string()) : std::string();
}

void PlayerPrefs::SetSecret(std::string_view key, std::string_view value) {
    if (KeyValueStore* store = ForWriting(key)) store->WriteSecret(key, value);
}

bool PlayerPrefs::SecretUnreadable(std::string_view key) {
    KeyValueStore* store = Current();
    if (!store) return false;
    const std::optional<std::string> stored = store->ReadText(key);
    // No entry and an empty text both give false, since there is no secret to lose. A non-empty
    // text that ReadSecret cannot turn into a value gives true. ReadSecret comes last, so it runs
    // only when there is something to open.
    return stored && !stored->empty() && !store->ReadSecret(key);
}

std::optional<std::string> PlayerPrefs::TakeWriteFailureNotice() {
    KeyValueStore* store = Current();
    return store ? store->TakeWriteFailureNotice() : std::nullopt;
}

void PlayerPrefs::AfterCommit(std::function<void()> callable) {
    if (KeyValueStore* store = Current()) store->AfterCommit(std::move(callable));
}

void PlayerPrefs::KeepLastGoodCopy() {
    if (KeyValueStore* store = Current()) store->KeepLastGoodCopy();
}

std::optional<std::string> PlayerPrefs::ReadLastGoodText(std::string_view key) {
    KeyValueStore* store = Current();
    if (!store) return std::nullopt;
    // The store takes a list of keys, so one key goes in and its text comes back as the first
    // element. nullopt for the whole list is passed on as nullopt.
    std::optional<std::vector<std::string>> values = store->ReadLastGoodTexts({std::string(key)});
    if (!values) return std::nullopt;
    return std::move(values->front());
}

bool PlayerPrefs::RestoreTextsFromLastGood(const std::vector<std::string>& keys) {
    KeyValueStore* store = Current();
    return store && store->RestoreTextsFromLastGood(keys);
}

}  // namespace engine

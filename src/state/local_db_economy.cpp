// LocalDB's coin and score operations: set or change a stored integer text and announce the
// value now in the store.
#include <string>

#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "state/local_db.h"
#include "state/stored_number.h"

namespace {

using Reader = std::string (*)();
using Writer = void (*)(std::string_view);

// The change is announced once the store has kept it, with the value then stored.
bool WriteAndAnnounce(const std::string& text, Reader read, Writer write, UIType kind) {
    engine::StoreGroup change;
    write(text);
    engine::PlayerPrefs::AfterCommit([read, kind] { LocalDB::OnUIChanged.Raise(kind, read()); });
    return change.Commit();
}

bool SetAndAnnounce(std::string_view value, Reader read, Writer write, UIType kind,
                    std::string_view operation) {
    const std::optional<std::int32_t> number = ParseForOperation(value, operation, "the value");
    if (!number) return false;
    // The text is kept as given ("007" stays "007"); only a negative number is replaced.
    return WriteAndAnnounce(*number < 0 ? std::string("0") : std::string(value), read, write, kind);
}

bool ChangeAndAnnounce(std::string_view delta, Reader read, Writer write, UIType kind,
                       std::string_view operation) {
    const std::optional<std::int32_t> stored = ParseForOperation(read(), operation, "the stored value");
    if (!stored) return false;
    const std::optional<std::int32_t> change = ParseForOperation(delta, operation, "the change");
    if (!change) return false;
    return WriteAndAnnounce(std::to_string(ClampedSum(std::int64_t{*stored} + *change)), read, write, kind);
}

}  // namespace

bool LocalDB::SetPlayerCoin(std::string_view value) {
    return SetAndAnnounce(value, &LocalDB::PlayerCoin, &LocalDB::PlayerCoin, UIType::playerCoin,
                   "LocalDB.SetPlayerCoin");
}

bool LocalDB::SetPlayerScore(std::string_view value) {
    return SetAndAnnounce(value, &LocalDB::PlayerScore, &LocalDB::PlayerScore, UIType::playerScore,
                   "LocalDB.SetPlayerScore");
}

bool LocalDB::ChangePlayerCoin(std::string_view value) {
    return ChangeAndAnnounce(value, &LocalDB::PlayerCoin, &LocalDB::PlayerCoin, UIType::playerCoin,
                      "LocalDB.ChangePlayerCoin");
}

bool LocalDB::ChangePlayerScore(std::string_view value) {
    return ChangeAndAnnounce(value, &LocalDB::PlayerScore, &LocalDB::PlayerScore, UIType::playerScore,
                      "LocalDB.ChangePlayerScore");
}

bool LocalDB::ChangeCurrentPlayerScore(std::string_view value) {
    return ChangeAndAnnounce(value, &LocalDB::CurrentLevelScore, &LocalDB::CurrentLevelScore,
                      UIType::playerScore, "LocalDB.ChangeCurrentPlayerScore");
}

// LocalDB's coin and score operations: set or change a stored integer text and announce the
// value now in the store.
#include <string>

#include "state/local_db.h"
#include "state/stored_number.h"

namespace {

using Reader = std::string (*)();
using Writer = void (*)(std::string_view);

void SetAndAnnounce(std::string_view value, Reader read, Writer write, UIType kind,
                    std::string_view operation) {
    const std::optional<std::int32_t> number = ParseForOperation(value, operation, "the value");
    if (!number) return;
    // The text is kept as given ("007" stays "007"); only a negative number is replaced.
    write(*number < 0 ? std::string_view("0") : value);
    LocalDB::OnUIChanged.Raise(kind, read());
}

void ChangeAndAnnounce(std::string_view delta, Reader read, Writer write, UIType kind,
                       std::string_view operation) {
    const std::optional<std::int32_t> stored = ParseForOperation(read(), operation, "the stored value");
    if (!stored) return;
    const std::optional<std::int32_t> change = ParseForOperation(delta, operation, "the change");
    if (!change) return;
    write(std::to_string(ClampedSum(std::int64_t{*stored} + *change)));
    LocalDB::OnUIChanged.Raise(kind, read());
}

}  // namespace

void LocalDB::SetPlayerCoin(std::string_view value) {
    SetAndAnnounce(value, &LocalDB::PlayerCoin, &LocalDB::PlayerCoin, UIType::playerCoin,
                   "LocalDB.SetPlayerCoin");
}

void LocalDB::SetPlayerScore(std::string_view value) {
    SetAndAnnounce(value, &LocalDB::PlayerScore, &LocalDB::PlayerScore, UIType::playerScore,
                   "LocalDB.SetPlayerScore");
}

void LocalDB::ChangePlayerCoin(std::string_view value) {
    ChangeAndAnnounce(value, &LocalDB::PlayerCoin, &LocalDB::PlayerCoin, UIType::playerCoin,
                      "LocalDB.ChangePlayerCoin");
}

void LocalDB::ChangePlayerScore(std::string_view value) {
    ChangeAndAnnounce(value, &LocalDB::PlayerScore, &LocalDB::PlayerScore, UIType::playerScore,
                      "LocalDB.ChangePlayerScore");
}

void LocalDB::ChangeCurrentPlayerScore(std::string_view value) {
    ChangeAndAnnounce(value, &LocalDB::CurrentLevelScore, &LocalDB::CurrentLevelScore,
                      UIType::playerScore, "LocalDB.ChangeCurrentPlayerScore");
}

// Loading the local documents, restoring them from the last good copy.
#include "state/stored_document.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/store/player_prefs.h"

// Loading can itself write: on damage it may replace four stored texts, so coins or a total read
// before the call can be out of date after it.
std::optional<engine::Json> LoadStoredDocument(StoredDocument which, std::string_view operation) {
    const std::string key(StoredDocumentKey(which));
    std::string reason;
    std::optional<engine::Json> document = ParseStoredDocument(which, engine::PlayerPrefs::GetString(key), &reason);
    if (document) return document;
    const std::string where = std::string(operation) + ": the stored " + key + " is damaged (" + reason + ")";

    // The documents, the coins and the total change together, so they come back together.
    static const std::vector<std::string> kProgressKeys = {"GunsInfo", "GroupsLevelInfo", "PlayerCoin",
                                                           "PlayerScore"};
    std::string copyReason;
    const std::optional<std::string> copied = engine::PlayerPrefs::ReadLastGoodText(key);
    // The copy's document is checked before anything is restored, so a bad copy leaves the current
    // texts as they are. Only the requested document is checked, not the other three texts.
    if (!copied || !ParseStoredDocument(which, *copied, &copyReason)) {
        engine::Debug::LogError(where + " and the save's last good copy holds no good one; it is not used");
        return std::nullopt;
    }
    if (!engine::PlayerPrefs::RestoreTextsFromLastGood(kProgressKeys)) {
        engine::Debug::LogError(where + " and the save's last good copy could not be restored; it is not used");
        return std::nullopt;
    }
    engine::Debug::LogError(where + "; the save's progress was restored from its last good copy");
    // Read from the store again, because the restore has replaced the text that failed above. The
    // caller thus works on what is now stored.
    return ParseStoredDocument(which, engine::PlayerPrefs::GetString(key), &reason);
}

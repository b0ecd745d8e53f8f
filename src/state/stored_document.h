// Reading the game's two local documents afresh from their stored text, checked for their
// fixed shapes.
//
// The gun inventory: {"AllGuns": [ {<member>: <string or number>, ...}, ... ]}.
// The level progress: {"AllGroups": [ [<level value>, ...], ... ]}, each level value an integer
// ("-1" locked, "0" open, a score) as text or number.
// Nothing else is a document of either kind: no other members at the top, no nested values in
// an entry, nothing nested deeper (refused before it is parsed).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/json.h"

enum class StoredDocument { guns, levels };

// The store key that holds the document ("GunsInfo", "GroupsLevelInfo").
std::string_view StoredDocumentKey(StoredDocument which);

// The text as a document of that kind, or nullopt with the reason.
std::optional<engine::Json> ParseStoredDocument(StoredDocument which, std::string_view text,
                                                std::string* reason);

// The stored document. One that is missing or fails its shape is damage: it is logged as
// "<operation>: ..." and not used, and the save's progress (both documents, the coins and the
// total, which belong together) is restored from the last good copy of the save when that
// copy holds a good document; the restored document is then given. Otherwise nullopt, so the
// operation ends before it writes anything.
std::optional<engine::Json> LoadStoredDocument(StoredDocument which, std::string_view operation);

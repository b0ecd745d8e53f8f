// Fuzzing the stored documents: any bytes under "GunsInfo" or "GroupsLevelInfo" are either
// refused with a reason or give a document of the fixed shape, whose every amount reads as a
// number and whose compact form reads back as the same document.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/data/json.h"
#include "state/stored_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (StoredDocument which : {StoredDocument::guns, StoredDocument::levels}) {
        std::string reason;
        const std::optional<engine::Json> document = ParseStoredDocument(which, text, &reason);
        if (!document) {
            if (reason.empty()) std::abort();
            continue;
        }
        for (const engine::Json& entry : document->front()) {
            if (entry.is_object()) {
                for (const auto& member : entry.items()) (void)engine::JsonAsInt(member.value());
            } else {
                for (const engine::Json& level : entry) (void)engine::JsonAsInt(level);
            }
        }
        const std::string written = engine::DumpJson(*document);
        const std::optional<engine::Json> again = ParseStoredDocument(which, written, &reason);
        if (!again || *again != *document) std::abort();
    }
    return 0;
}

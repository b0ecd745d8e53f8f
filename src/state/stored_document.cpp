// Loading the local documents.
#include "state/stored_document.h"

#include <string>

#include "platform/core/log.h"

std::optional<engine::Json> LoadDocument(std::string_view text, std::string_view documentKey,
                                         std::string_view root, std::string_view operation) {
    const std::string where = std::string(operation) + ": the stored " + std::string(documentKey);
    if (text.empty()) {
        engine::Debug::LogError(where + " is missing; nothing was changed");
        return std::nullopt;
    }
    std::string reason;
    std::optional<engine::Json> document = engine::ParseJson(text, &reason);
    if (!document) {
        engine::Debug::LogError(where + " is not JSON (" + reason + "); nothing was changed");
        return std::nullopt;
    }
    const engine::Json* array = engine::Member(*document, root);
    if (!array || !array->is_array()) {
        engine::Debug::LogError(where + " has no \"" + std::string(root) +
                                "\" array; nothing was changed");
        return std::nullopt;
    }
    return document;
}

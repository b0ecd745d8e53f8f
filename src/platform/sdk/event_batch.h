// The analytics upload's list of events as the server reads it: a JSON array of
// {"uid","name","session","at"} objects, written into a text the uploader keeps, so that a batch
// retried every period while the server is away is written without allocating.
#pragma once

#include <span>
#include <string>

#include "platform/sdk/event_store.h"

namespace engine::sdk {

// Appends the batch, exactly as the JSON library writes it compactly.
void AppendEventBatch(std::string& out, std::span<const StoredEvent> batch);

}  // namespace engine::sdk

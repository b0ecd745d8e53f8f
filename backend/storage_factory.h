// The store the settings ask for: SQLite in the data folder, or PostgreSQL by connection string.
#pragma once

#include <memory>

#include "settings.h"
#include "storage.h"

namespace backend {

std::unique_ptr<Storage> MakeStorage(const Settings& settings);

}  // namespace backend

// The temporary store that tests attach to PlayerPrefs.
#include "support/temp_store.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "platform/store/player_prefs.h"

namespace testing_support {

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "featherfall-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the folder, so pattern holds the
    // final path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

TempStore::TempStore() : folder_(MakeTempFolder()) { OpenAndAttach(); }

TempStore::~TempStore() {
    // The store is closed before its files are removed.
    Close();
    std::error_code ignored;
    // The error_code form reports failure without throwing a filesystem error, which would end the
    // process if it left a destructor.
    std::filesystem::remove_all(folder_, ignored);
}

void TempStore::OpenAndAttach() {
    engine::StoreOpening opening = engine::KeyValueStore::Open(folder_);
    if (!opening.store) throw std::runtime_error("temporary store: " + opening.error);
    store_ = std::move(opening.store);
    engine::PlayerPrefs::Attach(store_.get());
}

void TempStore::Close() {
    // Detaches only when this store is the attached one, and before it is destroyed, so
    // PlayerPrefs is not left pointing at it.
    if (engine::PlayerPrefs::Attached() == store_.get()) engine::PlayerPrefs::Detach();
    store_.reset();
}

void TempStore::Reopen() {
    Close();
    OpenAndAttach();
}

}  // namespace testing_support

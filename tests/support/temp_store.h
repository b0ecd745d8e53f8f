// A fresh persistent store in a temporary folder, attached to PlayerPrefs (and so to LocalDB)
// for as long as the object lives; the folder and everything in it are removed afterwards.
//
//     testing_support::TempStore store;      // empty store, attached
//     LocalDB::PlayerCoin("120");            // goes to store.folder()/store.db
//     store.Reopen();                        // close and open the same folder again
//
// Only one TempStore should be alive at a time (PlayerPrefs has one attached store).
#pragma once

#include <filesystem>
#include <memory>

#include "platform/store/key_value_store.h"

namespace testing_support {

class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    engine::KeyValueStore& store() { return *store_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Closes the store (detaching it) without reopening; Reopen or the destructor follow.
    void Close();
    // Closes the store and opens the same folder again, attached as before.
    void Reopen();

private:
    void OpenAndAttach();

    std::filesystem::path folder_;
    std::unique_ptr<engine::KeyValueStore> store_;
};

// A new, empty temporary folder (removed by the caller).
std::filesystem::path MakeTempFolder();

}  // namespace testing_support

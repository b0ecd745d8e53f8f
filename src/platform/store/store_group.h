// StoreGroup: writes to the attached store that belong together, kept or dropped as one.
//
//     engine::StoreGroup group;          // begins (nested groups join the enclosing one)
//     PlayerPrefs::SetString(...);       // reads inside see these writes
//     if (!group.Commit()) { ... }       // false: nothing of the group was kept
//
// A group left without Commit is rolled back. Once a write of a group fails, the rest of its
// writes are refused, so an operation that checks Commit never reports what was not stored.
#pragma once

namespace engine {

class KeyValueStore;

class StoreGroup {
public:
    StoreGroup();
    ~StoreGroup();
    StoreGroup(const StoreGroup&) = delete;
    StoreGroup& operator=(const StoreGroup&) = delete;

    // True when every write of the group reached the store (for the outermost group: is kept).
    bool Commit();

private:
    KeyValueStore* store_ = nullptr;
    bool open_ = false;
};

}  // namespace engine

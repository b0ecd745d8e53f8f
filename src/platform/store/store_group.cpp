// Groups of writes on the attached store.
#include "platform/store/store_group.h"

#include "platform/store/key_value_store.h"
#include "platform/store/player_prefs.h"

namespace engine {

StoreGroup::StoreGroup() : store_(PlayerPrefs::Attached()) { open_ = store_ && store_->Begin(); }

StoreGroup::~StoreGroup() {
    if (open_) store_->Rollback();
}

bool StoreGroup::Commit() {
    if (!open_) return false;
    open_ = false;
    return store_->Commit();
}

}  // namespace engine

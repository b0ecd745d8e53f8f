// What the LocalDB tests share: a fresh store, a log capture, and a listener on all four
// events that writes down what it heard, in order ("UI playerCoin 120", "BuyAmmo colt",
// "GunChanged colt ''").
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "state/local_db.h"
#include "support/temp_store.h"

namespace state_tests {

// Turns LocalDB's four events into lines of text in one vector, so a test can compare a single
// ordered list. The constructor registers a handler for each event and the destructor removes the
// same four. The fixture joins this recorder to a store and a log capture, and gtest builds a new
// fixture for each test, so nothing heard carries over.
class EventRecorder {
public:
    EventRecorder() {
        LocalDB::OnUIChanged.Add(this, &EventRecorder::UIChanged);
        LocalDB::OnBuyAmmo.Add(this, &EventRecorder::BuyAmmo);
        LocalDB::OnGunChanged.Add(this, &EventRecorder::GunChanged);
        LocalDB::OnAmmuChanged.Add(this, &EventRecorder::AmmuChanged);
    }
    ~EventRecorder() {
        // The events are static and outlive this object; a handler left registered would be called
        // on a destroyed recorder.
        LocalDB::OnUIChanged.Remove(this, &EventRecorder::UIChanged);
        LocalDB::OnBuyAmmo.Remove(this, &EventRecorder::BuyAmmo);
        LocalDB::OnGunChanged.Remove(this, &EventRecorder::GunChanged);
        LocalDB::OnAmmuChanged.Remove(this, &EventRecorder::AmmuChanged);
    }
    // The handlers are registered under this object's address, so a copy would hear nothing.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<std::string>& heard() const { return heard_; }
    void Clear() { heard_.clear(); }

private:
    void UIChanged(UIType kind, const std::string& value) {
        heard_.push_back("UI " + std::string(Name(kind)) + " " + value);
    }
    void BuyAmmo(gunType weapon) { heard_.push_back("BuyAmmo " + std::string(Name(weapon))); }
    void GunChanged(gunType weapon, const std::string& text) {
        // The quotes keep an empty text visible, as in GunChanged colt ''.
        heard_.push_back("GunChanged " + std::string(Name(weapon)) + " '" + text + "'");
    }
    void AmmuChanged(gunType weapon, const std::string& text) {
        heard_.push_back("AmmuChanged " + std::string(Name(weapon)) + " '" + text + "'");
    }

    std::vector<std::string> heard_;
};

using Heard = std::vector<std::string>;

class LocalDbTest : public ::testing::Test {
protected:
    int Errors() const { return log.CountAt(engine::LogLevel::Error); }

    // Members are destroyed in reverse order: the recorder stops listening first, and the store
    // goes last.
    testing_support::TempStore store;
    engine::LogCapture log;
    EventRecorder events;
};

}  // namespace state_tests

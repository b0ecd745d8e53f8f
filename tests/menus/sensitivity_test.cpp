// The mouse-look setting on the start page: shown from the store, stored on every change, kept
// to its range, and read again by the next menu.
#include "menu_fixture.h"
#include "menus/look_sensitivity.h"
#include "menus/sensitivity_setting.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace {

class Sensitivity : public menu_tests::MenuTest {
protected:
    void OpenStartPage() {
        RegisterGameScenes(menu_tests::Content());
        LocalDB::IsLogin("1");
        h.engine().LoadScene("Menu new");
        h.Frames(2);
    }
    SensitivitySetting& setting() {
        engine::GameObject* strip = engine::GameObject::Find("Sensitivity");
        if (!strip || !strip->GetComponent<SensitivitySetting>()) throw std::runtime_error("no sensitivity setting");
        return *strip->GetComponent<SensitivitySetting>();
    }
};

}  // namespace

TEST_F(Sensitivity, TheSliderShowsAndStoresTheSetting) {
    engine::PlayerPrefs::SetInt("AppInit", 1);
    OpenStartPage();
    // Nothing stored yet: the default.
    EXPECT_FLOAT_EQ(look::StoredSensitivity(), look::kDefault);
    EXPECT_FLOAT_EQ(setting().slider->value(), look::kDefault);
    EXPECT_EQ(setting().valueText->text, "0.15");

    setting().slider->SetValue(0.3f);
    EXPECT_EQ(LocalDB::MouseSensitivity(), 30);
    EXPECT_FLOAT_EQ(look::StoredSensitivity(), 0.3f);
    EXPECT_EQ(setting().valueText->text, "0.30");

    // The next menu shows what was stored.
    OpenStartPage();
    EXPECT_FLOAT_EQ(setting().slider->value(), 0.3f);
}

TEST_F(Sensitivity, TheSettingKeepsToItsRange) {
    struct Case { float chosen; int stored; };
    for (const Case& c : {Case{0.001f, 3}, Case{0.456f, 46}, Case{5.0f, 60}}) {
        look::StoreSensitivity(c.chosen);
        EXPECT_EQ(LocalDB::MouseSensitivity(), c.stored) << c.chosen;
    }
    // A damaged or foreign value reads as the default.
    for (int damaged : {0, -20, 2, 61, 100000}) {
        LocalDB::MouseSensitivity(damaged);
        EXPECT_FLOAT_EQ(look::StoredSensitivity(), look::kDefault) << damaged;
    }
}

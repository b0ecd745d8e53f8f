// The scene's input owner: one part takes each press of the back key, the pointer goes to play
// only when nothing holds it, and shortcut buttons are found by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input_owner.h"
#include "platform/input/keyboard.h"
#include "support/engine_fixture.h"

using engine::InputOwner;
using engine::KeyCode;
using engine::Keyboard;
using testing_support::EngineHarness;

namespace {

// A part that claims the back key while `claims` holds and, in its update, closes (stops
// claiming) when the press is its, as the message panel does.
class Answerer : public engine::Component {
public:
    std::string name;
    bool claims = true;
    std::vector<std::string>* heard = nullptr;

    void Update() override {
        InputOwner* input = InputOwner::Of(gameObject().scene());
        if (!input || !input->BackKeyGoesTo(this)) return;
        heard->push_back(name);
        claims = false;
    }
};

struct OwnerTest : ::testing::Test {
    EngineHarness h;
    InputOwner* input = nullptr;
    std::vector<std::string> heard;

    void SetUp() override {
        h.engine().RegisterScene("S", [this](engine::Scene& scene) { input = &InputOwner::Attach(scene); });
        h.engine().LoadScene("S");
    }

    Answerer& Add(const std::string& name, int rank) {
        Answerer& part = h.engine().activeScene()->CreateObject(name).AddComponent<Answerer>();
        part.name = name;
        part.heard = &heard;
        input->AddBackKeyClaim(&part, rank, [&part] { return part.claims; });
        return part;
    }

    void PressBack() {
        Keyboard::Press(KeyCode::Escape);
        h.Frame();
        Keyboard::Release(KeyCode::Escape);
        h.Frame();
    }
};

}  // namespace

TEST_F(OwnerTest, EachPressGoesToTheHighestRankedClaimOnce) {
    // Registered lowest first, built so that the message's own update runs before the others:
    // closing itself must not hand the same press down.
    Add("panels", 0);
    Answerer& message = Add("message", 20);
    Answerer& display = Add("display", 10);
    Add("second panels", 0);

    PressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"message"}));
    PressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"message", "display"}));
    // Equal ranks: the first registered.
    PressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"message", "display", "panels"}));
    // No press, no answer; a removed part is never asked.
    h.Frame();
    message.claims = true;
    input->Remove(&message);
    display.claims = true;
    PressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"message", "display", "panels", "display"}));
}

TEST_F(OwnerTest, PlayHasThePointerOnlyWhileItWantsItTimeRunsAndNothingHoldsIt) {
    bool wants = true;
    bool panelOpen = false;
    EXPECT_FALSE(engine::PlayHasPointer()) << "nobody plays yet";
    input->SetPlay(this, [&wants] { return wants; });
    input->AddPointerHolder(&panelOpen, [&panelOpen] { return panelOpen; });
    EXPECT_TRUE(engine::PlayHasPointer());
    panelOpen = true;
    EXPECT_FALSE(engine::PlayHasPointer());
    panelOpen = false;
    engine::Time::SetTimeScale(0.0f);
    EXPECT_FALSE(engine::PlayHasPointer());
    engine::Time::SetTimeScale(1.0f);
    wants = false;
    EXPECT_FALSE(engine::PlayHasPointer());
    wants = true;
    input->Remove(this);
    EXPECT_FALSE(engine::PlayHasPointer());
}

TEST_F(OwnerTest, ShortcutsFindTheirActiveButton) {
    engine::Scene& scene = *h.engine().activeScene();
    engine::GameObject& hidden = scene.CreateObject("hidden colt");
    engine::GameObject& colt = scene.CreateObject("colt");
    engine::GameObject& trigger = scene.CreateObject("fire");
    input->AddShortcut(&hidden, 1, &hidden);
    input->AddShortcut(&colt, 1, &colt);
    input->AddShortcut(&trigger, engine::kTriggerShortcut, &trigger);
    hidden.SetActive(false);
    EXPECT_EQ(engine::ShortcutButton(1), &colt);
    EXPECT_EQ(engine::ShortcutButton(engine::kTriggerShortcut), &trigger);
    EXPECT_EQ(engine::ShortcutButton(2), nullptr);
    input->Remove(&trigger);
    EXPECT_EQ(engine::ShortcutButton(engine::kTriggerShortcut), nullptr);
}

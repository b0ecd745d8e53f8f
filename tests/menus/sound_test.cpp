// The sound switch stored and restored, the sound player, and the one picture holder.
#include "menus/audio_player.h"
#include "menus/graphic_bank.h"
#include "menus/setting_panel.h"
#include "menu_fixture.h"
#include "platform/media/audio_source.h"
#include "platform/media/audio_system.h"
#include "platform/ui/image.h"

using menu_tests::MenuTest;

namespace {

class Sound : public MenuTest {
protected:
    engine::GameObject& SoundButton() { return Element(Panel(PanelsType::start), "Sound"); }
    std::string Picture() { return SoundButton().GetComponent<engine::Image>()->sprite.name; }
};

}  // namespace

TEST_F(Sound, TheSwitchIsStoredEachTimeAndRestoredAtTheNextStart) {
    SignedIn();
    LocalDB::GameSoundState(0);
    OpenMenu();
    // Until the settings' first frame the volume is as it was.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    h.Frame();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(Picture(), kSpriteSoundOff);

    Press(SoundButton());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(LocalDB::GameSoundState(), 1);
    EXPECT_EQ(Picture(), kSpriteSoundOn);
    Press(SoundButton());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(LocalDB::GameSoundState(), 0);
    EXPECT_EQ(Picture(), kSpriteSoundOff);

    // The muted choice holds for every sound, and survives a reload of the menu.
    AudioPlayer::Instance->PlayThisSound(10);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Current().played().back().listenerVolume, 0.0f);
    Press(SoundButton());
    engine::AudioListener::SetVolume(0.25f);  // something else changed it meanwhile
    engine::SceneManager::LoadSceneAsync("Menu new");
    h.Frames(2);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(Picture(), kSpriteSoundOn);
}

TEST_F(Sound, EffectsPlayByNumberAndOverlap) {
    SignedIn();
    OpenMenu();
    h.Frame();
    AudioPlayer& player = *AudioPlayer::Instance;
    ASSERT_GE(player.AllSoundEffects.size(), 17u);
    player.PlayThisSound(16);
    player.PlayThisSound(10);
    const auto& played = engine::AudioSystem::Current().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, player.AllSoundEffects[16]->name);
    EXPECT_EQ(played[1].clip, player.AllSoundEffects[10]->name);
    EXPECT_EQ(engine::AudioSystem::Current().playingCount(), 2);

    // A number outside the list plays nothing and says so.
    player.PlayThisSound(static_cast<int>(player.AllSoundEffects.size()));
    player.PlayThisSound(-1);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(h.log().CountAt(engine::LogLevel::Error), 2);

    player.StopSoundEffect();
    EXPECT_FALSE(player.SoundEffectSource->isPlaying());
}

TEST_F(Sound, OnePictureHolderForTheWholeRun) {
    SignedIn();
    OpenMenu();
    h.Frame();
    GraphicBank* first = GraphicBank::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LockAmmoButtonImage.name, kSpriteAmmoLocked);
    EXPECT_EQ(first->ActiveAmmoButtonImage.name, kSpriteAmmoActive);
    // Every later scene brings its own holder, which removes itself.
    for (int load = 0; load < 2; ++load) {
        engine::SceneManager::LoadSceneAsync("Menu new");
        h.Frames(3);
        EXPECT_EQ(GraphicBank::Instance, first);
    }
    int holders = 0;
    for (engine::Scene* scene : {&h.engine().persistentScene(), h.engine().activeScene()}) {
        for (const auto& object : scene->objects()) holders += object->GetComponent<GraphicBank>() ? 1 : 0;
    }
    EXPECT_EQ(holders, 1);
}

// Sound sources: overlapping one-shots, stopping, the master volume, and the silent headless
// output that records what was played and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/media/audio_source.h"
#include "platform/media/audio_system.h"
#include "support/engine_fixture.h"

using testing_support::EngineHarness;

namespace {

// A clip of `seconds` at a constant level.
std::shared_ptr<const engine::AudioClip> Tone(const char* name, float seconds, float level = 0.5f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->frequency = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000.0f), level);
    return clip;
}

struct AudioFixture {
    AudioFixture() {
        h.engine().RegisterScene("S", [](engine::Scene&) {});
        h.engine().LoadScene("S");
        source = &h.engine().activeScene()->CreateObject("Speaker").AddComponent<engine::AudioSource>();
    }
    engine::AudioSystem& audio() { return engine::AudioSystem::Current(); }

    EngineHarness h;
    engine::AudioSource* source = nullptr;
};

}  // namespace

TEST(AudioSourceTest, OneShotsOverlapAndEndWithTheirClip) {
    AudioFixture f;
    f.h.Seconds(1.0);
    ASSERT_TRUE(f.source->PlayOneShot(Tone("long", 0.5f)));
    f.h.Frames(6);  // 0.1 s
    ASSERT_TRUE(f.source->PlayOneShot(Tone("short", 0.2f), 0.5f));
    EXPECT_EQ(f.audio().playingCount(), 2);  // the second did not cut off the first

    const auto& played = f.audio().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "long");
    EXPECT_EQ(played[0].source, "Speaker");
    EXPECT_NEAR(played[0].time, 1.0, 1e-6);
    EXPECT_EQ(played[1].clip, "short");
    EXPECT_NEAR(played[1].time, 1.1, 1e-6);
    EXPECT_FLOAT_EQ(played[1].volume, 0.5f);

    f.h.Frames(13);  // the short one (0.2 s) is over, the long one is not
    EXPECT_EQ(f.audio().playingCount(), 1);
    // Sounds run on real time: a paused game does not hold them.
    engine::Time::SetTimeScale(0.0f);
    f.h.Frames(30);
    EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSourceTest, StopEndsEverySoundOfTheSourceAndIsRecorded) {
    AudioFixture f;
    f.source->PlayOneShot(Tone("a", 2.0f));
    f.source->PlayOneShot(Tone("b", 2.0f));
    engine::AudioSource& other = f.h.engine().activeScene()->CreateObject("Other").AddComponent<engine::AudioSource>();
    other.PlayOneShot(Tone("c", 2.0f));
    f.source->Stop();
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_TRUE(other.isPlaying());
    ASSERT_FALSE(f.audio().stopped().empty());
    EXPECT_EQ(f.audio().stopped().back().source, "Speaker");
    EXPECT_EQ(f.audio().stopped().back().voices, 2);

    // A disabled source stops and plays nothing; removing its object ends its sounds too.
    other.SetEnabled(false);
    EXPECT_FALSE(other.isPlaying());
    EXPECT_FALSE(other.PlayOneShot(Tone("d", 1.0f)));
    other.SetEnabled(true);
    other.PlayOneShot(Tone("e", 1.0f));
    engine::Destroy(&other.gameObject());
    f.h.Frame();
    EXPECT_EQ(f.audio().playingCount(), 0);
    EXPECT_EQ(f.audio().played().back().clip, "e");
}

TEST(AudioSourceTest, MasterVolumeScalesTheMixAndIsRecorded) {
    AudioFixture f;
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);  // a run starts with sound on
    f.audio().AttachDeviceOutput(true);
    f.source->PlayOneShot(Tone("a", 1.0f, 0.25f));
    f.source->PlayOneShot(Tone("b", 1.0f, 0.5f));
    std::vector<float> out(100, 9.0f);
    f.audio().Mix(out.data(), 100, 2000);  // resampled: 100 output samples are 0.05 s
    EXPECT_NEAR(out[10], 0.75f, 1e-5f);    // the two sounds add up

    engine::AudioListener::SetVolume(0.0f);
    f.source->PlayOneShot(Tone("muted", 1.0f));
    f.audio().Mix(out.data(), 100, 2000);
    EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(f.audio().played().back().listenerVolume, 0.0f);

    for (float v : {-1.0f, 3.0f}) {
        engine::AudioListener::SetVolume(v);
        EXPECT_GE(engine::AudioListener::volume(), 0.0f);
        EXPECT_LE(engine::AudioListener::volume(), 1.0f);
    }
    // With the device attached, frames no longer advance the sounds; the device's pulls do.
    f.h.Seconds(2.0);
    EXPECT_EQ(f.audio().playingCount(), 3);
    for (int i = 0; i < 20; ++i) f.audio().Mix(out.data(), 100, 2000);
    EXPECT_EQ(f.audio().playingCount(), 0);
}

TEST(AudioSourceTest, AClipPlayedAsALoopComesRoundUntilStopped) {
    AudioFixture f;
    f.source->clip = Tone("loop", 0.2f);
    f.source->loop = true;
    ASSERT_TRUE(f.source->Play());
    f.h.Frames(60);  // five times the clip
    EXPECT_TRUE(f.source->isPlaying());
    // Play again starts it over instead of adding a second voice.
    ASSERT_TRUE(f.source->Play());
    EXPECT_EQ(f.audio().playingCount(), 1);
    // The device's mix wraps it too: a buffer longer than the clip is filled throughout.
    f.audio().AttachDeviceOutput(true);
    std::vector<float> mix(1000, 0.0f);
    f.audio().Mix(mix.data(), static_cast<int>(mix.size()), 1000);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float s) { return s > 0.4f; }));
    f.audio().AttachDeviceOutput(false);
    f.source->Stop();
    EXPECT_FALSE(f.source->isPlaying());
    // A clip without loop ends with itself.
    f.source->loop = false;
    ASSERT_TRUE(f.source->Play());
    f.h.Frames(13);
    EXPECT_FALSE(f.source->isPlaying());
}

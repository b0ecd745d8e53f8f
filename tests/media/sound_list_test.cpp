// The game's sound list: made at start-up from the descriptions in the content, one distinct
// effect per sound number; and the faults a malformed list is stopped with.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/media/sound_synth.h"
#include "menus/sound_catalog.h"
#include "support/temp_store.h"

namespace {

struct Features {
    float length = 0.0f;
    float rms = 0.0f;
    float crossingsPerSecond = 0.0f;  // a rough measure of pitch and noisiness
};

Features Measure(const engine::AudioClip& clip) {
    Features f;
    f.length = clip.length();
    double sum = 0.0;
    int crossings = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        sum += double{clip.samples[i]} * clip.samples[i];
        if (i > 0 && (clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++crossings;
    }
    f.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())));
    f.crossingsPerSecond = static_cast<float>(crossings) / f.length;
    return f;
}

bool Differ(float a, float b) { return std::abs(a - b) > 0.1f * std::max(std::abs(a), std::abs(b)); }

std::filesystem::path WriteFile(const std::filesystem::path& folder, const std::string& text) {
    const std::filesystem::path file = folder / "sounds.json";
    std::ofstream(file) << text;
    return file;
}

}  // namespace

TEST(SoundList, EverySoundNumberHasItsOwnAudibleEffect) {
    SoundCatalog sounds;
    std::string error;
    ASSERT_TRUE(LoadSoundCatalog(std::filesystem::path(FF_CONTENT_DIR) / "sounds.json", &sounds, &error)) << error;
    ASSERT_GE(sounds.clips.size(), 17u);
    std::vector<Features> measured;
    for (const auto& clip : sounds.clips) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        float peak = 0.0f;
        // The catalog's clips are made when first played.
        for (float s : clip->Made()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.1f);    // heard
        EXPECT_LE(peak, 0.95f);   // never clipped
        EXPECT_GT(clip->length(), 0.01f);
        EXPECT_LT(clip->length(), 3.0f);  // a short effect
        measured.push_back(Measure(*clip));
    }
    // Two effects that match in length, loudness and pitch would be hard to tell apart.
    for (size_t i = 0; i < measured.size(); ++i) {
        for (size_t j = i + 1; j < measured.size(); ++j) {
            const bool distinct = Differ(measured[i].length, measured[j].length) ||
                                  Differ(measured[i].rms, measured[j].rms) ||
                                  Differ(measured[i].crossingsPerSecond, measured[j].crossingsPerSecond);
            EXPECT_TRUE(distinct) << sounds.clips[i]->name << " and " << sounds.clips[j]->name;
        }
    }
}

TEST(SoundList, TheSameDescriptionAlwaysSoundsTheSame) {
    engine::SoundDescription d;
    d.name = "test";
    engine::SoundLayer noise;
    noise.wave = engine::Waveform::Noise;
    noise.lowpassHz = 2000.0f;
    d.layers = {noise};
    EXPECT_EQ(engine::SynthesizeSound(d)->samples, engine::SynthesizeSound(d)->samples);
    // A clip made when first played sounds exactly like one made at once, and is made once.
    const std::shared_ptr<const engine::AudioClip> later = engine::SoundWhenFirstPlayed(d);
    EXPECT_TRUE(later->samples.empty());
    EXPECT_EQ(later->Made(), engine::SynthesizeSound(d)->samples);
    EXPECT_EQ(&later->Made(), &later->samples);
    EXPECT_FALSE(later->maker);
    // Layers add up and repeats extend the clip: three 0.1 s beeps 0.05 s apart last 0.4 s.
    engine::SoundLayer beep;
    beep.duration = 0.1f;
    beep.repeats = 3;
    beep.repeatGap = 0.05f;
    d.layers = {beep};
    EXPECT_NEAR(engine::SynthesizeSound(d, 10000)->length(), 0.4f, 1e-3f);
}

// The window makes the clips on a thread of its own while the game may already play one: the
// clip is made once, and a thread that asks meanwhile waits for the whole of it.
TEST(SoundList, AClipAskedForByTwoThreadsAtOnceIsMadeOnceAndWhole) {
    engine::AudioClip clip;
    std::atomic<int> makings{0};
    std::atomic<bool> making{false};
    clip.maker = [&](std::vector<float>& samples) {
        ++makings;
        making = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        samples.assign(1000, 0.5f);
    };
    std::thread ahead([&] { clip.Made(); });
    while (!making) std::this_thread::yield();
    // Asked for while the other thread is still making it.
    const std::vector<float>& samples = clip.Made();
    EXPECT_EQ(samples.size(), 1000u);
    ahead.join();
    EXPECT_EQ(makings, 1);
    EXPECT_FALSE(clip.maker);
}

TEST(SoundList, MalformedDescriptionsAreRefusedWithTheField) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // a fragment of the message
    };
    std::string fine = R"({"number": 0, "name": "a", "layers": [{"wave": "sine"}]})";
    auto list = [&](const std::string& first, int extra) {
        std::string text = "{\"sounds\": [" + first;
        for (int i = 1; i <= extra; ++i) {
            text += ", {\"number\": " + std::to_string(i) + R"(, "name": "s", "layers": [{"wave": "sine"}]})";
        }
        return text + "]}";
    };
    const Case cases[] = {
        {"not JSON", "{\"sounds\": [", "not JSON"},
        {"no list", R"({"sound": []})", "sounds: missing"},
        {"too few", list(fine, 10), "at least 17"},
        {"unknown wave", list(R"({"number": 0, "name": "a", "layers": [{"wave": "hum"}]})", 16), "sounds[0].layers[0].wave"},
        {"misspelt field", list(R"({"number": 0, "name": "a", "layers": [{"duraton": 1}]})", 16), "sounds[0].layers[0].duraton: is not a field of this record"},
        {"text for a number", list(R"({"number": 0, "name": "a", "layers": [{"volume": "loud"}]})", 16), "layers[0].volume: must be a number"},
        {"out of range", list(R"({"number": 0, "name": "a", "layers": [{"volume": 2}]})", 16), "volume must lie between 0 and 1"},
        {"out of order", list(R"({"number": 3, "name": "a", "layers": [{"wave": "sine"}]})", 16), "sounds[0].number: must be 0"},
        {"no layers", list(R"({"number": 0, "name": "a", "layers": []})", 16), "has no layers"},
    };
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    for (const Case& c : cases) {
        const std::filesystem::path file = WriteFile(folder, c.text);
        SoundCatalog sounds;
        std::string error;
        EXPECT_FALSE(LoadSoundCatalog(file, &sounds, &error)) << c.name;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(sounds.clips.empty()) << c.name;
    }
    SoundCatalog sounds;
    std::string error;
    EXPECT_TRUE(LoadSoundCatalog(WriteFile(folder, list(fine, 16)), &sounds, &error)) << error;
    EXPECT_FALSE(LoadSoundCatalog(folder / "missing.json", &sounds, &error));
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(SoundList, TheLevelMusicIsAQuietSeamlessLoop) {
    SoundCatalog sounds;
    std::string error;
    ASSERT_TRUE(LoadSoundCatalog(std::filesystem::path(FF_CONTENT_DIR) / "sounds.json", &sounds, &error)) << error;
    ASSERT_TRUE(sounds.music);
    // Made when first played.
    const std::vector<float>& samples = sounds.music->Made();
    // Long enough not to be heard repeating every moment, and whole beats so the loop keeps time.
    EXPECT_GE(sounds.music->length(), 4.0f);
    EXPECT_NEAR(std::fmod(sounds.music->length(), 0.5f), 0.0f, 1e-3f);
    // The end runs into the start without a click: both lie close to silence.
    ASSERT_GT(samples.size(), 100u);
    EXPECT_LT(std::abs(samples.back() - samples.front()), 0.05f);
    EXPECT_GT(Measure(*sounds.music).rms, 0.05f);  // heard at all

    // A fault in the music is named like a fault in the effects; a list without music loads.
    std::string text = "{\"sounds\": [";
    for (int i = 0; i < 17; ++i) {
        text += std::string(i ? ", " : "") + "{\"number\": " + std::to_string(i) +
                R"(, "name": "s", "layers": [{"wave": "sine"}]})";
    }
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    SoundCatalog loaded;
    EXPECT_TRUE(LoadSoundCatalog(WriteFile(folder, text + "]}"), &loaded, &error)) << error;
    EXPECT_FALSE(loaded.music);
    EXPECT_FALSE(LoadSoundCatalog(WriteFile(folder, text + R"(], "music": {"name": "m", "layers": [{"tempo": 1}]}})"),
                                  &loaded, &error));
    EXPECT_NE(error.find("music.layers[0].tempo: is not a field"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

// Loading and synthesising the sound list.
#include "menus/sound_catalog.h"

#include <limits>
#include <map>

#include "platform/media/sound_synth.h"
#include "content/content_fields.h"
#include "content/content_file.h"

namespace {

using engine::Json;

// The layer fields that hold numbers, and where they go.
const std::map<std::string, float engine::SoundLayer::*, std::less<>>& NumberFields() {
    // Each JSON name maps to a pointer to a float member, so one branch in ReadLayer serves all of
    // them and a new number field needs just a row here.
    static const std::map<std::string, float engine::SoundLayer::*, std::less<>> fields = {
        {"startHz", &engine::SoundLayer::startHz},       {"endHz", &engine::SoundLayer::endHz},
        {"delay", &engine::SoundLayer::delay},           {"duration", &engine::SoundLayer::duration},
        {"attack", &engine::SoundLayer::attack},         {"decayPower", &engine::SoundLayer::decayPower},
        {"volume", &engine::SoundLayer::volume},         {"lowpassHz", &engine::SoundLayer::lowpassHz},
        {"vibratoHz", &engine::SoundLayer::vibratoHz},   {"vibratoDepth", &engine::SoundLayer::vibratoDepth},
        {"tremoloHz", &engine::SoundLayer::tremoloHz},   {"repeatGap", &engine::SoundLayer::repeatGap},
        {"repeatPitch", &engine::SoundLayer::repeatPitch},
    };
    return fields;
}

// Any member may be left out; the ranges are the synthesiser's, checked once the sound is whole.
bool ReadLayer(ContentFields& f, const Json& json, const std::string& where, engine::SoundLayer* layer) {
    // No list of allowed members is given here; the loop below refuses unknown ones itself.
    if (!f.Object(json, where)) return false;
    // Walks the members that are present, so a member left out keeps the value the layer already
    // had.
    for (const auto& [key, value] : json.items()) {
        if (key == "wave") {
            std::string name;
            if (!f.Text(json, where, key, &name)) return false;
            const std::optional<engine::Waveform> wave = engine::WaveformFromName(name);
            if (!wave) {
                return f.Fail(ContentFields::Path(where, key),
                              "must be \"sine\", \"square\", \"saw\", \"triangle\" or \"noise\"");
            }
            layer->wave = *wave;
        } else if (key == "repeats") {
            // The full range of int is allowed: this step checks that the value is an integer that
            // fits, and CheckSoundDescription judges it later.
            if (!f.Integer(json, where, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                           &layer->repeats)) {
                return false;
            }
        } else if (auto it = NumberFields().find(key); it != NumberFields().end()) {
            // lowest() is the most negative float, while min() would be the smallest positive one
            // and refuse 0 and negative values. The member pointer from the table picks the field
            // that receives the number.
            if (!f.Number(json, where, key, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(),
                          &(layer->*(it->second)))) {
                return false;
            }
        } else {
            // A misspelt field fails with its path; otherwise the layer would silently keep its
            // default.
            return f.Fail(ContentFields::Path(where, key), "is not a field of this record");
        }
    }
    return true;
}

// Declared ahead because ReadSound calls it before its definition.
bool ReadLayers(ContentFields& f, const Json& entry, const std::string& where, engine::SoundDescription* description);

bool ReadSound(ContentFields& f, const Json& entry, const std::string& where, std::size_t index,
               engine::SoundDescription* description) {
    if (!f.Object(entry, where)) return false;
    const Json* number = f.Required(entry, where, "number");
    if (!number) return false;
    // The number repeats the entry's position, so an entry inserted or removed in the middle is
    // noticed: the third entry must say 2. The type is tested before get, so a text is never read
    // as a number.
    if (!number->is_number_integer() || number->get<long long>() != static_cast<long long>(index)) {
        return f.Fail(ContentFields::Path(where, "number"), "must be " + std::to_string(index) + ", its place in the list");
    }
    return ReadLayers(f, entry, where, description);
}

// A sound's name and layers, checked as the synthesiser needs them.
bool ReadLayers(ContentFields& f, const Json& entry, const std::string& where, engine::SoundDescription* description) {
    // Shared by the numbered sounds and the music, which has a name and layers but no number.
    if (!f.Text(entry, where, "name", &description->name)) return false;
    if (description->name.empty()) return f.Fail(ContentFields::Path(where, "name"), "must not be empty");
    const Json* layers = f.Array(entry, where, "layers");
    if (!layers) return false;
    const std::string layersField = ContentFields::Path(where, "layers");
    // Layers are appended in file order, so the description must arrive with no layers in it.
    for (std::size_t l = 0; l < layers->size(); ++l) {
        engine::SoundLayer layer;
        if (!ReadLayer(f, (*layers)[l], ContentFields::Path(layersField, l), &layer)) return false;
        description->layers.push_back(layer);
    }
    // Runs after the last layer, because the check takes the whole description. Its fault is
    // reported against the sound, not against one layer.
    if (const std::optional<std::string> fault = engine::CheckSoundDescription(*description)) {
        return f.Fail(where, *fault);
    }
    return true;
}

}  // namespace

// Collects everything in a local catalog, so a fault in any sound or in the music leaves *out
// unchanged.
bool LoadSoundCatalog(const std::filesystem::path& file, SoundCatalog* out, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    ContentFields f(file.string(), error);
    const Json* sounds = f.Array(*document, "", "sounds");
    if (!sounds) return false;
    // Sounds 0 to 16 make 17 entries. More are accepted, and they are numbered and checked in the
    // same way.
    if (sounds->size() < kMinimumSoundCount) {
        return f.Fail("sounds", "the game plays sounds 0 to 16, so at least " + std::to_string(kMinimumSoundCount) +
                                    " are needed");
    }
    SoundCatalog catalog;
    for (std::size_t i = 0; i < sounds->size(); ++i) {
        engine::SoundDescription description;
        // The index goes in twice, as part of the path for messages and as the number the entry
        // must carry.
        if (!ReadSound(f, (*sounds)[i], ContentFields::Path("sounds", i), i, &description)) return false;
        // One clip is added for each entry in order, so a clip's index equals its sound's number.
        catalog.clips.push_back(engine::SoundWhenFirstPlayed(description));
    }
    // The level's music: one loop, as long as its last layer lasts. Without it levels are quiet.
    if (const auto music = document->find("music"); music != document->end()) {
        engine::SoundDescription musicDescription;
        // ReadLayers does not test that its entry is an object. ReadSound does that for the
        // numbered sounds, so the music needs its own test first.
        if (!f.Object(*music, "music") || !ReadLayers(f, *music, "music", &musicDescription)) return false;
        // Made when a level first plays it: a start that plays no level does without it.
        catalog.music = engine::SoundWhenFirstPlayed(musicDescription);
    }
    *out = std::move(catalog);
    return true;
}

// Loading and synthesising the sound list.
#include "scenes/sound_catalog.h"

#include <map>

#include "platform/media/sound_synth.h"
#include "scenes/content_file.h"

namespace {

using engine::Json;

// The layer fields that hold numbers, and where they go.
const std::map<std::string, float engine::SoundLayer::*, std::less<>>& NumberFields() {
    // Each JSON key maps to a pointer to the float member it fills, so ReadLayer handles all these
    // fields in one branch. A further float field needs just a row here; "wave" and "repeats" have
    // other types and their own branches.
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

// Values are written straight into layer as the keys come, so a key left out keeps the default of
// SoundLayer. After a failure the layer may be partly filled, and the caller drops it.
bool ReadLayer(const Json& json, const std::string& where, engine::SoundLayer* layer, std::string* error) {
    if (!json.is_object()) {
        *error = where + ": must be an object";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        const std::string field = where + "." + key;
        if (key == "wave") {
            const std::optional<engine::Waveform> wave =
                value.is_string() ? engine::WaveformFromName(value.get<std::string>()) : std::nullopt;
            if (!wave) {
                *error = field + ": must be \"sine\", \"square\", \"saw\", \"triangle\" or \"noise\"";
                return false;
            }
            layer->wave = *wave;
        } else if (key == "repeats") {
            // A value such as 2.5 is refused instead of being cut down to 2 by the conversion to
            // int.
            if (!value.is_number_integer()) {
                *error = field + ": must be a whole number";
                return false;
            }
            layer->repeats = value.get<int>();
        } else if (auto it = NumberFields().find(key); it != NumberFields().end()) {
            if (!value.is_number()) {
                *error = field + ": must be a number";
                return false;
            }
            // The map supplies the member to set: for "delay" this line assigns layer->delay.
            // Whole numbers are accepted too and become floats. Ranges are not looked at here.
            layer->*(it->second) = value.get<float>();
        } else {
            *error = field + ": unknown field";
            return false;
        }
    }
    return true;
}

}  // namespace

// Clips are collected in a local catalog, so out changes only when the whole list has been read,
// checked and synthesised. The first fault ends the load.
bool LoadSoundCatalog(const std::filesystem::path& file, SoundCatalog* out, std::string* error) {
    const std::optional<Json> document = ReadContentJson(file, error);
    if (!document) return false;
    const std::string name = file.string();
    const Json* sounds = engine::Member(*document, "sounds");
    if (!sounds || !sounds->is_array()) {
        *error = name + ": sounds: must be an array";
        return false;
    }
    // The count is a lower limit, so a longer list is accepted and its further sounds are loaded
    // as well.
    if (sounds->size() < kMinimumSoundCount) {
        *error = name + ": sounds: the game plays sounds 0 to 16, so at least " +
                 std::to_string(kMinimumSoundCount) + " are needed";
        return false;
    }
    SoundCatalog catalog;
    for (size_t i = 0; i < sounds->size(); ++i) {
        const Json& entry = (*sounds)[i];
        const std::string where = name + ": sounds[" + std::to_string(i) + "]";
        const Json* number = engine::Member(entry, "number");
        // The number must equal the zero-based place, which rules out gaps, repeats and
        // reordering. If a new entry is put in at place 3 and the later ones are not renumbered,
        // the old number 3 now stands at place 4 and is reported. This keeps each clip's index in
        // catalog.clips equal to its number.
        if (!number || !number->is_number_integer() || number->get<long long>() != static_cast<long long>(i)) {
            *error = where + ".number: must be " + std::to_string(i) + ", its place in the list";
            return false;
        }
        const Json* soundName = engine::Member(entry, "name");
        const Json* layers = engine::Member(entry, "layers");
        if (!soundName || !soundName->is_string() || soundName->get<std::string>().empty()) {
            *error = where + ".name: must be a text";
            return false;
        }
        if (!layers || !layers->is_array()) {
            *error = where + ".layers: must be an array";
            return false;
        }
        engine::SoundDescription description;
        description.name = soundName->get<std::string>();
        for (size_t l = 0; l < layers->size(); ++l) {
            // A fresh layer for each round keeps values of one layer from leaking into the next
            // when the next leaves a key out.
            engine::SoundLayer layer;
            if (!ReadLayer((*layers)[l], where + ".layers[" + std::to_string(l) + "]", &layer, error)) return false;
            description.layers.push_back(layer);
        }
        // The description is checked as a whole, after its name and all its layers are in and
        // before any sound is made from it.
        if (const std::optional<std::string> fault = engine::CheckSoundDescription(description)) {
            *error = where + ": " + *fault;
            return false;
        }
        // Synthesis happens during loading, so the catalog holds finished clips and not their
        // descriptions.
        catalog.clips.push_back(engine::SynthesizeSound(description));
    }
    *out = std::move(catalog);
    return true;
}

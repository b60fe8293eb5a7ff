// The model catalogue the generation dialog offers when the service has sent none:
// one net, four models with their timbres, modes and correctors. It is written out
// as the service's JSON text, so it takes the same road as a catalogue that came
// from the service.

#include "ai/ModelDescription.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace orvik {

namespace {

// One row of the table that modeDescription searches. The name is the lookup key, so it must match
// the spelling used in the timbre lists.
struct ModeText {
    const char* name;
    const char* desc;
};

// Every mode reads the same in each timbre and model that offers it.
constexpr ModeText kModes[] = {
    {"Experimental", "Experimental mode adds randomness and grit to the equation."},
    {"Normal", "Normal is the default mode with tuned parameters and subtle alteration."},
    {"Crazy", "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."},
    {"Polished", "Polished mode favours clean, balanced sounds that sit well in a mix straight away."},
    {"Complex", "Complex mode layers more modulation and movement into every preset."},
    {"Modern", "Modern mode aims at bright, punchy sounds of current productions."},
    {"Vintage", "Vintage mode leans towards warm, slightly unstable sounds of classic hardware."},
    {"Hybrid", "Hybrid mode blends modern precision with vintage character."},
    {"Textural", "Textural mode turns the timbre into evolving layers and noisy surfaces."},
    {"Clap", "Clap mode generates layered hand claps with short noise bursts."},
    {"Cymbal", "Cymbal mode generates bright metallic crashes and rides with long tails."},
    {"Hi-hat", "Hi-hat mode generates closed and open hats from filtered noise and metal tones."},
    {"Kick", "Kick mode generates bass drums with a pitched body and a sharp click."},
    {"Percussion 1", "Percussion 1 mode generates short tuned hits such as woodblocks and toms of small size."},
    {"Percussion 2", "Percussion 2 mode generates noisy shakers, rims and other one-shot textures."},
    {"Snare", "Snare mode generates snares mixing a tonal body with a noisy rattle."},
    {"Tom-tom", "Tom-tom mode generates pitched drums with a soft attack and a falling tone."},
};

// A timbre as the tables below write it: modes holds names alone, and timbreJson looks up their
// descriptions. The pointers refer to string literals, so copying a timbre copies no text and
// nothing has to be freed.
struct TimbreText {
    const char* name;
    const char* desc;
    std::vector<const char*> modes;
};

// A model with its own copy of its timbre list. The name becomes a key in the JSON, so of two
// models with the same name just the later one would remain.
struct ModelText {
    const char* name;
    const char* version; // opaque to the client; sent back with a request
    const char* desc;
    std::vector<TimbreText> timbres;
};

// Compares through string_view because == on two const char* would compare addresses, not text. A
// name missing from kModes is no error: it gives an empty description, so a misspelt mode would
// appear in the catalogue without its text.
const char* modeDescription(const char* mode) {
    for (const ModeText& m : kModes)
        if (std::string_view(m.name) == mode)
            return m.desc;
    return "";
}

using Json = nlohmann::ordered_json;

// Builds the object for one timbre. Each mode becomes a key that holds its description and the
// same two correctors, both empty objects. For the modes Experimental and Normal the result is
// {desc, modes: {Experimental: {correctors, desc}, Normal: {correctors, desc}}}. ordered_json
// keeps members in the order they are added; plain nlohmann::json would sort them by name.
Json timbreJson(const TimbreText& timbre) {
    Json modes = Json::object();
    for (const char* mode : timbre.modes)
        modes[mode] = {{"correctors", {{"Off", Json::object()}, {"Normal", Json::object()}}},
                       {"desc", modeDescription(mode)}};
    return {{"desc", timbre.desc}, {"modes", modes}};
}

// Assembles the whole tree: net, models, timbres, modes, correctors. The tables are local and may
// go on return, since the JSON holds copies of their texts.
Json catalogueJson() {
    // The first generation's timbres, shared by its two models.
    const TimbreText bass {"Bass", "Bass timbre generates deep and resonant low-frequency oriented tones.", {}};
    const TimbreText lead {"Lead", "Lead timbre generates expressive monophonic lines that cut through a mix.", {}};
    const TimbreText pad {"Pad", "Pad timbre generates wide, slowly evolving sustained sounds.", {}};
    const TimbreText pluck {"Pluck", "Pluck timbre generates short percussive tones with a quick decay.", {}};
    const TimbreText key {"Key", "Key timbre generates playable keyboard sounds from electric pianos to organs.", {}};
    const TimbreText synth {"Synth", "Synth timbre generates all-round polyphonic sounds for chords and riffs.", {}};
    using Modes = std::vector<const char*>;
    // Gives a shared timbre its modes; the list in t is empty and is not read. Bass with twoModes,
    // for example, keeps its name and text and offers Experimental and Normal.
    auto with = [](const TimbreText& t, const Modes& modes) {
        return TimbreText {t.name, t.desc, modes};
    };
    const Modes twoModes {"Experimental", "Normal"};
    const Modes threeModes {"Crazy", "Experimental", "Normal"};
    const Modes polished {"Experimental", "Normal", "Polished"};
    const Modes fourModes {"Crazy", "Experimental", "Normal", "Polished"};
    const Modes character {"Modern", "Vintage", "Hybrid"};
    const std::vector<TimbreText> firstGeneration {
        with(bass, twoModes), with(lead, twoModes), with(pad, threeModes),
        with(pluck, twoModes), with(key, twoModes), with(synth, threeModes),
    };
    // The "Included timbres" line in each text is typed by hand and has to follow any change to
    // the model's list. The last model spells out its timbres in full because their descriptions
    // differ from the shared ones.
    const ModelText models[] = {
        {"Velumna 2023", "r23.a71c",
         "Early knowledge model extremely sufficient for complex Pads.\n"
         "Included timbres: Bass, Lead, Pad, Pluck, Key, Synth.",
         firstGeneration},
        {"Velumna 2024", "r24.0be6",
         "Refined knowledge model with tighter basses and cleaner leads.\n"
         "Included timbres: Bass, Lead, Pad, Pluck, Key, Synth.",
         firstGeneration},
        {"Tamsel 2024", "r24.5d93",
         "Broad model that adds sound effects, drums and a polished mode.\n"
         "Included timbres: Bass, Lead, Pad, Pluck, Key, Synth, FX, Drum.",
         {with(bass, polished), with(lead, polished), with(pad, fourModes), with(pluck, polished),
          with(key, polished), with(synth, fourModes),
          {"FX", "FX timbre generates risers, impacts and other sound effects.", fourModes},
          {"Drum", "Drum timbre generates single drum and percussion hits.",
           {"Clap", "Cymbal", "Hi-hat", "Kick", "Percussion 1", "Percussion 2", "Snare", "Tom-tom"}}}},
        {"Pellith 2024", "r24.c218",
         "Character model trained on modern and vintage instruments alike.\n"
         "Included timbres: Acid, Atmos, Bass, Bell, Key, Lead, Pad, Pluck, Seq, Synth.",
         {{"Acid", "Acid timbre generates squelchy resonant lines for sequenced basses.", {"Experimental", "Polished"}},
          {"Atmos", "Atmos timbre generates airy backgrounds and cinematic beds.", {"Experimental", "Polished", "Complex"}},
          {"Bass", "Bass timbre generates solid low ends from sub basses to growls.", character},
          {"Bell", "Bell timbre generates glassy, inharmonic tones with long decays.",
           {"Experimental", "Polished", "Textural"}},
          {"Key", "Key timbre generates keyboard sounds with natural velocity response.",
           {"Experimental", "Polished", "Complex"}},
          {"Lead", "Lead timbre generates bold solo voices with glide and vibrato.", character},
          {"Pad", "Pad timbre generates lush chords that fill the stereo field.", character},
          {"Pluck", "Pluck timbre generates crisp plucked tones for arpeggios.", character},
          {"Seq", "Seq timbre generates rhythmic sounds made for step sequences.", {"Experimental", "Polished"}},
          {"Synth", "Synth timbre generates versatile polyphonic patches.", {"Modern", "Vintage"}}}},
    };

    Json modelsJson = Json::object();
    for (const ModelText& model : models) {
        Json timbres = Json::object();
        for (const TimbreText& timbre : model.timbres)
            timbres[timbre.name] = timbreJson(timbre);
        modelsJson[model.name] = {{"timbres", timbres}, {"version", model.version}, {"desc", model.desc}};
    }
    // "corrections" belongs to the net and stands beside "models"; it is separate from the
    // "correctors" that timbreJson puts into each mode.
    return {{"Tolvar-AI 1.0", {{"models", modelsJson}, {"corrections", {{"Simple", Json::object()}}}}}};
}

} // namespace

// Builds the text once, on the first call; initialising a local static is thread-safe in C++, and
// later calls return the same string. dump(1) indents by one space and throws on text that is not
// valid UTF-8, so the tables must stay UTF-8.
const std::string& builtInModelCatalogue() {
    static const std::string text = catalogueJson().dump(1);
    return text;
}

} // namespace orvik

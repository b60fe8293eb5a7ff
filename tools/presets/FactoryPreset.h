#pragma once

#include <string>
#include <vector>

namespace orvik::factory {

// One parameter of a preset description, by key. The value is text:
//  - for a list parameter, the name of an item ("Veroziza", "mono_2", "-1", "1/16");
//    matrix sources and destinations are named as the engine's modulation codes are
//    ("LFO1", "Cutoff_1", "Osc2_Pitch");
//  - for a continuous parameter, a normalised number 0..1, or a number with a unit
//    where that key has one: times of envelope stages, LFO fade-ins, echoes and the
//    reverb's pre-delay ("12 ms", "1.5 s"), rates of LFOs and effect LFOs and the
//    equalizer's frequencies ("4 Hz"), equalizer gains ("-3 dB"), fine tuning ("+7 ct"),
//    and matrix amounts towards an oscillator pitch, in semitones per unit of the
//    source ("+12 st").
struct Setting {
    std::string key;
    std::string value;
};

// How a middle C of the preset is heard: pitched at a number of semitones from the
// key played, or not pitched (drums, noise, arpeggios that move the note).
struct Pitch {
    bool pitched = true;
    int semitones = 0;
};

constexpr Pitch pitchedAt(int semitones) { return {true, semitones}; }
inline constexpr Pitch kAtPitch = pitchedAt(0);
inline constexpr Pitch kUnpitched{false, 0};

// A factory preset as readable source. Every key left out keeps its default (the
// "init" sound); the name is the file name, the folder its place in the library.
struct FactoryPreset {
    std::string folder;
    std::string name;
    std::vector<std::string> tags;
    std::string notes;
    std::vector<Setting> settings;
    Pitch pitch;
};

// Every factory preset, in library order (folder by folder).
const std::vector<FactoryPreset>& factoryLibrary();

// The folders of the library, in the order the descriptions are kept.
std::vector<FactoryPreset> bassPresets();
std::vector<FactoryPreset> leadPresets();
std::vector<FactoryPreset> padPresets();
std::vector<FactoryPreset> keysPresets();
std::vector<FactoryPreset> pluckPresets();
std::vector<FactoryPreset> brassAndStringsPresets();
std::vector<FactoryPreset> sequencePresets();
std::vector<FactoryPreset> effectPresets();
std::vector<FactoryPreset> drumPresets();

} // namespace orvik::factory

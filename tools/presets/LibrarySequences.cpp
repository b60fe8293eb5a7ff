/*
 * Lists the arpeggiator and step-sequencer presets of the factory library, and generates the long
 * runs of numbered step settings that would be tedious to write out. Five of the eight entries are
 * built in two parts: a preset with its ordinary settings, and a compact step table that heldSteps
 * or arpSteps expands into key and value texts. The function with joins the two, so the result
 * looks like an entry written by hand. The texts are not checked here; PresetBuilder::build
 * resolves them later and throws on an unknown key, an unusable value or a key set twice.
 */
#include "tools/presets/FactoryPreset.h"

#include <string>

namespace orvik::factory {

namespace {

// The settings of one step-sequencer lane: a flat level per step (start and end alike,
// held), for steps 1.. of sequencer s.
std::vector<Setting> heldSteps(int s, const std::vector<std::string>& levels) {
    // Grows by three settings per level, so the 16 levels of Trance Gate give 48. An empty list of
    // levels gives no settings and leaves the lane at its defaults.
    std::vector<Setting> out;
    // The lane number becomes part of the key, so s = 1 yields stp1_start1, stp1_end1 and
    // stp1_hold1 for the first level.
    const std::string prefix = "stp" + std::to_string(s) + "_";
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // The vector counts from 0 but the keys count from 1, hence k + 1.
        const std::string step = std::to_string(k + 1);
        // Start and end get the same text, which is what makes the step flat. The level stays text
        // until the builder reads it, so it must be something the builder accepts for both keys.
        out.push_back({prefix + "start" + step, levels[k]});
        out.push_back({prefix + "end" + step, levels[k]});
        // Written for each listed step, unlike the tie in arpSteps, which is written only when
        // wanted.
        out.push_back({prefix + "hold" + step, "on"});
    }
    return out;
}

// One arpeggiator step table: a transposition, a level and a tie per step.
struct ArpStep {
    // The transposition in semitones, as text. Values such as 12 or -5 lie outside the 0 to 1 that
    // the builder allows for a bare number on a continuous parameter, so they are accepted only as
    // list items and must be spelled as the list shows them.
    const char* note;
    // The level as text. In Chord Stabs, 0 makes a rest and the values up to 1 make the accents.
    const char* level;
    // Defaults to false, so a table row names it only for a tied step: {"12", "0.6", true} against
    // {"12", "0.3"}.
    bool tie = false;
};

// Expands a table row by row into the keys arp_note, arp_vel and, for ties, arp_hold, each
// followed by the step number. Steps beyond the end of the table get no settings and keep the
// bank's defaults, which is why the eight-step tables go with arp_wrap set to 08.
std::vector<Setting> arpSteps(const std::vector<ArpStep>& steps) {
    std::vector<Setting> out;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        // Row 0 of the table is step 1 in the keys, as in heldSteps.
        const std::string step = std::to_string(k + 1);
        out.push_back({"arp_note" + step, steps[k].note});
        out.push_back({"arp_vel" + step, steps[k].level});
        // An untied step writes nothing and relies on the default. Acid Line ties steps 3, 7 and
        // 11, so its 16 rows give 16 * 2 + 3 = 35 settings.
        if (steps[k].tie)
            out.push_back({"arp_hold" + step, "on"});
    }
    return out;
}

// Takes the preset by value and works on that copy, so a temporary can be passed straight in and a
// named preset would stay unchanged at the caller.
FactoryPreset with(FactoryPreset preset, const std::vector<Setting>& more) {
    // This appends and does not override: a key present both in the preset and in more would be
    // set twice, and build refuses that. Because preset is a copy, more can never be the vector
    // being grown, which insert does not allow.
    preset.settings.insert(preset.settings.end(), more.begin(), more.end());
    return preset;
}

} // namespace

// Returns a new list on each call, with the step tables already expanded, so a caller sees no
// difference between entries written in full and those made by with.
std::vector<FactoryPreset> sequencePresets() {
    // The step tables must agree with the settings beside them. Stepper Melody gives eight levels
    // and stops lane 1 at 08; its amount of +12 st multiplies the levels, so 0.25 is 3 semitones,
    // 0.4167 is 5, 0.5833 is 7, 0.8333 is 10 and 1 is the octave. Changing the amount rescales the
    // whole melody. Lane 2 gets only its time and mode, so its steps are the bank's defaults. List
    // texts such as 02 and 08 keep their leading zero, because items are matched by exact text.
    return {
        {"Sequences and Arpeggios", "Up Arp 16ths", {"Arpeggio", "Pluck", "Tempo", "Dance"},
         "The arpeggiator runs the held chord upwards over two octaves in sixteenths; a plucky saw and pulse "
         "with a dotted echo.",
         {
             {"mix_osc1", "0.68"},
             {"poly", "8"},
             {"arp_on", "on"}, {"arp_mode", "Up"}, {"arp_octave", "02"}, {"arp_speed", "1/16"},
             {"arp_length", "0.4"},
             {"mix_osc2", "0.4"}, {"osc2_ctrlA", "1"}, {"osc2_ctrlB", "0.3"}, {"osc2_fine", "+6 ct"},
             {"flt1_cut", "0.48"}, {"flt1_res", "0.3"},
             {"env1_att", "1 ms"}, {"env1_dec", "250 ms"}, {"env1_sus", "0.3"}, {"env1_rel", "100 ms"},
             {"env2_dec", "150 ms"}, {"env2_sus", "0"}, {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.75"},
             {"env3_target1", "off"},
             {"del_stimeL", "3/16"}, {"del_stimeR", "3/16"}, {"del_fback", "0.35"}, {"del_wet", "0.25"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.82"},
         },
         kUnpitched},

        with({"Sequences and Arpeggios", "Trance Gate", {"Sequenced", "Pad", "Gate", "Tempo"},
              "A wide saw pad chopped into a sixteenth-note pattern by the first step sequencer, which opens and "
              "shuts the oscillator's level in tempo.",
              {
                  {"poly", "8"},
                  {"mix_osc1", "0.02"}, {"osc1_ucnt", "5_Voices"}, {"osc1_udet", "0.65"}, {"osc1_uwid", "0.9"},
                  {"flt1_cut", "0.7"}, {"flt1_res", "0.1"},
                  {"env1_att", "5 ms"}, {"env1_rel", "300 ms"},
                  {"env3_target1", "off"},
                  {"stp1_time", "1/16"}, {"stp1_mode", "sync"},
                  {"slot1_Src1", "Stepper1"}, {"slot1_Trg1", "Osc1_Amp"}, {"slot1_Amt1", "0.95"},
                  {"rev_mode", "plate1"}, {"rev_wet", "0.25"},
                  {"osc1_phase", "0.1"},
                  {"volume", "0.36"},
              },
              kUnpitched},
             heldSteps(1, {"1", "0", "1", "1", "0", "1", "0", "1", "1", "0", "1", "1", "0", "1", "1", "0"})),

        with({"Sequences and Arpeggios", "Step Melody", {"Arpeggio", "Melodic", "FM", "Tempo"},
              "One key plays a whole phrase: the arpeggiator's step mode transposes every step from the last key "
              "pressed. A bright FM pluck.",
              {
                  {"poly", "8"},
                  {"arp_on", "on"}, {"arp_mode", "Step"}, {"arp_speed", "1/16"}, {"arp_wrap", "08"},
                  {"arp_length", "0.5"},
                  {"mix_osc1", "0.55"}, {"osc1_type", "FM"}, {"osc1_ctrlA", "0.1"}, {"osc1_ctrlB", "0.25"},
                  {"flt1_type", "Zadiv"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.75"},
                  {"env1_att", "1 ms"}, {"env1_dec", "300 ms"}, {"env1_sus", "0.2"}, {"env1_rel", "150 ms"},
                  {"env2_dec", "120 ms"}, {"env2_sus", "0"},
                  {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.75"},
                  {"env3_target1", "off"},
                  {"del_pingpong", "on"}, {"del_stimeL", "1/8"}, {"del_stimeR", "1/8"}, {"del_wet", "0.25"},
                  {"osc1_phase", "0.1"},
                  {"volume", "1"},
              },
              kUnpitched},
             arpSteps({{"0", "0.8"}, {"12", "0.6"}, {"7", "0.7"}, {"3", "0.6"},
                       {"10", "0.8"}, {"7", "0.6"}, {"15", "0.7"}, {"12", "0.6"}})),

        with({"Sequences and Arpeggios", "Chord Stabs", {"Arpeggio", "Chord", "Stab", "House"},
              "The held chord restruck in a syncopated rhythm by the arpeggiator's chord mode; the step levels "
              "make the accents and the rests, the last step drops a fourth.",
              {
                  {"mix_osc1", "0.58"},
                  {"poly", "12"}, {"velocity", "1"},
                  {"arp_on", "on"}, {"arp_mode", "Chord"}, {"arp_speed", "1/16"}, {"arp_wrap", "08"},
                  {"arp_velocity", "Step"}, {"arp_length", "0.35"},
                  {"osc1_ctrlA", "0.5"}, {"osc1_ctrlB", "0.35"},
                  {"mix_osc2", "0.34"}, {"osc2_wave", "Organ_2"}, {"osc2_wtmix", "1"},
                  {"flt1_cut", "0.6"}, {"flt1_res", "0.25"},
                  {"env1_att", "1 ms"}, {"env1_dec", "200 ms"}, {"env1_sus", "0.25"}, {"env1_rel", "80 ms"},
                  {"env3_target1", "off"},
                  {"rev_mode", "plate2"}, {"rev_wet", "0.3"},
                  {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
                  {"volume", "1"},
              },
              kUnpitched},
             arpSteps({{"0", "1"}, {"0", "0"}, {"0", "0"}, {"0", "0.7"},
                       {"0", "0"}, {"0", "0.9"}, {"0", "0"}, {"-5", "0.7"}})),

        {"Sequences and Arpeggios", "Random Bleeps", {"Arpeggio", "Random", "FM", "Bleep"},
         "Held notes come back in random order across three octaves, each bleep filtered to a new random "
         "brightness by a sample-and-hold LFO.",
         {
             {"mix_osc1", "0.9"},
             {"poly", "8"},
             {"arp_on", "on"}, {"arp_mode", "Random"}, {"arp_octave", "03"}, {"arp_speed", "1/16"},
             {"arp_length", "0.3"},
             {"osc1_type", "FM"}, {"osc1_ctrlA", "0.25"}, {"osc1_ctrlB", "0.45"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.6"}, {"flt1_res", "0.3"},
             {"env1_att", "1 ms"}, {"env1_dec", "150 ms"}, {"env1_sus", "0.1"}, {"env1_rel", "80 ms"},
             {"env3_target1", "off"},
             {"lfo1_sync", "on"}, {"lfo1_time", "1/16"}, {"lfo1_form", "S&H"}, {"lfo1_mono", "on"},
             {"lfo1_target1", "Cutoff_1"}, {"lfo1_amt1", "0.78"},
             {"del_pingpong", "on"}, {"del_stimeL", "1/8"}, {"del_stimeR", "3/16"}, {"del_fback", "0.4"},
             {"del_wet", "0.3"},
             {"osc1_phase", "0.1"},
             {"volume", "1"},
         },
         kUnpitched},

        with({"Sequences and Arpeggios", "Acid Line", {"Sequenced", "Acid", "Mono", "Bass"},
              "A sliding acid bass line from a single key: step transpositions, ties that glide, and step levels "
              "that open the red low-pass through the arpeggiator's step output.",
              {
                  {"mode", "mono_2"}, {"glide", "0.25"},
                  {"arp_on", "on"}, {"arp_mode", "Step"}, {"arp_speed", "1/16"}, {"arp_length", "0.6"},
                  {"osc1_oct", "-1"},
                  {"flt1_type", "Dizeroz"}, {"flt1_mode", "RedLP4"}, {"flt1_cut", "0.3"}, {"flt1_res", "0.8"},
                  {"env1_att", "1 ms"}, {"env1_rel", "50 ms"},
                  {"env2_dec", "160 ms"}, {"env2_sus", "0"}, {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.72"},
                  {"env3_target1", "off"},
                  {"slot1_Src1", "ArpStep"}, {"slot1_Trg1", "Cutoff_1"}, {"slot1_Amt1", "0.75"},
                  {"shp_mode", "tube3"}, {"shp_drive", "0.25"}, {"shp_wet", "0.4"},
                  {"osc1_phase", "0.1"},
                  {"volume", "1"},
              },
              kUnpitched},
             arpSteps({{"0", "1"}, {"0", "0.3"}, {"12", "0.6", true}, {"12", "0.3"},
                       {"0", "0.5"}, {"3", "0.9"}, {"0", "0.3", true}, {"-2", "0.4"},
                       {"0", "1"}, {"12", "0.4"}, {"10", "0.6", true}, {"7", "0.3"},
                       {"0", "0.7"}, {"0", "0.3"}, {"15", "0.9"}, {"12", "0.4"}})),

        with({"Sequences and Arpeggios", "Stepper Melody", {"Sequenced", "Melodic", "Tempo", "Pulse"},
              "The first step sequencer plays a melody by moving the pitch in held steps while the second "
              "plucks the filter open on every step. Hold one key and listen.",
              {
                  {"poly", "6"},
                  {"osc1_ctrlA", "0.7"}, {"osc1_ctrlB", "0.3"},
                  {"flt1_cut", "0.42"}, {"flt1_res", "0.35"},
                  {"env1_att", "2 ms"}, {"env1_rel", "200 ms"},
                  {"env3_target1", "off"},
                  {"stp1_time", "1/8"}, {"stp1_mode", "sync"}, {"stp1_stop", "08"},
                  {"stp2_time", "1/16"}, {"stp2_mode", "sync"},
                  {"slot1_Src1", "Stepper1"}, {"slot1_Trg1", "Osc1_Pitch"}, {"slot1_Amt1", "+12 st"},
                  {"slot2_Src1", "Stepper2"}, {"slot2_Trg1", "Cutoff_1"}, {"slot2_Amt1", "0.72"},
                  {"del_stimeL", "3/16"}, {"del_stimeR", "1/4"}, {"del_wet", "0.2"},
                  {"osc1_phase", "0.1"},
                  {"volume", "0.6"},
              },
              kUnpitched},
             heldSteps(1, {"0", "0.25", "0.5833", "0.8333", "1", "0.5833", "0.25", "0.4167"})),

        {"Sequences and Arpeggios", "Swing Arp", {"Arpeggio", "Swing", "Tempo", "Pluck"},
         "Up and down over three octaves with a heavy shuffle: the arpeggiator's swing stretches every other "
         "sixteenth.",
         {
             {"mix_osc1", "0.89"},
             {"poly", "8"},
             {"arp_on", "on"}, {"arp_mode", "Up/Down"}, {"arp_octave", "03"}, {"arp_speed", "1/16"},
             {"arp_swing", "0.68"}, {"arp_length", "0.45"},
             {"osc1_ctrlA", "1"}, {"osc1_ctrlB", "0.42"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.55"}, {"flt1_res", "0.35"},
             {"env1_att", "1 ms"}, {"env1_dec", "200 ms"}, {"env1_sus", "0.15"}, {"env1_rel", "120 ms"},
             {"env3_target1", "off"},
             {"del_stimeL", "1/8"}, {"del_stimeR", "1/4"}, {"del_fback", "0.3"}, {"del_wet", "0.22"},
             {"osc1_phase", "0.1"},
             {"volume", "1"},
         },
         kUnpitched},
    };
}

} // namespace orvik::factory

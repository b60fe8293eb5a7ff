/*
 * Lists the plucked presets of the factory library as plain data: seven entries, each with a
 * folder, a name, tags, notes, a list of key and value texts and a closing constant. Nothing is
 * computed or checked here. PresetBuilder::build lays the texts over the bank's default values and
 * turns each one into a control value, while checkLibrary tests the names, tags and notes. A
 * parameter that an entry does not mention therefore keeps its default, and a mistyped key or
 * value still compiles but makes build throw.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// Builds the list afresh on each call and returns it by value, so a caller may alter what it gets.
// Values are written in three ways. A bare number on a continuous parameter is the control
// position from 0 to 1, not a time or a pitch. A number with a unit is a physical quantity that
// the builder converts: 300 ms becomes 300 * 0.001 = 0.3 s, and +6 ct becomes 0.06 semitones. A
// list item is given by its shown text, matched exactly; the 12 of poly is one, since a continuous
// parameter would refuse a bare 12.
std::vector<FactoryPreset> pluckPresets() {
    // Settings may stand in any order within an entry, because build holds filter modes and
    // modulation amounts back until the rest is set, but a key may appear only once. Some keys
    // depend on others. flt1_mode is looked up among the modes of the filter type in force, so
    // changing flt1_type can make the mode text unknown. env3_amt1 can say +0.8 st only while
    // env3_target1 names an oscillator pitch; towards other targets an amount must be a bare
    // number. A new entry needs a name unused in its folder, of at most 24 bytes, and one to five
    // tags.
    return {
        {"Pluck", "Bright Harp", {"Pluck", "Harp", "Bright"},
         "A saw and a triangle an octave up, plucked through the black two-pole low-pass and left to ring in a "
         "plate.",
         {
             {"poly", "12"},
             {"mix_osc2", "0.3"}, {"osc2_oct", "1"}, {"osc2_wave", "Tri"}, {"osc2_wtmix", "1"},
             {"flt1_type", "Dizeroz"}, {"flt1_mode", "BlackLP2"}, {"flt1_cut", "0.42"}, {"flt1_res", "0.3"},
             {"flt_keytrack", "0.8"},
             {"env1_att", "0"}, {"env1_dec", "1.5 s"}, {"env1_sus", "0"}, {"env1_rel", "1 s"},
             {"env2_dec", "300 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.8"},
             {"env3_target1", "off"},
             {"rev_mode", "plate1"}, {"rev_wet", "0.3"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.5"},
         },
         kAtPitch},

        {"Pluck", "Comb String", {"Pluck", "String", "Physical", "Natural"},
         "A burst of noise excites a comb filter that follows the keyboard, and the comb's feedback rings on as "
         "a plucked string. Resonance sets how long it sustains.",
         {
             {"poly", "12"},
             {"mix_osc1", "0.02"}, {"osc1_type", "Noise"}, {"osc1_key", "off"}, {"osc1_ctrlA", "0.4"},
             {"flt1_type", "Combo"}, {"flt1_mode", "Mono_+"}, {"flt1_cut", "0.4742"}, {"flt1_res", "0.93"},
             {"flt_keytrack", "1"},
             {"env1_att", "0"}, {"env1_rel", "400 ms"},
             {"env4_dec", "15 ms"}, {"env4_sus", "0"}, {"env4_target1", "Osc1_Amp"}, {"env4_amt1", "1"},
             {"env3_target1", "off"},
             {"rev_mode", "ambience"}, {"rev_wet", "0.25"},
             {"osc1_phase", "0.1"},
             {"volume", "0.36"},
         },
         kAtPitch},

        {"Pluck", "Sitar Bend", {"Pluck", "Sitar", "Ethnic"},
         "The sitar wave struck slightly sharp and bending down into tune, through the three-pole ladder, with "
         "a long decay, a distant echo and a one-stage phaser turning slowly in the buzz.",
         {
             {"mix_osc1", "0.9"},
             {"poly", "10"},
             {"osc1_wave", "Sitar"}, {"osc1_wtmix", "1"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP3"}, {"flt1_cut", "0.76"}, {"flt1_res", "0.25"},
             {"env1_att", "0"}, {"env1_dec", "2 s"}, {"env1_sus", "0"}, {"env1_rel", "600 ms"},
             {"env3_dec", "200 ms"}, {"env3_sus", "0"}, {"env3_target1", "Osc1_Pitch"}, {"env3_amt1", "+0.8 st"},
             {"del_stimeL", "1/4"}, {"del_stimeR", "3/8"}, {"del_fback", "0.3"}, {"del_color", "0.3"},
             {"del_wet", "0.2"},
             {"phs_stages", "1_stage"}, {"phs_rate", "0.3 Hz"}, {"phs_fback", "0.6"}, {"phs_wet", "0.3"},
             {"osc1_phase", "0.1"},
             {"volume", "1"},
         },
         kAtPitch},

        {"Pluck", "Marimba", {"Pluck", "Mallet", "FM", "Wooden"},
         "A sine struck by a modulator two octaves up, the brightness gone almost at once, the body ringing a "
         "little longer.",
         {
             {"poly", "12"},
             {"osc1_type", "FM"}, {"osc1_ctrlA", "0.04"}, {"osc1_ctrlB", "0.5"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.78"},
             {"env1_att", "0"}, {"env1_dec", "650 ms"}, {"env1_sus", "0"}, {"env1_rel", "300 ms"},
             {"env2_dec", "60 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.8"},
             {"env3_target1", "off"},
             {"rev_mode", "ambience"}, {"rev_wet", "0.3"},
             {"osc1_phase", "0.1"},
             {"volume", "0.52"},
         },
         kAtPitch},

        {"Pluck", "Nylon Pick", {"Pluck", "Guitar", "Acoustic", "Soft"},
         "Two guitar waves a few cents apart under a quickly closing three-pole low-pass: the pick, then the "
         "body.",
         {
             {"poly", "12"}, {"velocity", "0.7"},
             {"osc1_wave", "Guitar_1"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.3"}, {"osc2_wave", "Guitar_3"}, {"osc2_wtmix", "1"}, {"osc2_fine", "+6 ct"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP3"}, {"flt1_cut", "0.58"}, {"flt1_res", "0.1"},
             {"flt_keytrack", "0.7"},
             {"env1_att", "0"}, {"env1_dec", "2.5 s"}, {"env1_sus", "0"}, {"env1_rel", "300 ms"},
             {"env2_dec", "160 ms"}, {"env2_sus", "0.2"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.75"},
             {"env3_target1", "off"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.6"},
         },
         kAtPitch},

        {"Pluck", "Kalimba Drops", {"Pluck", "Mallet", "FM", "Echo"},
         "A sine phase-modulated at three times its pitch for an instant, echoing from side to side.",
         {
             {"poly", "12"},
             {"osc1_type", "HardFM"}, {"osc1_ctrlA", "0.05"}, {"osc1_ctrlB", "0.7"},
             {"flt1_type", "off"},
             {"env1_att", "0"}, {"env1_dec", "900 ms"}, {"env1_sus", "0"}, {"env1_rel", "400 ms"},
             {"env2_dec", "80 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.85"},
             {"env3_target1", "off"},
             {"del_pingpong", "on"}, {"del_stimeL", "1/8"}, {"del_stimeR", "1/8"}, {"del_fback", "0.4"},
             {"del_wet", "0.3"},
             {"osc1_phase", "0.1"},
             {"volume", "0.51"},
         },
         kAtPitch},

        {"Pluck", "Echo Pluck", {"Pluck", "Echo", "Stereo", "Dance"},
         "Two pulses pinned left and right, plucked by the ladder's envelope; every note bounces across the "
         "stereo field in dotted eighths.",
         {
             {"poly", "12"},
             {"osc1_ctrlA", "0.8"}, {"osc1_ctrlB", "0.4"}, {"osc1_ucnt", "2_Voices"}, {"osc1_udet", "0.5"},
             {"osc1_uwid", "1"},
             {"flt1_cut", "0.4"}, {"flt1_res", "0.4"},
             {"env1_att", "0"}, {"env1_dec", "400 ms"}, {"env1_sus", "0"}, {"env1_rel", "200 ms"},
             {"env2_dec", "180 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.8"},
             {"env3_target1", "off"},
             {"del_pingpong", "on"}, {"del_wide", "1"}, {"del_stimeL", "3/16"}, {"del_stimeR", "3/16"},
             {"del_fback", "0.5"}, {"del_color", "0.3"}, {"del_wet", "0.4"},
             {"rev_mode", "plate1"}, {"rev_wet", "0.2"},
             {"osc1_phase", "0.1"},
             {"volume", "0.6"},
         },
         kAtPitch},
    };
}

} // namespace orvik::factory

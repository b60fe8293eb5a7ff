/*
 * Holds the brass and strings folder as data: seven presets, from sections and ensembles to solo
 * voices, each with its settings, tags, player's note and sounding pitch. The function is one of
 * those factoryLibrary runs through, and its presets enter the library together, in the order
 * written here. Five of them are polyphonic with eight voices; Solo Trumpet and Cello Solo use
 * mono_2 with a glide, so that legato notes slide. Every value is text that is interpreted
 * elsewhere, so the compiler accepts a wrong name or unit without complaint.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// Returns a fresh vector by value on each call. Some settings only make sense together and should
// be changed as a group: a wave chosen for an oscillator comes with its wtmix at 1, equalizer
// bands come with eq_power on, and a target comes with the amount of the same number. One source
// can feed two targets: in Horn Swell slot1_Src1 is Velocity, and it drives Env1_Att through Trg1
// and Amt1 and Env2_Att through Trg2 and Amt2. Tremolo Strings does the same with Stepper2 for
// both oscillator levels, so that neither sounds on steadily between strokes.
std::vector<FactoryPreset> brassAndStringsPresets() {
    // The folder text is repeated in each block and has to be identical, as it is the preset's
    // place in the library. The last field follows the lowest octave setting: Cello Solo lowers
    // osc1 and Horn Swell only osc2, and both state -12, while the five that set no octave use
    // kAtPitch. Times and rates work together: the trumpet's 5 Hz vibrato has a 200 ms cycle, so
    // its 700 ms fade-in spans 3.5 cycles. At 120 BPM the 1/32 steps of Tremolo Strings last 62.5
    // ms, or sixteen a second.
    return {
        {"Brass and Strings", "Brass Section", {"Brass", "Ensemble", "Bright", "Analog"},
         "Three saws and a brass wave with a filter that blooms after the attack; the harder you play, the "
         "further it opens. A warm shaper gives the section its edge.",
         {
             {"poly", "8"}, {"velocity", "0.6"},
             {"osc1_ucnt", "3_Voices"}, {"osc1_udet", "0.6"}, {"osc1_uwid", "0.6"},
             {"mix_osc2", "0.3"}, {"osc2_wave", "Brass_1"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.45"}, {"flt1_res", "0.1"}, {"flt_keytrack", "0.7"},
             {"env1_att", "30 ms"}, {"env1_rel", "250 ms"},
             {"env2_att", "80 ms"}, {"env2_dec", "500 ms"}, {"env2_sus", "0.55"}, {"env2_rel", "300 ms"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.75"}, {"env2_vel1", "0.6"},
             {"env3_target1", "off"},
             {"shp_mode", "warm"}, {"shp_drive", "0.2"}, {"shp_wet", "0.4"},
             {"rev_mode", "hall"}, {"rev_wet", "0.22"},
             {"volume", "0.64"},
         },
         kAtPitch},

        {"Brass and Strings", "Solo Trumpet", {"Brass", "Solo", "Mono", "Expressive"},
         "A single brass voice with a bright blip at each attack, a vibrato that arrives late, and a breath "
         "controller on the filter.",
         {
             {"mix_osc1", "0.66"},
             {"mode", "mono_2"}, {"glide", "0.12"},
             {"osc1_wave", "Brass_2"}, {"osc1_wtmix", "1"},
             {"flt1_cut", "0.55"}, {"flt1_res", "0.15"}, {"flt_keytrack", "0.8"},
             {"env1_att", "25 ms"}, {"env1_rel", "180 ms"},
             {"env2_att", "30 ms"}, {"env2_dec", "300 ms"}, {"env2_sus", "0.6"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.7"},
             {"env3_target1", "off"},
             {"lfo1_rate", "5 Hz"}, {"lfo1_fadein", "700 ms"}, {"lfo1_amp", "0.3"},
             {"lfo1_target1", "Osc1_Pitch"}, {"lfo1_amt1", "+1 st"},
             {"slot1_Src1", "Breath"}, {"slot1_Trg1", "Cutoff_1"}, {"slot1_Amt1", "0.7"},
             {"rev_mode", "plate2"}, {"rev_wet", "0.2"},
             {"volume", "1"},
         },
         kAtPitch},

        {"Brass and Strings", "String Machine", {"Strings", "Ensemble", "Vintage", "PWM"},
         "Four pulse-multiplied saws through the deepest chorus, softened at the top: the string machine of "
         "late-seventies records.",
         {
             {"poly", "8"},
             {"osc1_type", "SawPwm"}, {"osc1_ctrlB", "0.3"}, {"osc1_ucnt", "4_Voices"}, {"osc1_udet", "0.55"},
             {"osc1_uwid", "0.8"},
             {"flt1_cut", "0.65"},
             {"env1_att", "300 ms"}, {"env1_rel", "1.2 s"},
             {"env3_target1", "off"},
             {"chr_mode", "06"}, {"chr_depth", "0.6"}, {"chr_wet", "0.6"},
             {"soft", "on"},
             {"eq_power", "on"}, {"eq_hi_frq", "6 kHz"}, {"eq_hi_lev", "-4 dB"},
             {"volume", "0.36"},
         },
         kAtPitch},

        {"Brass and Strings", "Violin Ensemble", {"Strings", "Ensemble", "Orchestral", "Warm"},
         "Five violin voices spread wide, each with its own slightly drifting vibrato, bowing in slowly, "
         "widened by a chorus and playing in a hall. The mod wheel deepens the vibrato.",
         {
             {"poly", "8"},
             {"osc1_wave", "Violin_1"}, {"osc1_wtmix", "1"}, {"osc1_ucnt", "5_Voices"}, {"osc1_udet", "0.55"},
             {"osc1_uwid", "0.9"},
             {"mix_osc2", "0.25"}, {"osc2_wave", "Violin_2"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.72"},
             {"env1_att", "350 ms"}, {"env1_rel", "800 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "5.5 Hz"}, {"lfo1_amp", "0.3"}, {"lfo1_target1", "All_Osc_Pitch"},
             {"lfo1_amt1", "+0.8 st"},
             {"slot1_Src1", "ModWheel"}, {"slot1_Trg1", "LFO1_Amt1"}, {"slot1_Amt1", "0.8"},
             {"chr_mode", "01"}, {"chr_wet", "0.3"},
             {"rev_mode", "hall"}, {"rev_wet", "0.35"},
             {"volume", "0.86"},
         },
         kAtPitch},

        {"Brass and Strings", "Cello Solo", {"Strings", "Solo", "Mono", "Dark"},
         "A low bowed voice that slides between legato notes, with a vibrato that grows while the note is held.",
         {
             {"mix_osc1", "0.78"},
             {"mode", "mono_2"}, {"glide", "0.2"},
             {"osc1_oct", "-1"}, {"osc1_wave", "Violin_3"}, {"osc1_wtmix", "1"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP3"}, {"flt1_cut", "0.6"}, {"flt1_res", "0.15"},
             {"env1_att", "120 ms"}, {"env1_rel", "400 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "4.8 Hz"}, {"lfo1_fadein", "1.2 s"}, {"lfo1_amp", "0.35"},
             {"lfo1_target1", "Osc1_Pitch"}, {"lfo1_amt1", "+0.8 st"},
             {"eq_power", "on"}, {"eq_low_frq", "120 Hz"}, {"eq_low_lev", "+3 dB"},
             {"rev_mode", "hall"}, {"rev_wet", "0.25"},
             {"volume", "1"},
         },
         pitchedAt(-12)},

        {"Brass and Strings", "Horn Swell", {"Brass", "Swell", "Soft", "Cinematic"},
         "French-horn swells: the brass wave and a soft saw fade in through the state-variable low-pass; play "
         "harder for a quicker entry.",
         {
             {"poly", "8"},
             {"osc1_wave", "Brass_1"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.3"}, {"osc2_oct", "-1"}, {"osc2_ctrlA", "0.3"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.5"}, {"flt1_res", "0.1"},
             {"env1_att", "600 ms"}, {"env1_rel", "700 ms"},
             {"env2_att", "900 ms"}, {"env2_sus", "1"}, {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.66"},
             {"env3_target1", "off"},
             {"slot1_Src1", "Velocity"}, {"slot1_Trg1", "Env1_Att"}, {"slot1_Amt1", "0.3"},
             {"slot1_Trg2", "Env2_Att"}, {"slot1_Amt2", "0.3"},
             {"rev_mode", "hall"}, {"rev_decay", "0.75"}, {"rev_wet", "0.4"},
             {"volume", "0.46"},
         },
         pitchedAt(-12)},

        {"Brass and Strings", "Tremolo Strings", {"Strings", "Tremolo", "Tempo", "Cinematic"},
         "Bowed strings in tempo-locked thirty-second-note tremolo: the second step sequencer shapes every "
         "stroke of both oscillators.",
         {
             {"poly", "8"},
             {"mix_osc1", "0.02"}, {"osc1_ucnt", "2_Voices"}, {"osc1_udet", "0.5"}, {"osc1_uwid", "0.7"},
             {"mix_osc2", "0.02"}, {"osc2_wave", "Violin_2"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.62"},
             {"env1_att", "60 ms"}, {"env1_rel", "500 ms"},
             {"env3_target1", "off"},
             {"stp2_time", "1/32"}, {"stp2_mode", "sync"},
             {"slot1_Src1", "Stepper2"}, {"slot1_Trg1", "Osc1_Amp"}, {"slot1_Amt1", "0.92"},
             {"slot1_Trg2", "Osc2_Amp"}, {"slot1_Amt2", "0.9"},
             {"rev_mode", "hall"}, {"rev_wet", "0.3"},
             {"volume", "0.68"},
         },
         kAtPitch},
    };
}

} // namespace orvik::factory

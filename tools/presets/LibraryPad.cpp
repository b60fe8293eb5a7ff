/*
 * Returns eight sustained sounds as lists of text settings; nothing is played or calculated here.
 * They follow one plan: a wide or layered source fades in over 120 ms to 800 ms, passes through
 * slow filtering or modulation in most cases, and ends in a reverb. Releases of 900 ms to 2 s let
 * one chord overlap the next, so polyphony matters, and each entry asks for 6 or 8 notes. Levels
 * are set per entry, from 0.17 to 1, because the sources and resonances differ so much in
 * loudness. A change to voices, resonance or feedback therefore calls for another look at volume.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// Every call returns its own vector, and the last field of each entry has to match what is heard.
// Evolving Tables adds an organ wave an octave up, but its main wave stays on the key, so it is
// kAtPitch. Fifth Stack Pad sets no oscillator octave, yet it is pitchedAt(-12): the mark there
// belongs to the chord chosen by osc1_uoct, and must be reconsidered if that chord changes. Unison
// multiplies the load as well, since Glass Choir with 5 voices and 8 notes can reach 5 x 8 = 40
// oscillator voices, against 4 x 6 = 24 for the fifth stack.
std::vector<FactoryPreset> padPresets() {
    // Warm Analog Pad reaches full level in 500 ms, but its filter envelope takes 1.2 s, so the
    // tone goes on opening for 700 ms more; both releases are 1.2 s, so filter and level close
    // together. Comb Shimmer sets flt_keytrack to 1 so that the comb moves with the key, which its
    // kAtPitch mark relies on. The phaser sweep at 0.12 Hz takes 1 / 0.12 = 8.3 s, the eight
    // seconds its description promises. In Macro Morph Pad wtmix 0.15 and rev_wet 0.1 are low
    // starting points which Mod1 and Mod2 raise, so higher bases would shorten the macros' reach.
    return {
        {"Pad", "Warm Analog Pad", {"Pad", "Analog", "Warm", "Wide"},
         "Four detuned saws and a soft pulse under a slow filter envelope, chorused and set in a hall. A classic "
         "polyphonic pad that opens as it is held.",
         {
             {"poly", "8"},
             {"osc1_ucnt", "4_Voices"}, {"osc1_udet", "0.6"}, {"osc1_uwid", "0.7"},
             {"mix_osc2", "0.35"}, {"osc2_ctrlA", "0.5"}, {"osc2_ctrlB", "0.3"}, {"osc2_fine", "-7 ct"},
             {"flt1_cut", "0.55"}, {"flt1_res", "0.15"}, {"flt_keytrack", "0.6"},
             {"env1_att", "500 ms"}, {"env1_rel", "1.2 s"},
             {"env2_att", "1.2 s"}, {"env2_dec", "2 s"}, {"env2_sus", "0.4"}, {"env2_rel", "1.2 s"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.7"},
             {"env3_target1", "off"},
             {"chr_mode", "J8"}, {"chr_wet", "0.45"},
             {"rev_mode", "hall"}, {"rev_decay", "0.7"}, {"rev_wet", "0.35"},
             {"volume", "0.55"},
         },
         kAtPitch},

        {"Pad", "Glass Choir", {"Pad", "Vocal", "Choir", "Airy"},
         "Five formant voices across the stereo field, drifting between vowels at random, thickened by a chorus, in a "
         "long shimmering room.",
         {
             {"poly", "8"},
             {"osc1_type", "Vowel"}, {"osc1_ctrlA", "0.45"}, {"osc1_ctrlB", "0.45"},
             {"osc1_ucnt", "5_Voices"}, {"osc1_udet", "0.55"}, {"osc1_uwid", "1"},
             {"env1_att", "700 ms"}, {"env1_rel", "1.5 s"},
             {"env3_target1", "off"},
             {"lfo1_rate", "0.3 Hz"}, {"lfo1_form", "S&G"}, {"lfo1_target1", "Osc1_CtrlA"}, {"lfo1_amt1", "0.78"},
             {"chr_mode", "04"}, {"chr_wet", "0.3"},
             {"rev_mode", "aura"}, {"rev_decay", "0.7"}, {"rev_wet", "0.5"},
             {"volume", "0.29"},
         },
         kAtPitch},

        {"Pad", "Evolving Tables", {"Pad", "Wavetable", "Evolving", "Digital"},
         "A slow LFO steps the oscillator through the vocal and robotic waves of the table while a thin organ "
         "wave sits an octave above; the dimension reverb blurs the seams.",
         {
             {"poly", "8"},
             {"osc1_wave", "Vocal_2"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.2"}, {"osc2_oct", "1"}, {"osc2_wave", "Organ_3"}, {"osc2_wtmix", "1"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.72"},
             {"env1_att", "400 ms"}, {"env1_rel", "1.5 s"},
             {"env3_target1", "off"},
             {"lfo1_rate", "0.15 Hz"}, {"lfo1_form", "Tri"}, {"lfo1_sym", "1"},
             {"lfo1_target1", "Osc1_Wave"}, {"lfo1_amt1", "0.78"},
             {"rev_mode", "dmension"}, {"rev_wet", "0.4"},
             {"volume", "0.41"},
         },
         kAtPitch},

        {"Pad", "Comb Shimmer", {"Pad", "Metallic", "Evolving", "Stereo"},
         "Saws and a little noise through a resonant comb tuned differently on each side; a very slow LFO "
         "sweeps the comb, and the sparkling reverb catches its overtones.",
         {
             {"poly", "8"},
             {"osc1_ucnt", "3_Voices"}, {"osc1_udet", "0.5"}, {"osc1_phase", "0.1"},
             {"mix_osc2", "0.1"}, {"osc2_type", "Noise"}, {"osc2_phase", "0.1"},
             {"flt1_type", "Combo"}, {"flt1_mode", "Stereo_+"}, {"flt1_cut", "0.4742"}, {"flt1_res", "0.7"},
             {"flt_keytrack", "1"},
             {"env1_att", "300 ms"}, {"env1_rel", "1.5 s"},
             {"env3_target1", "off"},
             {"lfo1_rate", "0.1 Hz"}, {"lfo1_form", "Sin"}, {"lfo1_phase", "0.045"}, {"lfo1_target1", "Cutoff_1"}, {"lfo1_amt1", "0.56"},
             {"rev_mode", "sparkles"}, {"rev_wet", "0.4"},
             {"volume", "0.17"},
         },
         kAtPitch},

        {"Pad", "Breath Pad", {"Pad", "Noise", "Soft", "Airy"},
         "Pink noise filtered a resonant octave below each key and blended with its sine, over a soft triangle: "
         "a breathy pad that sits behind everything, whispering through a slow vowel phaser.",
         {
             {"poly", "8"},
             {"osc1_type", "Noise"}, {"osc1_ctrlA", "0.3"}, {"osc1_ctrlB", "0.85"}, {"osc1_wtmix", "0.5"},
             {"osc1_uwid", "1"},
             {"mix_osc2", "0.35"}, {"osc2_wave", "Tri"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.65"},
             {"env1_att", "800 ms"}, {"env1_rel", "2 s"},
             {"env3_target1", "off"},
             {"phs_stages", "vowelHi"}, {"phs_rate", "0.1 Hz"}, {"phs_wet", "0.35"},
             {"rev_mode", "ambience"}, {"rev_wet", "0.5"},
             {"volume", "0.33"},
         },
         kAtPitch},

        {"Pad", "Phaser Sweep Pad", {"Pad", "PWM", "Moving", "Classic"},
         "Pulse-multiplied saws through the ladder and then a four-pole high-pass in series, into a six-stage "
         "phaser with strong feedback turning once every eight seconds.",
         {
             {"poly", "8"},
             {"osc1_type", "SawPwm"}, {"osc1_ctrlB", "0.4"}, {"osc1_ucnt", "3_Voices"}, {"osc1_udet", "0.55"},
             {"osc1_uwid", "0.8"},
             {"flt1_cut", "0.7"},
             {"flt2_type", "Veroziza"}, {"flt2_mode", "HP4"}, {"flt2_cut", "0.32"},
             {"env1_att", "300 ms"}, {"env1_rel", "1 s"},
             {"env3_target1", "off"},
             {"phs_stages", "6_stages"}, {"phs_rate", "0.12 Hz"}, {"phs_fback", "0.8"}, {"phs_spread", "0.7"},
             {"phs_wet", "0.6"},
             {"rev_mode", "plate2"}, {"rev_wet", "0.3"},
             {"volume", "0.24"},
         },
         kAtPitch},

        {"Pad", "Fifth Stack Pad", {"Pad", "Chord", "Unison", "Bright"},
         "One key, four voices in fifths and octaves: the unison chord turns every note into an open stack. "
         "Through the three-pole ladder and a plate.",
         {
             {"poly", "6"},
             {"osc1_ucnt", "4_Voices"}, {"osc1_uoct", "Perfect5th"}, {"osc1_udet", "0.35"}, {"osc1_uwid", "0.6"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP3"}, {"flt1_cut", "0.66"}, {"flt1_res", "0.2"},
             {"env1_att", "120 ms"}, {"env1_rel", "900 ms"},
             {"env2_att", "400 ms"}, {"env2_dec", "1.5 s"}, {"env2_sus", "0.3"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.68"},
             {"env3_target1", "off"},
             {"rev_mode", "plate1"}, {"rev_wet", "0.35"},
             {"volume", "0.72"},
         },
         pitchedAt(-12)},

        {"Pad", "Macro Morph Pad", {"Pad", "Macro", "Evolving", "Strings"},
         "Macro 1 morphs a violin wave out of a saw and opens the filter with it; macro 2 pulls the pad into "
         "the reverb. Both start half way.",
         {
             {"mix_osc1", "0.54"},
             {"poly", "8"},
             {"osc1_wave", "Violin_2"}, {"osc1_wtmix", "0.15"}, {"osc1_ucnt", "3_Voices"}, {"osc1_udet", "0.5"},
             {"osc1_uwid", "0.6"},
             {"flt1_cut", "0.52"}, {"flt1_res", "0.1"},
             {"env1_att", "450 ms"}, {"env1_rel", "1.4 s"},
             {"env3_target1", "off"},
             {"macro1", "0.5"}, {"macro2", "0.5"},
             {"slot1_Src1", "Mod1"}, {"slot1_Trg1", "Osc1_WTMix"}, {"slot1_Amt1", "0.8"},
             {"slot1_Trg2", "Cutoff_1"}, {"slot1_Amt2", "0.72"},
             {"slot2_Src1", "Mod2"}, {"slot2_Trg1", "Rev_DryWet"}, {"slot2_Amt1", "0.9"},
             {"rev_mode", "hall"}, {"rev_wet", "0.1"},
             {"volume", "1"},
         },
         kAtPitch},
    };
}

} // namespace orvik::factory

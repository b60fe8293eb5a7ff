/*
 * Collects six sound-design patches, from a riser to a drone, as text settings returned whole to
 * the caller. What ties them together is movement: an envelope or LFO is routed to oscillator
 * pitch, a timbre control or the filter, and a phaser, echo or reverb carries the result further.
 * The crusher is the exception, since its character comes from fixed shaper settings. The closing
 * pitch mark differs from entry to entry, because some sweep or ignore the key's pitch while
 * others still sound a definite note.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// The list is rebuilt at each call and returned by value, so a caller can reorder or extend its
// vector without affecting another caller. The last field has to agree with the settings. Noise
// Riser has key tracking off, and the siren and the zap bend their pitch by many semitones, so
// these three are kUnpitched. Space Drone sets osc1_oct to -1, one octave or 12 semitones down,
// and is therefore pitchedAt(-12); move that octave and the mark must move too. Each entry also
// sets env3_target1 to off, so envelope 3 adds no movement through that target.
std::vector<FactoryPreset> effectPresets() {
    // The riser opens over the 1.5 s of env2_att, and env2_sus at 1 keeps it open instead of
    // letting it sink back. Robot Voice picks a new vowel at 8 Hz, every 125 ms, and the siren's
    // 0.5 Hz triangle takes 2 s per cycle. Space Drone runs its LFOs at 0.07 Hz and 0.11 Hz, about
    // 14.3 s and 9.1 s, so depth and filter drift against each other and line up again only after
    // 100 s; equal rates would make the motion sound regular. Lo-Fi Crusher keeps shp_hq off
    // because the aliasing is part of its sound.
    return {
        {"Effects", "Noise Riser", {"FX", "Riser", "Noise", "Transition"},
         "Noise whose own filter sweeps up from the bottom as long as the key is held, swirled by a phaser and "
         "thrown into a large hall: a build-up for the end of a phrase.",
         {
             {"poly", "4"},
             {"osc1_type", "Noise"}, {"osc1_key", "off"}, {"osc1_ctrlA", "0.05"}, {"osc1_ctrlB", "0.6"},
             {"osc1_uwid", "1"},
             {"flt1_type", "off"},
             {"env1_att", "300 ms"}, {"env1_rel", "1.5 s"},
             {"env2_att", "1.5 s"}, {"env2_sus", "1"}, {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.88"},
             {"env3_target1", "off"},
             {"phs_stages", "5_stages"}, {"phs_rate", "0.4 Hz"}, {"phs_fback", "0.75"}, {"phs_wet", "0.5"},
             {"rev_mode", "hall"}, {"rev_decay", "0.8"}, {"rev_wet", "0.5"},
             {"volume", "0.2"},
         },
         kUnpitched},

        {"Effects", "Lo-Fi Crusher", {"FX", "Lo-Fi", "Crushed", "Digital"},
         "A synth wave through the shaper's band filter and crusher at the plain rate: fewer bits, a lower "
         "sample rate, the aliasing of cheap samplers.",
         {
             {"poly", "8"},
             {"osc1_wave", "Synth_2"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.25"}, {"osc2_fine", "-10 ct"}, {"osc2_wave", "Para_3"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.85"},
             {"env1_att", "2 ms"}, {"env1_dec", "1 s"}, {"env1_sus", "0.6"}, {"env1_rel", "200 ms"},
             {"env3_target1", "off"},
             {"shp_mode", "flt+dcm"}, {"shp_band", "on"}, {"shp_hq", "off"}, {"shp_bit", "0.38"},
             {"shp_sr", "0.72"}, {"shp_hicut", "0.8"}, {"shp_lowcut", "0.25"}, {"shp_wet", "1"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.48"},
         },
         kAtPitch},

        {"Effects", "Alarm Siren", {"FX", "Siren", "Alarm", "Moving"},
         "The alarm wave swept up and down by a slow triangle LFO on its pitch, echoing into the distance.",
         {
             {"mode", "mono_2"},
             {"osc1_wave", "Alarm_1"}, {"osc1_wtmix", "1"},
             {"flt1_cut", "0.8"},
             {"env1_att", "20 ms"}, {"env1_rel", "400 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "0.5 Hz"}, {"lfo1_form", "Tri"}, {"lfo1_phase", "0.045"},
             {"lfo1_target1", "Osc1_Pitch"}, {"lfo1_amt1", "+10 st"},
             {"del_pingpong", "on"}, {"del_stimeL", "1/4"}, {"del_stimeR", "1/4"}, {"del_fback", "0.5"},
             {"del_wet", "0.35"},
             {"volume", "1"},
         },
         kUnpitched},

        {"Effects", "Robot Voice", {"FX", "Robot", "Vocal", "Formant"},
         "A robotic wave sung through the formant filters, the vowel jumping at random eight times a second; "
         "a synced carrier beside it buzzes like a ring modulator, and the phaser's vowel mode gives it a second mouth.",
         {
             {"poly", "6"},
             {"osc1_type", "Vowel"}, {"osc1_wave", "Robo_2"}, {"osc1_wtmix", "1"}, {"osc1_ctrlB", "0.35"},
             {"mix_osc2", "0.25"}, {"osc2_type", "AMSync"}, {"osc2_ctrlB", "0.4"}, {"osc2_ctrlA", "0.6"},
             {"flt1_cut", "0.85"},
             {"env1_att", "5 ms"}, {"env1_rel", "150 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "8 Hz"}, {"lfo1_form", "S&H"}, {"lfo1_target1", "Osc1_CtrlA"}, {"lfo1_amt1", "0.95"},
             {"chr_mode", "03"}, {"chr_wet", "0.35"},
             {"phs_stages", "vowelMid"}, {"phs_rate", "0.3 Hz"}, {"phs_wet", "0.4"},
             {"volume", "0.5"},
         },
         kAtPitch},

        {"Effects", "Laser Zap", {"FX", "Laser", "Zap", "Percussive"},
         "A sci-fi zap: FM with its pitch diving four octaves in a blink, bounced between the speakers by a "
         "fast ping-pong echo.",
         {
             {"poly", "6"},
             {"osc1_type", "FM"}, {"osc1_oct", "1"}, {"osc1_ctrlA", "0.3"}, {"osc1_ctrlB", "0.33"},
             {"flt1_type", "off"},
             {"env1_att", "0"}, {"env1_dec", "350 ms"}, {"env1_sus", "0"}, {"env1_rel", "100 ms"},
             {"env2_dec", "160 ms"}, {"env2_sus", "0"}, {"env2_target1", "Osc1_Pitch"}, {"env2_amt1", "+40 st"},
             {"env3_target1", "off"},
             {"del_pingpong", "on"}, {"del_stimeL", "1/16"}, {"del_stimeR", "1/16"}, {"del_fback", "0.55"},
             {"del_wet", "0.35"},
             {"osc1_phase", "0.1"},
             {"volume", "0.53"},
         },
         kUnpitched},

        {"Effects", "Space Drone", {"FX", "Drone", "Atmosphere", "Dark"},
         "Three wide voices of doubled-rate FM drifting under two very slow LFOs, one on the depth and one on "
         "the filter, inside the longest reverb.",
         {
             {"poly", "6"},
             {"osc1_type", "HardFM"}, {"osc1_oct", "-1"}, {"osc1_wave", "Inter_1"}, {"osc1_ctrlA", "0.2"},
             {"osc1_ctrlB", "0.2"}, {"osc1_ucnt", "3_Voices"}, {"osc1_udet", "0.5"}, {"osc1_uwid", "1"},
             {"flt1_cut", "0.6"}, {"flt1_res", "0.3"},
             {"env1_att", "1 s"}, {"env1_rel", "3 s"},
             {"env3_target1", "off"},
             {"lfo2_rate", "0.07 Hz"}, {"lfo2_target1", "Osc1_CtrlA"}, {"lfo2_amt1", "0.75"},
             {"lfo3_rate", "0.11 Hz"}, {"lfo3_form", "Para_3"}, {"lfo3_morph", "0.3"}, {"lfo3_target1", "Cutoff_1"}, {"lfo3_amt1", "0.66"},
             {"rev_mode", "aura"}, {"rev_decay", "0.9"}, {"rev_damp", "0.3"}, {"rev_wet", "0.6"},
             {"volume", "0.7"},
         },
         pitchedAt(-12)},
    };
}

} // namespace orvik::factory

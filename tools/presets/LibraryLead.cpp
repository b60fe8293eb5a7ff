/*
 * Provides eight solo voices as text settings, returned in one vector. Each selects a mono mode,
 * and where a glide is set the pitch slides between notes instead of jumping. Movement comes by
 * three routes that can meet on one control: an envelope shapes the start of the note, an LFO
 * keeps it moving while held, and a modulation slot lets the player push it further with the
 * wheel. All entries are marked kAtPitch, so pitch effects must leave the note centred on its key,
 * which is why the vibratos are set to a semitone or less and the one octave jump is brief.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// Entries fix only the settings they care about, and the rest still matters. Seven Saw Lead names
// neither osc1_type nor osc1_wave, so its saws come from the values beneath the entry, and a
// change to those would alter it with no edit here. Where a wave is named for that plain
// oscillator, as in Breathy Whistle, osc1_wtmix goes to 1 so that the named wave is the one heard.
// The vector is new at each call. A further entry is one more braced block with its fields in the
// same order: category, name, tags, description, settings, pitch mark.
std::vector<FactoryPreset> leadPresets() {
    // Sync Scream has two sources on Osc1_CtrlB: env2 falls in 700 ms to a sustain of 0.2, and the
    // wheel adds to it, so it still has room once the envelope settles. Chip Lead needs a step,
    // not a slide: env2 has no attack or decay and full sustain, then drops to 0 in 60 ms, taking
    // the +12 st with it. Its 7 Hz vibrato fades in over 300 ms, about two cycles, and so stays
    // weak during the jump. Seven Saw Lead's wheel raises LFO1_Amp from 0.3, which leaves some
    // vibrato with the wheel down.
    return {
        {"Lead", "Sync Scream", {"Lead", "Sync", "Mono", "Bright"},
         "A hard-synced carrier windowed by its master: the envelope sweeps the carrier down from three octaves "
         "above on every note, and the mod wheel pushes it back up while you hold it.",
         {
             {"mix_osc1", "0.85"},
             {"mode", "mono_1"}, {"glide", "0.25"},
             {"osc1_type", "AMSync"}, {"osc1_ctrlA", "0.3"}, {"osc1_ctrlB", "0.15"},
             {"mix_osc2", "0.32"}, {"osc2_fine", "+8 ct"},
             {"flt1_cut", "0.82"}, {"flt1_res", "0.15"},
             {"env1_att", "2 ms"}, {"env1_rel", "200 ms"},
             {"env2_dec", "700 ms"}, {"env2_sus", "0.2"},
             {"env2_target1", "Osc1_CtrlB"}, {"env2_amt1", "0.75"},
             {"env3_target1", "off"},
             {"slot1_Src1", "ModWheel"}, {"slot1_Trg1", "Osc1_CtrlB"}, {"slot1_Amt1", "0.8"},
             {"del_pingpong", "on"}, {"del_stimeL", "1/8"}, {"del_stimeR", "1/8"}, {"del_fback", "0.3"},
             {"del_wet", "0.22"},
             {"rev_mode", "plate1"}, {"rev_wet", "0.3"},
             {"volume", "1"},
         },
         kAtPitch},

        {"Lead", "Seven Saw Lead", {"Lead", "Unison", "Wide", "Trance"},
         "Seven saws spread across the stereo field, gliding between notes. The vibrato fades in after the "
         "attack; the mod wheel deepens it.",
         {
             {"mix_osc1", "0.64"},
             {"mode", "mono_1"}, {"glide", "0.22"},
             {"osc1_ucnt", "7_Voices"}, {"osc1_udet", "0.72"}, {"osc1_uwid", "0.8"},
             {"flt1_cut", "0.78"}, {"flt1_res", "0.1"},
             {"env1_att", "3 ms"}, {"env1_rel", "300 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "5.5 Hz"}, {"lfo1_form", "Sin"}, {"lfo1_fadein", "600 ms"}, {"lfo1_amp", "0.3"},
             {"lfo1_target1", "All_Osc_Pitch"}, {"lfo1_amt1", "+1 st"},
             {"slot1_Src1", "ModWheel"}, {"slot1_Trg1", "LFO1_Amp"}, {"slot1_Amt1", "0.8"},
             {"chr_mode", "J8"}, {"chr_wet", "0.3"},
             {"rev_mode", "hall"}, {"rev_wet", "0.3"},
             {"volume", "0.81"},
         },
         kAtPitch},

        {"Lead", "PWM Solo", {"Lead", "PWM", "Mono", "Classic"},
         "A saw multiplied by a pulse whose width an LFO keeps turning, through the one-pole-per-stage ladder. "
         "The echo answers from side to side.",
         {
             {"mix_osc1", "0.96"},
             {"mode", "mono_2"}, {"glide", "0.15"},
             {"osc1_type", "SawPwm"}, {"osc1_ctrlB", "0.35"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP4"}, {"flt1_cut", "0.72"}, {"flt1_res", "0.35"},
             {"env1_att", "4 ms"}, {"env1_rel", "250 ms"},
             {"env3_target1", "off"},
             {"lfo2_rate", "0.7 Hz"}, {"lfo2_form", "Tri"}, {"lfo2_target1", "Osc1_CtrlB"}, {"lfo2_amt1", "0.8"},
             {"del_pingpong", "on"}, {"del_stimeL", "1/4"}, {"del_stimeR", "1/4"}, {"del_fback", "0.45"},
             {"del_color", "0.35"}, {"del_wet", "0.3"},
             {"volume", "1"},
         },
         kAtPitch},

        {"Lead", "Chip Lead", {"Lead", "Chiptune", "Lo-Fi", "Square"},
         "A square wave from an old games machine: bits and sample rate crushed, a fast vibrato, and the first "
         "of each note jumping an octave up for a moment.",
         {
             {"mix_osc1", "0.56"},
             {"mode", "mono_2"},
             {"osc1_ctrlA", "1"}, {"osc1_ctrlB", "0.25"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP1"}, {"flt1_cut", "0.9"},
             {"env1_att", "1 ms"}, {"env1_rel", "60 ms"},
             {"env2_att", "0"}, {"env2_dec", "0"}, {"env2_sus", "1"}, {"env2_slt", "60 ms"}, {"env2_sll", "0"},
             {"env2_target1", "Osc1_Pitch"}, {"env2_amt1", "+12 st"},
             {"env3_target1", "off"},
             {"lfo1_rate", "7 Hz"}, {"lfo1_form", "Tri"}, {"lfo1_fadein", "300 ms"},
             {"lfo1_target1", "Osc1_Pitch"}, {"lfo1_amt1", "+1 st"},
             {"shp_mode", "dcm"}, {"shp_bit", "0.5"}, {"shp_sr", "0.88"}, {"shp_wet", "1"},
             {"osc1_phase", "0.1"},
             {"volume", "1"},
         },
         kAtPitch},

        {"Lead", "Hard Edge Lead", {"Lead", "FM", "Aggressive", "Distorted"},
         "A synth wave phase-modulated by itself at twice the rate, swept by a phaser and then clipped: loud, "
         "brassy and hard at the edges.",
         {
             {"mode", "mono_2"}, {"glide", "0.1"},
             {"osc1_type", "HardFM"}, {"osc1_wave", "Synth_1"}, {"osc1_ctrlA", "0.35"}, {"osc1_ctrlB", "0.5"},
             {"flt1_cut", "0.75"}, {"flt1_res", "0.2"},
             {"env1_att", "2 ms"}, {"env1_rel", "150 ms"},
             {"env2_dec", "500 ms"}, {"env2_sus", "0.4"},
             {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.72"},
             {"env3_target1", "off"},
             {"phs_pre", "on"}, {"phs_stages", "4_stages"}, {"phs_rate", "0.5 Hz"}, {"phs_fback", "0.7"},
             {"phs_wet", "0.5"},
             {"shp_mode", "clip"}, {"shp_drive", "0.25"}, {"shp_wet", "0.6"},
             {"volume", "0.82"},
         },
         kAtPitch},

        {"Lead", "Talkbox Lead", {"Lead", "Vocal", "Formant", "Funky"},
         "The formant oscillator talks: an LFO walks it through the vowels and the mod wheel opens the mouth "
         "wider. Chorused for width.",
         {
             {"mode", "mono_2"}, {"glide", "0.18"},
             {"osc1_type", "Vowel"}, {"osc1_ctrlA", "0.3"}, {"osc1_ctrlB", "0.3"}, {"osc1_ucnt", "2_Voices"},
             {"osc1_udet", "0.55"}, {"osc1_uwid", "0.5"},
             {"env1_att", "5 ms"}, {"env1_rel", "200 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "1.6 Hz"}, {"lfo1_form", "Tri"}, {"lfo1_target1", "Osc1_CtrlA"}, {"lfo1_amt1", "0.85"},
             {"slot1_Src1", "ModWheel"}, {"slot1_Trg1", "Osc1_CtrlB"}, {"slot1_Amt1", "0.8"},
             {"chr_mode", "02"}, {"chr_wet", "0.4"},
             {"volume", "0.6"},
         },
         kAtPitch},

        {"Lead", "Breathy Whistle", {"Lead", "Soft", "Breath", "Airy"},
         "A pure tone with a breath of band-passed noise beside it, sliding between notes and ringing into a "
         "large hall.",
         {
             {"mode", "mono_2"}, {"glide", "0.3"},
             {"osc1_wave", "TriSine"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.22"}, {"osc2_type", "Noise"}, {"osc2_key", "off"}, {"osc2_ctrlA", "0.42"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.8"},
             {"env1_att", "60 ms"}, {"env1_rel", "300 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "5 Hz"}, {"lfo1_fadein", "800 ms"}, {"lfo1_target1", "All_Osc_Pitch"},
             {"lfo1_amt1", "+0.6 st"},
             {"rev_mode", "hall"}, {"rev_decay", "0.75"}, {"rev_wet", "0.45"},
             {"volume", "0.92"},
         },
         kAtPitch},

        {"Lead", "Fold Lead", {"Lead", "Distorted", "Bright", "Mono"},
         "A saw driven into the folding shaper filter: the envelope folds it hard at the start of each note and "
         "lets it relax; velocity decides how far.",
         {
             {"mix_osc1", "0.82"},
             {"mode", "mono_2"},
             {"osc1_ctrlA", "0.4"}, {"osc1_ctrlB", "0.45"},
             {"flt1_type", "Shaper"}, {"flt1_mode", "Foldback"}, {"flt1_cut", "0.46"}, {"flt1_res", "0.1"},
             {"env1_att", "2 ms"}, {"env1_rel", "150 ms"},
             {"env2_dec", "800 ms"}, {"env2_sus", "0.15"},
             {"env2_target1", "Reso_1"}, {"env2_amt1", "0.9"}, {"env2_vel1", "0.8"},
             {"env3_target1", "off"},
             {"rev_mode", "plate2"}, {"rev_wet", "0.25"},
             {"volume", "1"},
         },
         kAtPitch},
    };
}

} // namespace orvik::factory

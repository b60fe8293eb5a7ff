/*
 * Describes the bass folder as plain data: eight presets, each a block of text settings with tags,
 * a note for the player and the pitch at which it sounds. factoryLibrary calls the function here
 * once and puts the result first in the library, so the order of the blocks is the order of the
 * presets there. Nothing in the code below checks a key or a value. They are strings, so a
 * misspelt one compiles and can only be noticed by whatever reads the settings later.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// Each call builds a new vector, and the order of the blocks and of the settings inside them is
// kept. Settings are a list and not a map, so a key written twice stays in it twice. All eight
// presets start osc1 an octave down, switch env3_target1 off and set osc1_phase to 0.1; the four
// that use the second oscillator give osc2_phase the same value. A new bass that leaves one of
// these out gets the default instead, so it will differ from its neighbours there. Each block
// closes its settings with the volume, chosen per sound, from 0.33 to 1.
std::vector<FactoryPreset> bassPresets() {
    // Fields are filled by position: folder, name, tags, notes, settings, pitch. Swapped folder
    // and name, or a comma lost between two tags, still compile; "Bass" "Mono" becomes the single
    // tag "BassMono". The pitch must follow the octave settings by hand: Rubber Sub has
    // oscillators at -1 and -2 octaves and states the lower, -24 semitones, so middle C (60) is
    // heard as 36, while the other seven state -12, which is 48. Tempo values are parts of a whole
    // note: at 120 BPM the Acid Squelch echoes of 3/16 and 1/8 last 375 and 250 ms.
    return {
        {"Bass", "Rubber Sub", {"Bass", "Analog", "Mono", "Warm"},
         "A round mono bass: a half-open pulse over a sine an octave below, through the four-pole low-pass with "
         "its own envelope. Legato notes glide into each other.",
         {
             {"mix_osc1", "0.63"},
             {"mode", "mono_2"}, {"glide", "0.35"},
             {"osc1_oct", "-1"}, {"osc1_ctrlA", "0.6"}, {"osc1_ctrlB", "0.3"},
             {"mix_osc2", "0.5"}, {"osc2_oct", "-2"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.42"}, {"flt1_res", "0.35"}, {"flt_keytrack", "0.7"},
             {"env1_att", "1 ms"}, {"env1_rel", "80 ms"},
             {"env2_dec", "250 ms"}, {"env2_sus", "0.2"}, {"env2_rel", "150 ms"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.7"},
             {"env3_target1", "off"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "1"},
         },
         pitchedAt(-24)},

        {"Bass", "Acid Squelch", {"Bass", "Acid", "Mono", "Resonant"},
         "A sliding saw through the driven red low-pass, its envelope opened harder by harder notes. Play "
         "overlapping notes for the slides; the tube shaper and a dotted echo do the rest.",
         {
             {"mix_osc1", "0.71"},
             {"mode", "mono_2"}, {"glide", "0.3"},
             {"osc1_oct", "-1"},
             {"flt1_type", "Dizeroz"}, {"flt1_mode", "RedLP4"}, {"flt1_cut", "0.38"}, {"flt1_res", "0.6"},
             {"env1_att", "1 ms"}, {"env1_rel", "60 ms"},
             {"env2_dec", "180 ms"}, {"env2_sus", "0"}, {"env2_dec_crv", "Exp1"}, {"env2_rel", "100 ms"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.8"}, {"env2_vel1", "0.85"},
             {"env3_target1", "off"},
             {"shp_mode", "tube1"}, {"shp_drive", "0.35"}, {"shp_wet", "0.5"},
             {"del_stimeL", "3/16"}, {"del_stimeR", "1/8"}, {"del_fback", "0.35"}, {"del_wet", "0.2"},
             {"osc1_phase", "0.1"},
             {"volume", "1"},
         },
         pitchedAt(-12)},

        {"Bass", "FM Slap", {"Bass", "FM", "Digital", "Punchy"},
         "A two-operator bass: the modulator an octave above the carrier strikes hard and falls back fast, like "
         "a thumb on a string. The compressor keeps it tight.",
         {
             {"osc1_type", "FM"}, {"osc1_oct", "-1"}, {"osc1_ctrlA", "0.12"}, {"osc1_ctrlB", "0.25"},
             {"flt1_type", "Zadiv"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.72"}, {"flt1_res", "0.2"},
             {"env1_att", "1 ms"}, {"env1_dec", "600 ms"}, {"env1_sus", "0.55"}, {"env1_rel", "120 ms"},
             {"env2_dec", "150 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.8"},
             {"env3_target1", "off"},
             {"x-comp", "0.4"},
             {"osc1_phase", "0.1"},
             {"volume", "0.45"},
         },
         pitchedAt(-12)},

        {"Bass", "Beating Saw Bass", {"Bass", "Unison", "Dark", "Moving"},
         "Three detuned saws against a fourth, a slow LFO rolling the state-variable low-pass and a phaser "
         "turning underneath: the long, beating bass of dark dance music.",
         {
             {"osc1_oct", "-1"}, {"osc1_ucnt", "3_Voices"}, {"osc1_udet", "0.65"}, {"osc1_uwid", "0.3"},
             {"mix_osc2", "0.4"}, {"osc2_oct", "-1"}, {"osc2_fine", "+12 ct"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "LP2"}, {"flt1_cut", "0.55"}, {"flt1_res", "0.3"},
             {"env1_att", "2 ms"}, {"env1_rel", "150 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "0.4 Hz"}, {"lfo1_form", "Sin"}, {"lfo1_target1", "Cutoff_1"}, {"lfo1_amt1", "0.64"},
             {"phs_stages", "3_stages"}, {"phs_rate", "0.2 Hz"}, {"phs_wet", "0.35"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.41"},
         },
         pitchedAt(-12)},

        {"Bass", "Wobble Machine", {"Bass", "Wobble", "Tempo", "Aggressive"},
         "An LFO locked to the tempo opens and shuts the black four-pole low-pass in eighths, while the square "
         "an octave below goes through a band-pass linked to it in parallel. The mod wheel doubles the wobble "
         "up to sixteenths; a hard shaper and the compressor add the grit.",
         {
             {"mode", "mono_2"},
             {"mix_osc1", "0.54"}, {"osc1_oct", "-1"},
             {"mix_osc2", "0.38"}, {"osc2_oct", "-1"}, {"osc2_ctrlA", "1"}, {"osc2_mixto", "1"},
             {"flt1_type", "Dizeroz"}, {"flt1_mode", "BlackLP4"}, {"flt1_cut", "0.42"}, {"flt1_res", "0.55"},
             {"flt2_type", "Razeroz"}, {"flt2_mode", "BP2"}, {"flt2_cut", "0.62"}, {"flt2_res", "0.4"},
             {"flt_rout", "parallel"}, {"flt_link", "on"}, {"flt_balance", "0.45"},
             {"env1_att", "2 ms"}, {"env1_rel", "80 ms"},
             {"env3_target1", "off"},
             {"lfo1_sync", "on"}, {"lfo1_time", "1/8"}, {"lfo1_form", "Sin"}, {"lfo1_phase", "0.045"},
             {"lfo1_target1", "Cutoff_1"}, {"lfo1_amt1", "0.85"},
             {"slot1_Src1", "ModWheel"}, {"slot1_Trg1", "LFO1_Rate"}, {"slot1_Amt1", "0.7"},
             {"shp_mode", "hard"}, {"shp_drive", "0.3"}, {"shp_wet", "0.35"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"x-comp", "0.2"},
             {"volume", "0.5"},
         },
         pitchedAt(-12)},

        {"Bass", "Vowel Bass", {"Bass", "Vocal", "Formant"},
         "The formant oscillator sings a vowel that its envelope turns from \"a\" towards \"u\" on every note, "
         "then a saturating shaper filter thickens it and a vowel phaser moves underneath.",
         {
             {"osc1_type", "Vowel"}, {"osc1_oct", "-1"}, {"osc1_ctrlA", "0.15"}, {"osc1_ctrlB", "0.15"},
             {"flt1_type", "Shaper"}, {"flt1_mode", "Saturate"}, {"flt1_cut", "0.42"}, {"flt1_res", "0.3"},
             {"env1_att", "2 ms"}, {"env1_rel", "120 ms"},
             {"env2_dec", "400 ms"}, {"env2_sus", "0.3"},
             {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.8"},
             {"env3_target1", "off"},
             {"phs_stages", "vowelLow"}, {"phs_rate", "0.25 Hz"}, {"phs_wet", "0.3"},
             {"x-comp", "0.3"},
             {"osc1_phase", "0.1"},
             {"volume", "0.33"},
         },
         pitchedAt(-12)},

        {"Bass", "HardFM Growler", {"Bass", "FM", "Aggressive", "Mono"},
         "Doubled-rate FM of a wave by itself at twice its pitch: the mod wheel pushes the depth from a growl "
         "into a roar, a slow LFO keeps it alive and a folding shaper adds teeth.",
         {
             {"mix_osc1", "0.98"},
             {"mode", "mono_1"}, {"glide", "0.2"},
             {"osc1_type", "HardFM"}, {"osc1_oct", "-1"}, {"osc1_wave", "Para_2"},
             {"osc1_ctrlA", "0.25"}, {"osc1_ctrlB", "0.5"}, {"osc1_wtmix", "0.3"},
             {"flt1_cut", "0.62"}, {"flt1_res", "0.25"},
             {"env1_att", "2 ms"}, {"env1_rel", "100 ms"},
             {"env3_target1", "off"},
             {"slot1_Src1", "ModWheel"}, {"slot1_Trg1", "Osc1_CtrlA"}, {"slot1_Amt1", "0.8"},
             {"lfo2_rate", "0.8 Hz"}, {"lfo2_target1", "Osc1_CtrlA"}, {"lfo2_amt1", "0.6"},
             {"shp_mode", "fbtri"}, {"shp_drive", "0.25"}, {"shp_wet", "0.35"},
             {"osc1_phase", "0.1"},
             {"volume", "1"},
         },
         pitchedAt(-12)},

        {"Bass", "Deep Pluck Bass", {"Bass", "Pluck", "Warm"},
         "A square with a breath of noise, plucked by a fast filter envelope and left to ring; the equalizer "
         "lifts the lows and the warm stage rounds them.",
         {
             {"osc1_oct", "-1"}, {"osc1_ctrlA", "1"},
             {"mix_osc2", "0.15"}, {"osc2_type", "Noise"}, {"osc2_ctrlA", "0.5"}, {"osc2_key", "off"},
             {"flt1_cut", "0.34"}, {"flt1_res", "0.2"}, {"flt_keytrack", "0.75"},
             {"env1_att", "1 ms"}, {"env1_dec", "900 ms"}, {"env1_sus", "0.3"}, {"env1_rel", "150 ms"},
             {"env2_dec", "120 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.72"},
             {"env3_target1", "off"},
             {"eq_power", "on"}, {"eq_low_frq", "80 Hz"}, {"eq_low_lev", "+5 dB"}, {"eq_hi_lev", "-3 dB"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.6"},
         },
         pitchedAt(-12)},
    };
}

} // namespace orvik::factory

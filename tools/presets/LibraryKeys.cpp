/*
 * Supplies seven keyboard instruments as ready-made setting lists in one vector. Several layer two
 * or three oscillators, the first carrying the body and the others adding a strike, a click or
 * another octave. Envelopes then shape level and brightness, and in some entries velocity feeds
 * both, so harder playing changes the tone as well as the loudness. Every entry sets a start phase
 * for each oscillator it uses, so that repeated notes have the same attack. The final field states
 * where the sound lies against the key, and since all of these are played melodically, none is
 * marked unpitched.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// The pitch mark must move with the octave settings. Music Box puts its one oscillator at osc1_oct
// 1, 12 semitones up, hence pitchedAt(12). Bayan Reeds leaves its first oscillator on the key but
// adds a second at -1, so its lowest tone is an octave down and the mark is pitchedAt(-12).
// Drawbar Organ adds its second at +1, which leaves the lowest tone on the key, so it stays
// kAtPitch. Descriptions split over two lines are adjacent literals that become one string, so the
// space before the first closing quote is needed to keep two words apart.
std::vector<FactoryPreset> keysPresets() {
    // The tine of Electric Tine and the click of Drawbar Organ sit at a mix of 0.02 and are lifted
    // by env4, for 120 ms and 25 ms; its sustain of 0 stops them lasting under a held note.
    // Barking Reed Piano sends its LFO to both oscillator levels, as with one target the other
    // wave would stay steady through the tremolo. Soft Piano tunes its second wave 4 cents sharp:
    // at 440 Hz that is about 1 Hz, one slow beat a second. There velocity acts on level and
    // env2_vel1 on the filter sweep, so touch needs both.
    return {
        {"Keys", "Electric Tine", {"Keys", "FM", "Electric Piano", "Soft"},
         "An electric piano from two FM oscillators: a bell-like body whose brightness follows velocity, and a "
         "short metallic tine on top. Gentle tremolo and chorus.",
         {
             {"poly", "8"}, {"velocity", "0.75"},
             {"osc1_type", "FM"}, {"osc1_ctrlA", "0.08"}, {"osc1_ctrlB", "0"},
             {"mix_osc2", "0.02"}, {"osc2_type", "FM"}, {"osc2_ctrlA", "0.3"}, {"osc2_ctrlB", "0.72"},
             {"flt1_type", "off"},
             {"env1_att", "1 ms"}, {"env1_dec", "2.5 s"}, {"env1_sus", "0.25"}, {"env1_rel", "350 ms"},
             {"env2_dec", "700 ms"}, {"env2_sus", "0.1"},
             {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.78"}, {"env2_vel1", "0.9"},
             {"env4_dec", "120 ms"}, {"env4_sus", "0"},
             {"env4_target1", "Osc2_Amp"}, {"env4_amt1", "0.85"},
             {"env3_target1", "off"},
             {"lfo1_rate", "4.5 Hz"}, {"lfo1_mono", "on"}, {"lfo1_target1", "Osc1_Amp"}, {"lfo1_amt1", "0.62"},
             {"chr_mode", "02"}, {"chr_wet", "0.35"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.67"},
         },
         kAtPitch},

        {"Keys", "Drawbar Organ", {"Keys", "Organ", "Classic"},
         "Two organ waves an octave apart with a short key click, spun through the six-voice chorus like a "
         "rotating speaker.",
         {
             {"poly", "10"},
             {"osc1_wave", "Organ_1"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.35"}, {"osc2_oct", "1"}, {"osc2_wave", "Organ_2"}, {"osc2_wtmix", "1"},
             {"mix_osc3", "0.02"}, {"osc3_type", "Noise"}, {"osc3_key", "off"}, {"osc3_ctrlA", "0.75"},
             {"flt1_type", "off"},
             {"env1_att", "2 ms"}, {"env1_rel", "40 ms"},
             {"env4_dec", "25 ms"}, {"env4_sus", "0"}, {"env4_target1", "Osc3_Amp"}, {"env4_amt1", "0.8"},
             {"env3_target1", "off"},
             {"chr_mode", "06"}, {"chr_rate", "5.5 Hz"}, {"chr_depth", "0.35"}, {"chr_wet", "0.55"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"}, {"osc3_phase", "0.1"},
             {"volume", "0.39"},
         },
         kAtPitch},

        {"Keys", "Barking Reed Piano", {"Keys", "Electric Piano", "Distorted", "Vintage"},
         "A reedy electric piano wave pushed through a tube shaper, with the amplifier's tremolo. Hit harder to "
         "hear it bark.",
         {
             {"mix_osc1", "0.56"},
             {"poly", "8"}, {"velocity", "0.7"},
             {"osc1_wave", "Piano_A2"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.28"}, {"osc2_wave", "Tri"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.78"}, {"flt1_res", "0.1"},
             {"env1_att", "1 ms"}, {"env1_dec", "1.8 s"}, {"env1_sus", "0.35"}, {"env1_rel", "250 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "5 Hz"}, {"lfo1_mono", "on"}, {"lfo1_form", "Sin"},
             {"lfo1_target1", "Osc1_Amp"}, {"lfo1_amt1", "0.66"}, {"lfo1_target2", "Osc2_Amp"}, {"lfo1_amt2", "0.6"},
             {"shp_mode", "tube2"}, {"shp_drive", "0.3"}, {"shp_wet", "0.55"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.7"},
         },
         kAtPitch},

        {"Keys", "Funk Snap Keys", {"Keys", "Nasal", "Funky", "Percussive"},
         "A thin pulse plucked through a resonant band-pass that snaps open with velocity: percussive, nasal and "
         "made for sixteenth-note comping.",
         {
             {"poly", "8"}, {"velocity", "0.6"},
             {"mix_osc1", "0.9"}, {"osc1_ctrlA", "1"}, {"osc1_ctrlB", "0.15"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "BP2"}, {"flt1_cut", "0.7"}, {"flt1_res", "0.15"},
             {"flt_keytrack", "0.9"},
             {"env1_att", "1 ms"}, {"env1_dec", "450 ms"}, {"env1_sus", "0.12"}, {"env1_rel", "60 ms"},
             {"env2_dec", "90 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.72"}, {"env2_vel1", "0.9"},
             {"env3_target1", "off"},
             {"phs_stages", "2_stages"}, {"phs_rate", "0.8 Hz"}, {"phs_wet", "0.3"},
             {"x-comp", "0.35"},
             {"osc1_phase", "0.1"},
             {"volume", "1"},
         },
         kAtPitch},

        {"Keys", "Soft Piano", {"Keys", "Piano", "Soft", "Acoustic"},
         "Two piano waves, one brighter for the strike, fading as a struck string does, with velocity shaping "
         "both level and tone. A plate gives it a room.",
         {
             {"mix_osc1", "0.6"},
             {"poly", "12"}, {"velocity", "0.8"},
             {"osc1_wave", "Piano_A1"}, {"osc1_wtmix", "1"},
             {"mix_osc2", "0.36"}, {"osc2_wave", "Piano_A3"}, {"osc2_wtmix", "1"}, {"osc2_fine", "+4 ct"},
             {"flt1_cut", "0.7"},
             {"env1_att", "1 ms"}, {"env1_dec", "3 s"}, {"env1_sus", "0"}, {"env1_dec_crv", "Exp1"},
             {"env1_rel", "400 ms"},
             {"env2_dec", "1.5 s"}, {"env2_sus", "0"},
             {"env2_target1", "Cutoff_1"}, {"env2_amt1", "0.66"}, {"env2_vel1", "1"},
             {"env3_target1", "off"},
             {"eq_power", "on"}, {"eq_mid_frq", "400 Hz"}, {"eq_mid_lev", "-3 dB"}, {"eq_hi_lev", "+3 dB"},
             {"rev_mode", "plate2"}, {"rev_wet", "0.3"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.58"},
         },
         kAtPitch},

        {"Keys", "Music Box", {"Keys", "Bell", "FM", "Bright"},
         "Tiny tuned tines an octave up: a sine modulated at four times its pitch, struck and left to ring out "
         "into a quiet echo, with a light chorus shimmering on it.",
         {
             {"poly", "12"},
             {"osc1_type", "FM"}, {"osc1_oct", "1"}, {"osc1_ctrlA", "0.05"}, {"osc1_ctrlB", "0.5"},
             {"flt1_type", "off"},
             {"env1_att", "0"}, {"env1_dec", "1.2 s"}, {"env1_sus", "0"}, {"env1_rel", "1.2 s"},
             {"env2_dec", "300 ms"}, {"env2_sus", "0"},
             {"env2_target1", "Osc1_CtrlA"}, {"env2_amt1", "0.75"},
             {"env3_target1", "off"},
             {"del_stimeL", "3/16"}, {"del_stimeR", "1/4"}, {"del_fback", "0.35"}, {"del_color", "0.6"},
             {"del_wet", "0.25"},
             {"chr_mode", "05"}, {"chr_wet", "0.25"},
             {"osc1_phase", "0.1"},
             {"volume", "0.68"},
         },
         pitchedAt(12)},

        {"Keys", "Bayan Reeds", {"Keys", "Accordion", "Reed", "Folk"},
         "Three sets of reeds tuned a little apart, the musette beat of an accordion, with a bellows swell from "
         "a slow LFO.",
         {
             {"poly", "10"},
             {"osc1_wave", "Bayan_1"}, {"osc1_wtmix", "1"}, {"osc1_ucnt", "3_Voices"}, {"osc1_udet", "0.7"},
             {"osc1_uwid", "0.5"},
             {"mix_osc2", "0.25"}, {"osc2_oct", "-1"}, {"osc2_wave", "Bayan_2"}, {"osc2_wtmix", "1"},
             {"flt1_cut", "0.8"},
             {"env1_att", "40 ms"}, {"env1_rel", "120 ms"},
             {"env3_target1", "off"},
             {"lfo1_rate", "0.5 Hz"}, {"lfo1_mono", "on"}, {"lfo1_target1", "Main_Volume"}, {"lfo1_amt1", "0.6"},
             {"osc1_phase", "0.1"}, {"osc2_phase", "0.1"},
             {"volume", "0.61"},
         },
         pitchedAt(-12)},
    };
}

} // namespace orvik::factory

/*
 * Builds a table of five percussion sounds as plain data: nothing is computed or looked up, and
 * the text settings go straight back to the caller. Each entry pairs labels and a description with
 * setting-and-value strings, and ends in a mark for how its pitch relates to the key, here
 * kUnpitched throughout. Nothing is shared between entries or kept between calls. A setting that
 * an entry leaves out gets no value here, so the sound also depends on the values the entry is
 * applied over.
 */
#include "tools/presets/FactoryPreset.h"

namespace orvik::factory {

// Each call builds a new vector that the caller owns, with the entries in written order. Keys and
// values are strings, so a misspelled one still compiles. All five entries share a one-shot shape:
// env1_att and env1_sus are both 0, so the sound falls away by itself even while the key stays
// down, and a raised sustain would leave a held drum ringing. Each also sets osc1_phase, so that
// one hit starts like the next.
std::vector<FactoryPreset> drumPresets() {
    // The kick rests at octave -1 and note -3, 12 + 3 = 15 semitones down. It starts 30 semitones
    // above that, about 5.7 times the frequency, and drops all the way back because env2_sus is 0.
    // In the snare and the clap the noise sits at a mix of 0.02, so env4 or Stepper1 has to lift
    // it; a higher base level would blur the bursts. The clap gets exactly four from stp1_stop at
    // 04 with the loop off. Metal Perc does follow the keys, but its inharmonic ratio gives no
    // clear note, hence kUnpitched.
    return {
        {"Drums", "Analog Kick", {"Drum", "Kick", "Analog", "Punchy"},
         "A sine that starts two and a half octaves up and falls to its low note in a few milliseconds, always "
         "from the same phase; every key plays the same kick.",
         {
             {"poly", "4"},
             {"osc1_wave", "Sin"}, {"osc1_wtmix", "1"}, {"osc1_key", "off"}, {"osc1_oct", "-1"},
             {"osc1_note", "-3"}, {"osc1_phase", "0.05"},
             {"flt1_type", "off"},
             {"env1_att", "0"}, {"env1_dec", "400 ms"}, {"env1_sus", "0"}, {"env1_dec_crv", "Exp1"},
             {"env1_rel", "60 ms"},
             {"env2_dec", "45 ms"}, {"env2_sus", "0"}, {"env2_target1", "Osc1_Pitch"}, {"env2_amt1", "+30 st"},
             {"env3_target1", "off"},
             {"shp_mode", "soft"}, {"shp_drive", "0.2"}, {"shp_wet", "0.3"},
             {"x-comp", "0.3"},
             {"volume", "0.27"},
         },
         kUnpitched},

        {"Drums", "Noise Snare", {"Drum", "Snare", "Noise"},
         "A pitched triangle body with a quick drop and a burst of low-passed noise with its own envelope, "
         "in a short plate.",
         {
             {"poly", "4"},
             {"osc1_wave", "Tri"}, {"osc1_wtmix", "1"}, {"osc1_key", "off"}, {"osc1_note", "6"},
             {"osc1_phase", "0.05"},
             {"mix_osc2", "0.02"}, {"osc2_type", "Noise"}, {"osc2_key", "off"}, {"osc2_ctrlA", "0.42"},
             {"osc2_uwid", "0.6"},
             {"flt1_type", "off"},
             {"env1_att", "0"}, {"env1_dec", "300 ms"}, {"env1_sus", "0"}, {"env1_rel", "80 ms"},
             {"env2_dec", "30 ms"}, {"env2_sus", "0"}, {"env2_target1", "Osc1_Pitch"}, {"env2_amt1", "+7 st"},
             {"env4_dec", "180 ms"}, {"env4_sus", "0"}, {"env4_target1", "Osc2_Amp"}, {"env4_amt1", "0.95"},
             {"env3_target1", "off"},
             {"rev_mode", "plate1"}, {"rev_decay", "0.3"}, {"rev_wet", "0.25"},
             {"osc2_phase", "0.1"},
             {"volume", "0.26"},
         },
         kUnpitched},

        {"Drums", "Closed Hat", {"Drum", "Hi-Hat", "Noise", "Short"},
         "Bright noise through the ladder's four-pole high-pass, closed within a few tens of milliseconds; "
         "velocity sets how hard it is hit.",
         {
             {"poly", "4"}, {"velocity", "0.8"},
             {"mix_osc1", "1"}, {"osc1_type", "Noise"}, {"osc1_key", "off"}, {"osc1_ctrlA", "0.9"}, {"osc1_uwid", "0.8"},
             {"flt1_mode", "HP4"}, {"flt1_cut", "0.86"}, {"flt1_res", "0.2"},
             {"env1_att", "0"}, {"env1_dec", "70 ms"}, {"env1_sus", "0"}, {"env1_rel", "40 ms"},
             {"env3_target1", "off"},
                          {"eq_power", "on"}, {"eq_hi_frq", "8 kHz"}, {"eq_hi_lev", "+6 dB"},
             {"osc1_phase", "0.1"},
             {"volume", "0.22"},
         },
         kUnpitched},

        {"Drums", "Metal Perc", {"Drum", "Percussion", "Metallic", "FM"},
         "A clang from doubled-rate FM at an inharmonic, slightly detuned ratio, through the ladder's "
         "band-pass: cowbells, anvils and pipes, depending on the key, folded brighter by a sine shaper.",
         {
             {"mix_osc1", "0.83"},
             {"poly", "6"},
             {"osc1_type", "HardFM"}, {"osc1_wave", "Alarm_2"}, {"osc1_ctrlA", "0.6"}, {"osc1_ctrlB", "0.35"},
             {"osc1_phase", "0.05"},
             {"flt1_mode", "BP4"}, {"flt1_cut", "0.75"}, {"flt1_res", "0.3"},
             {"env1_att", "0"}, {"env1_dec", "500 ms"}, {"env1_sus", "0"}, {"env1_rel", "150 ms"},
             {"env3_target1", "off"},
             {"shp_mode", "fbsin"}, {"shp_drive", "0.3"}, {"shp_wet", "0.4"},
             {"rev_mode", "ambience"}, {"rev_wet", "0.25"},
             {"volume", "0.69"},
         },
         kUnpitched},

        {"Drums", "Hand Clap", {"Drum", "Clap", "Noise", "Room"},
         "Four quick bursts of band-passed noise made by the first step sequencer running free at its fastest, "
         "then a decaying tail in a plate.",
         {
             {"poly", "4"},
             {"mix_osc1", "0.02"}, {"osc1_type", "Noise"}, {"osc1_key", "off"}, {"osc1_ctrlA", "0.45"},
             {"osc1_uwid", "0.5"},
             {"flt1_type", "Razeroz"}, {"flt1_mode", "BP2"}, {"flt1_cut", "0.7"}, {"flt1_res", "0.3"},
             {"env1_att", "0"}, {"env1_dec", "250 ms"}, {"env1_sus", "0"}, {"env1_rel", "80 ms"},
             {"env3_target1", "off"},
             {"stp1_mode", "free"}, {"stp1_rate", "1"}, {"stp1_stop", "04"}, {"stp1_loop", "off"},
             {"stp1_end4", "1"},
             {"slot1_Src1", "Stepper1"}, {"slot1_Trg1", "Osc1_Amp"}, {"slot1_Amt1", "1"},
             {"rev_mode", "plate2"}, {"rev_decay", "0.4"}, {"rev_wet", "0.3"},
             {"osc1_phase", "0.1"},
             {"volume", "0.82"},
         },
         kUnpitched},
    };
}

} // namespace orvik::factory

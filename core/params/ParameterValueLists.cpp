/*
 * Holds the value-name texts that the rows of the parameter table point to. Presets store an
 * item's position and not its name, so the order of items is part of the preset format: a name can
 * be reworded, but inserting or reordering items changes what stored values mean. Names use
 * underscores because a space ends an item. The include has to come first, since a const pointer
 * at namespace scope is local to its source file unless an extern declaration has been seen before
 * it.
 */
#include "core/params/ParameterValueLists.h"

namespace orvik {

const char* const kVoiceModeNames =
    "mono_1 mono_2 mono_3 mono_4 poly_1 poly_2 ";
// Item k shows k + 1, so item 3 is the text 4.
const char* const kPolyphonyNames =
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ";
// 37 items, and item k shows the number k.
const char* const kBendRangeNames =
    "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 "
    "28 29 30 31 32 33 34 35 36 ";
// Shared by all switches, as a list with steps 0: off is stored as 0 and on as 1. A value between
// them reads as trunc(v * 1.99), so 0.5 is still off and 0.51 is on.
const char* const kOnOffNames =
    "off on ";
const char* const kEqBandNames =
    "low mid hi ";
const char* const kOscTypeNames =
    "Classic Noise FM AMSync SawPwm HardFM Vowel ";
// 9 items with 0 at position 4, so the displayed number is the item minus 4.
const char* const kOctaveNames =
    "-4 -3 -2 -1 0 1 2 3 4 ";
// 23 items with 0 at position 11, so the displayed number is the item minus 11.
const char* const kSemitoneNames =
    "-11 -10 -9 -8 -7 -6 -5 -4 -3 -2 -1 0 1 2 3 4 5 6 7 8 9 10 11 ";
// The lone dashes divide the menu and take no item number: Para_4 is item 6 and Bass_1, after the
// dash, is item 7.
const char* const kOscWaveNames =
    "Sin Tri TriSine Para_1 Para_2 Para_3 Para_4 - Bass_1 Bass_2 Bass_3 Bass_4 - "
    "Piano_A1 Piano_A2 Piano_A3 Piano_A4 - Violin_1 Violin_2 Violin_3 Oboe Sitar Bayan_1 "
    "Bayan_2 - Guitar_1 Guitar_2 Guitar_3 - Organ_1 Organ_2 Organ_3 - Brass_1 Brass_2 - "
    "Vocal_1 Vocal_2 Vocal_3 Vocal_4 Vocal_5 Vocal_6 - Robo_1 Robo_2 Robo_3 - Synth_1 "
    "Synth_2 Synth_3 - Inter_1 Inter_2 - FM_1 FM_2 FM_3 - Alarm_1 Alarm_2 ";
const char* const kUnisonCountNames =
    "1_Voice 2_Voices 3_Voices 4_Voices 5_Voices 6_Voices 7_Voices 8_Voices 9_Voices ";
// The hyphens in names such as Min-Maj7th are part of the item; only a dash with spaces on both
// sides is a separator.
const char* const kUnisonChordNames =
    "1_Octave 2_Octave 3_Octave Major3rd Minor3rd Major7th Dom7th Min-Maj7th Minor7th "
    "Minor9th Major9th Dom9th Half-Dim7th Dim7th Sus2 Sus4 Perfect5th Perfect4th ";
// The position selects the row of kFilterModesByType in the registry, so both must keep the same
// order and the same seven entries.
const char* const kFilterTypeNames =
    "off Veroziza Zadiv Razeroz Dizeroz Combo Shaper ";
// The list a filter mode is registered with. It has the same text as the registry's row for
// Veroziza, item 1 of the types.
const char* const kFilterModeNames =
    "LP4 BP4 HP4 Peak - - ";
const char* const kFilterRoutingNames =
    "serial parallel ";
const char* const kAttackCurveNames =
    "Lin Exp Pow ";
// Not the attack list in another order: item 0 is Exp2 here and Lin there, so an item number must
// not be carried from one list to the other.
const char* const kDecayCurveNames =
    "Exp2 Pow Exp1 ";
// Shared by the targets of envelopes, LFOs and matrix slots, so a change in order affects them
// all. Tabs belong to the item that follows and take no number: off is 0, Osc1_Pitch is 6, and
// with 11 items per oscillator Osc2_Pitch is 17.
const char* const kModDestinationNames =
    "off Osc1_Amp Osc2_Amp Osc3_Amp Osc4_Amp AllOsc_Pitch \t\t\t\t\t\tOsc1_Pitch Osc1_CtrlA "
    "Osc1_CtrlB Osc1_Phase Osc1_Wave Osc1_WTMix Osc1_Detune Osc1_Density Osc1_Wide "
    "Osc1_Pan Osc1_Send2FL \t\t\t\t\t\tOsc2_Pitch Osc2_CtrlA Osc2_CtrlB Osc2_Phase Osc2_Wave "
    "Osc2_WTMix Osc2_Detune Osc2_Density Osc2_Wide Osc2_Pan Osc2_Send2FL "
    "\t\t\t\t\t\tOsc3_Pitch Osc3_CtrlA Osc3_CtrlB Osc3_Phase Osc3_Wave Osc3_WTMix Osc3_Detune "
    "Osc3_Density Osc3_Wide Osc3_Pan Osc3_Send2FL \t\t\t\t\t\tOsc4_Pitch Osc4_CtrlA Osc4_CtrlB "
    "Osc4_Phase Osc4_Wave Osc4_WTMix Osc4_Detune Osc4_Density Osc4_Wide Osc4_Pan "
    "Osc4_Send2FL \t\t\t\t\t\tCutoff_1 Reso_1 Cutoff_2 Reso_2 Filt_Balance \t\t\t\t\t\tEnv1_Att "
    "Env1_Dec Env1_Sus Env1_Slt Env1_Sll Env1_Rel Env1_Amt1 Env1_Amt2 \t\t\t\t\t\tEnv2_Att "
    "Env2_Dec Env2_Sus Env2_Slt Env2_Sll Env2_Rel Env2_Amt1 Env2_Amt2 \t\t\t\t\t\tEnv3_Att "
    "Env3_Dec Env3_Sus Env3_Slt Env3_Sll Env3_Rel Env3_Amt1 Env3_Amt2 \t\t\t\t\t\tEnv4_Att "
    "Env4_Dec Env4_Sus Env4_Slt Env4_Sll Env4_Rel Env4_Amt1 Env4_Amt2 AllLFO_Rate "
    "\t\t\t\t\t\tLFO1_Rate LFO1_Sym LFO1_Phase LFO1_Form LFO1_Amp LFO1_Amt1 LFO1_Amt2 "
    "\t\t\t\t\t\tLFO2_Rate LFO2_Sym LFO2_Phase LFO2_Form LFO2_Amp LFO2_Amt1 LFO2_Amt2 "
    "\t\t\t\t\t\tLFO3_Rate LFO3_Sym LFO3_Phase LFO3_Form LFO3_Amp LFO3_Amt1 LFO3_Amt2 "
    "\t\t\t\t\t\tLFO4_Rate LFO4_Sym LFO4_Phase LFO4_Form LFO4_Amp LFO4_Amt1 LFO4_Amt2 "
    "\t\t\t\t\t\tShp_Drive Shp_Bit Shp_S.Rate Shp_HiCut Shp_LowCut Shp_DryWet \t\t\t\t\t\tPhs_Freq "
    "Phs_F.Back Phs_Spread Phs_Rate Phs_Depth Phs_DryWet \t\t\t\t\t\tChr_Delay Chr_FBack "
    "Chr_Rate Chr_Depth Chr_Wide Chr_HiCut Chr_LowCut Chr_DryWet \t\t\t\t\t\tDel_DelayL "
    "Del_DelayR Del_F.Back Del_Color Del_Wide Del_Modulate Del_Rate Del_DryWet "
    "\t\t\t\t\t\tRev_Predelay Rev_Decay Rev_Damp Rev_Color Rev_Wide Rev_DryWet \t\t\t\t\t\tX-Comp "
    "Main_Volume EQ_Low_Freq EQ_Low_Q EQ_Low_Level EQ_Mid_Freq EQ_Mid_Q EQ_Mid_Level "
    "EQ_Hi_Freq EQ_Hi_Q EQ_Hi_Level \t\t\t\t\t\tSlot1_Amt1 Slot1_Amt2 Slot1_Amt3 Slot1_Amt4 "
    "\t\t\t\t\t\tSlot2_Amt1 Slot2_Amt2 Slot2_Amt3 Slot2_Amt4 \t\t\t\t\t\tSlot3_Amt1 Slot3_Amt2 "
    "Slot3_Amt3 Slot3_Amt4 \t\t\t\t\t\tSlot4_Amt1 Slot4_Amt2 Slot4_Amt3 Slot4_Amt4 "
    "\t\t\t\t\t\tSlot5_Amt1 Slot5_Amt2 Slot5_Amt3 Slot5_Amt4 \t\t\t\t\t\tSlot6_Amt1 Slot6_Amt2 "
    "Slot6_Amt3 Slot6_Amt4 \t\t\t\t\t\tSlot7_Amt1 Slot7_Amt2 Slot7_Amt3 Slot7_Amt4 "
    "\t\t\t\t\t\tSlot8_Amt1 Slot8_Amt2 Slot8_Amt3 Slot8_Amt4 \t\t\t\t\t\tSlot9_Amt1 Slot9_Amt2 "
    "Slot9_Amt3 Slot9_Amt4 \t\t\t\t\t\tSlot10_Amt1 Slot10_Amt2 Slot10_Amt3 Slot10_Amt4 "
    "\t\t\t\t\t\tSlot11_Amt1 Slot11_Amt2 Slot11_Amt3 Slot11_Amt4 \t\t\t\t\t\tSlot12_Amt1 Slot12_Amt2 "
    "Slot12_Amt3 Slot12_Amt4 \t\t\t\t\t\tSlot13_Amt1 Slot13_Amt2 Slot13_Amt3 Slot13_Amt4 "
    "\t\t\t\t\t\tSlot14_Amt1 Slot14_Amt2 Slot14_Amt3 Slot14_Amt4 \t\t\t\t\t\tSlot15_Amt1 Slot15_Amt2 "
    "Slot15_Amt3 Slot15_Amt4 \t\t\t\t\t\tGate Swing \t\t\t\t\t\tStepp1_Rate Stepp2_Rate \t\t\t\t\t\tMod1 "
    "Mod2 Mod3 Mod4 \t\t\t\t\t\tGlide \t\t\t\t\t\t";
// Runs from long to short. It holds the same 21 values as kSyncedTimeNames in reverse, so item k
// here is item 20 - k there: 1/8 is item 13 here and item 7 there.
const char* const kTempoDivisionNames =
    "16/1 8/1 4/1 2/1 1/1 3/4 2/3 1/2 3/8 1/3 1/4 3/16 1/6 1/8 3/32 1/12 1/16 3/64 1/24 "
    "1/32 1/64 ";
// From TriSine on, the names follow the order of kOscWaveNames but sit three items later, because
// Sqr, S&H and S&G come first: Para_1 is item 6 here and item 3 there.
const char* const kLfoFormNames =
    "Sin Tri Sqr S&H S&G - TriSine Para_1 Para_2 Para_3 Para_4 - Bass_1 Bass_2 Bass_3 "
    "Bass_4 Piano_A1 Piano_A2 Piano_A3 Piano_A4 - Violin_1 Violin_2 Violin_3 Oboe Sitar "
    "Bayan_1 Bayan_2 - Guitar_1 Guitar_2 Guitar_3 Organ_1 Organ_2 Organ_3 - Brass_1 "
    "Brass_2 - Vocal_1 Vocal_2 Vocal_3 Vocal_4 Vocal_5 Vocal_6 - Robo_1 Robo_2 Robo_3 - "
    "Synth_1 Synth_2 Synth_3 - Inter_1 Inter_2 - FM_1 FM_2 FM_3 - Alarm_1 Alarm_2 ";
const char* const kShaperModeNames =
    "soft warm hard clip tube1 tube2 tube3 fbtri fbsin flt+dcm dcm ";
const char* const kPhaserStageNames =
    "1_stage 2_stages 3_stages 4_stages 5_stages 6_stages vowelLow vowelMid vowelHi ";
const char* const kChorusModeNames =
    "01 02 03 04 05 06 J8 ";
const char* const kSyncedTimeNames =
    "1/64 1/32 1/24 3/64 1/16 1/12 3/32 1/8 1/6 3/16 1/4 1/3 3/8 1/2 2/3 3/4 1/1 2/1 4/1 "
    "8/1 16/1 ";
const char* const kReverbModeNames =
    "plate1 plate2 hall sparkles ambience dmension aura ";
// Without the separators PitchWheel is item 17, the default first source of slot 1. Counting the
// dashes would put it at 21, so numbers for this list have to be taken with the dashes left out.
const char* const kModSourceNames =
    "off - Osc1 Osc2 Osc3 Osc4 - Env1 Env2 Env3 Env4 - LFO1 LFO2 LFO3 LFO4 Velocity "
    "KeyFollow Random_Bipolar Random_Unipolar - PitchWheel ModWheel Aftertouch FootPedal "
    "Breath Expression Sustain - Stepper1 Stepper2 ArpStep - Mod1 Mod2 Mod3 Mod4 - "
    "Constant_10% Constant_50% ";
const char* const kStepperModeNames =
    "free sync spos ";
// Item k shows step k + 1: the sequencer's default stop item 15 is step 16.
const char* const kStepNames =
    "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 ";
const char* const kArpModeNames =
    "Up Down Up/Down Up/Down2 Down/Up Down/Up2 Random Ordered Step Chord ";
const char* const kArpOctaveNames =
    "01 02 03 04 ";
const char* const kArpVelocityNames =
    "Key Hold Step Step+Key Step+Hold ";
// Items 0..15 show 01 to 16, and item 16, the default, is no.
const char* const kArpWrapNames =
    "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 no ";
// 49 items with 0 at position 24, stored as 24 / 48 = 0.5.
const char* const kArpNoteNames =
    "-24 -23 -22 -21 -20 -19 -18 -17 -16 -15 -14 -13 -12 -11 -10 -9 -8 -7 -6 -5 -4 -3 -2 "
    "-1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 ";
// 129 items from -64 to 64, so the displayed number is the item minus 64.
const char* const kPitchShiftNames =
    "-64 -63 -62 -61 -60 -59 -58 -57 -56 -55 -54 -53 -52 -51 -50 -49 -48 -47 -46 -45 -44 "
    "-43 -42 -41 -40 -39 -38 -37 -36 -35 -34 -33 -32 -31 -30 -29 -28 -27 -26 -25 -24 -23 "
    "-22 -21 -20 -19 -18 -17 -16 -15 -14 -13 -12 -11 -10 -9 -8 -7 -6 -5 -4 -3 -2 -1 0 1 "
    "2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 "
    "32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 "
    "60 61 62 63 64 ";
// 199 items from -99 to 99, with neighbouring items 1 / 198 apart in the stored value. Item 99
// shows 0.
const char* const kPitchFineNames =
    "-99 -98 -97 -96 -95 -94 -93 -92 -91 -90 -89 -88 -87 -86 -85 -84 -83 -82 -81 -80 -79 "
    "-78 -77 -76 -75 -74 -73 -72 -71 -70 -69 -68 -67 -66 -65 -64 -63 -62 -61 -60 -59 -58 "
    "-57 -56 -55 -54 -53 -52 -51 -50 -49 -48 -47 -46 -45 -44 -43 -42 -41 -40 -39 -38 -37 "
    "-36 -35 -34 -33 -32 -31 -30 -29 -28 -27 -26 -25 -24 -23 -22 -21 -20 -19 -18 -17 -16 "
    "-15 -14 -13 -12 -11 -10 -9 -8 -7 -6 -5 -4 -3 -2 -1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 "
    "14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 "
    "42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 "
    "70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 "
    "98 99 ";

}  // namespace orvik

/*
 * Turns modulation source and destination codes into readable names. Two constant tables hold the
 * strings in code order with "off" at index 0, and two lookups check the range of a code before
 * they index a table. The returned pointers refer to string literals, so they stay valid for the
 * whole run and must not be freed. Nothing here changes after start-up, so the lookups need no
 * set-up call and no particular order.
 */
#include "engine/matrix/ModulationCodes.h"

namespace orvik {

namespace {
// The array has kModSourceCount + 1 = 33 places, so code 17 reads "ModWheel". Position is the only
// link to the ModSource enum: a name inserted in the middle shifts all later ones. Too few strings
// would still compile and leave null pointers at the end.
const char* const kSourceNames[kModSourceCount + 1] = {
    "off", "Osc1", "Osc2", "Osc3", "Osc4", "Env1", "Env2", "Env3", "Env4", "LFO1", "LFO2", "LFO3",
    "LFO4", "Velocity", "KeyFollow", "Random_Bipolar", "PitchWheel", "ModWheel", "Aftertouch",
    "FootPedal", "Breath", "Expression", "Sustain", "Stepper1", "Stepper2", "ArpStep", "Mod1",
    "Mod2", "Mod3", "Mod4", "Random_Unipolar", "Constant_10%", "Constant_50%",
};
// The index is the destination code, in step with the kDest constants: ten names per oscillator
// from 5, eight per envelope from 50, seven per LFO from 82. Env2_Att is therefore 50 + 8 = 58.
// The four wave names sit apart at 224-227.
const char* const kDestinationNames[kModDestinationCount + 1] = {
    "off", "Osc1_Amp", "Osc2_Amp", "Osc3_Amp", "Osc4_Amp", "Osc1_Pitch", "Osc1_CtrlA", "Osc1_CtrlB",
    "Osc1_Phase", "Osc1_WTMix", "Osc1_Detune", "Osc1_Density", "Osc1_Wide", "Osc1_Pan",
    "Osc1_filter_input", "Osc2_Pitch", "Osc2_CtrlA", "Osc2_CtrlB", "Osc2_Phase", "Osc2_WTMix",
    "Osc2_Detune", "Osc2_Density", "Osc2_Wide", "Osc2_Pan", "Osc2_filter_input", "Osc3_Pitch",
    "Osc3_CtrlA", "Osc3_CtrlB", "Osc3_Phase", "Osc3_WTMix", "Osc3_Detune", "Osc3_Density",
    "Osc3_Wide", "Osc3_Pan", "Osc3_filter_input", "Osc4_Pitch", "Osc4_CtrlA", "Osc4_CtrlB",
    "Osc4_Phase", "Osc4_WTMix", "Osc4_Detune", "Osc4_Density", "Osc4_Wide", "Osc4_Pan",
    "Osc4_filter_input", "Cutoff_1", "Reso_1", "Cutoff_2", "Reso_2", "Filt_Balance", "Env1_Att",
    "Env1_Dec", "Env1_Sus", "Env1_Slt", "Env1_Sll", "Env1_Rel", "Env1_Amt1", "Env1_Amt2",
    "Env2_Att", "Env2_Dec", "Env2_Sus", "Env2_Slt", "Env2_Sll", "Env2_Rel", "Env2_Amt1",
    "Env2_Amt2", "Env3_Att", "Env3_Dec", "Env3_Sus", "Env3_Slt", "Env3_Sll", "Env3_Rel",
    "Env3_Amt1", "Env3_Amt2", "Env4_Att", "Env4_Dec", "Env4_Sus", "Env4_Slt", "Env4_Sll",
    "Env4_Rel", "Env4_Amt1", "Env4_Amt2", "LFO1_Rate", "LFO1_Sym", "LFO1_Phase", "LFO1_Form",
    "LFO1_Amp", "LFO1_Amt1", "LFO1_Amt2", "LFO2_Rate", "LFO2_Sym", "LFO2_Phase", "LFO2_Form",
    "LFO2_Amp", "LFO2_Amt1", "LFO2_Amt2", "LFO3_Rate", "LFO3_Sym", "LFO3_Phase", "LFO3_Form",
    "LFO3_Amp", "LFO3_Amt1", "LFO3_Amt2", "LFO4_Rate", "LFO4_Sym", "LFO4_Phase", "LFO4_Form",
    "LFO4_Amp", "LFO4_Amt1", "LFO4_Amt2", "Shp_Drive", "Shp_Bit", "Shp_S.Rate", "Shp_HiCut",
    "Shp_LowCut", "Shp_DryWet", "Phs_Freq", "Phs_F.Back", "Phs_Spread", "Phs_Rate", "Phs_Depth",
    "Phs_DryWet", "Chr_Delay", "Chr_FBack", "Chr_Rate", "Chr_Depth", "Chr_Wide", "Chr_HiCut",
    "Chr_LowCut", "Chr_DryWet", "Del_DelayL", "Del_DelayR", "Del_F.Back", "Del_Color", "Del_Wide",
    "Del_Modulate", "Del_Rate", "Del_DryWet", "Rev_Predelay", "Rev_Decay", "Rev_Damp", "Rev_Color",
    "Rev_Wide", "Rev_DryWet", "X-Comp", "Main_Volume", "EQ_Low_Freq", "EQ_Low_Q", "EQ_Low_Level",
    "EQ_Mid_Freq", "EQ_Mid_Q", "EQ_Mid_Level", "EQ_Hi_Freq", "EQ_Hi_Q", "EQ_Hi_Level",
    "Slot1_Amount1", "Slot1_Amount2", "Slot1_Amount3", "Slot1_Amount4", "Slot2_Amount1",
    "Slot2_Amount2", "Slot2_Amount3", "Slot2_Amount4", "Slot3_Amount1", "Slot3_Amount2",
    "Slot3_Amount3", "Slot3_Amount4", "Slot4_Amount1", "Slot4_Amount2", "Slot4_Amount3",
    "Slot4_Amount4", "Slot5_Amount1", "Slot5_Amount2", "Slot5_Amount3", "Slot5_Amount4",
    "Slot6_Amount1", "Slot6_Amount2", "Slot6_Amount3", "Slot6_Amount4", "Slot7_Amount1",
    "Slot7_Amount2", "Slot7_Amount3", "Slot7_Amount4", "Slot8_Amount1", "Slot8_Amount2",
    "Slot8_Amount3", "Slot8_Amount4", "Slot9_Amount1", "Slot9_Amount2", "Slot9_Amount3",
    "Slot9_Amount4", "Slot10_Amount1", "Slot10_Amount2", "Slot10_Amount3", "Slot10_Amount4",
    "Slot11_Amount1", "Slot11_Amount2", "Slot11_Amount3", "Slot11_Amount4", "Slot12_Amount1",
    "Slot12_Amount2", "Slot12_Amount3", "Slot12_Amount4", "Slot13_Amount1", "Slot13_Amount2",
    "Slot13_Amount3", "Slot13_Amount4", "Slot14_Amount1", "Slot14_Amount2", "Slot14_Amount3",
    "Slot14_Amount4", "Slot15_Amount1", "Slot15_Amount2", "Slot15_Amount3", "Slot15_Amount4",
    "Gate", "Swing", "Mod1", "Mod2", "Mod3", "Mod4", "Glide", "Stepper1_Rate", "Stepper2_Rate",
    "Osc1_Wave", "Osc2_Wave", "Osc3_Wave", "Osc4_Wave", "All_Osc_Pitch", "All_LFO_Rate",
};
} // namespace

// Codes here start at 1, while a slot stores its source as code - 1, so a slot's source needs 1
// added before the lookup.
const char* modSourceName(int code) {
    return code > 0 && code <= kModSourceCount ? kSourceNames[code] : kSourceNames[0];
}

// A slot's destination field holds the code itself and can be passed unchanged. The index from
// destinationOf() is code - 1 and needs 1 added.
const char* modDestinationName(int code) {
    return code > 0 && code <= kModDestinationCount ? kDestinationNames[code] : kDestinationNames[0];
}

} // namespace orvik

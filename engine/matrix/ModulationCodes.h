#pragma once

namespace orvik {

// Modulation source codes (a slot stores code - 1, -1 = off). The matrix's usage
// levels and source tables are indexed by code - 1.
enum ModSource : int {
    kSrcOff = 0,
    kSrcOsc1 = 1, kSrcOsc2, kSrcOsc3, kSrcOsc4,
    kSrcEnv1 = 5, kSrcEnv2, kSrcEnv3, kSrcEnv4,
    kSrcLfo1 = 9, kSrcLfo2, kSrcLfo3, kSrcLfo4,
    kSrcVelocity = 13,
    kSrcKeyFollow = 14,
    kSrcRandomBipolar = 15,
    kSrcPitchWheel = 16,
    kSrcModWheel = 17,
    kSrcAftertouch = 18,
    kSrcFootPedal = 19,
    kSrcBreath = 20,
    kSrcExpression = 21,
    kSrcSustain = 22,
    kSrcStepper1 = 23, kSrcStepper2 = 24,
    kSrcArpStep = 25,
    kSrcMod1 = 26, kSrcMod2, kSrcMod3, kSrcMod4,
    kSrcRandomUnipolar = 30,
    kSrcConstant10 = 31,
    kSrcConstant50 = 32,
    kModSourceCount = 32 // codes 1-32
};

// Destination codes 1-229 (0 = off); the matrix stores code - 1.
inline constexpr int kModDestinationCount = 229;
inline constexpr int kDestOscAmp1 = 1;       // Osc1_Amp .. Osc4_Amp: 1-4
inline constexpr int kDestOscFirst = 5;      // ten per oscillator from Osc1_Pitch
inline constexpr int kDestCutoff1 = 45;
inline constexpr int kDestEnvFirst = 50;     // eight per envelope from Env1_Att
inline constexpr int kDestLfoFirst = 82;     // seven per LFO from LFO1_Rate
inline constexpr int kDestSlotAmountFirst = 155; // Slot1_Amount1 .. Slot15_Amount4: 155-214
inline constexpr int kDestSlotAmountLast = 214;
inline constexpr int kDestMod1 = 217;        // Mod1-Mod4: 217-220
inline constexpr int kDestGlide = 221;

// "Osc1", "ModWheel", ... for codes 1-32; "off" for 0 and out of range.
const char* modSourceName(int code);
// "Osc1_Amp", "Slot2_Amount1", ... for codes 1-229; "off" for 0 and out of range.
const char* modDestinationName(int code);

} // namespace orvik

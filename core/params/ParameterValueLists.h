#pragma once

// The value-name lists of the list parameters: items separated by single spaces with a
// space after the last item; a lone "-" is a menu separator, tabs in front of an item
// group a long menu. The item counts are those after separator removal.

namespace orvik {

extern const char* const kVoiceModeNames;  // 6 items: voice modes
extern const char* const kPolyphonyNames;  // 16 items: number of voices
extern const char* const kBendRangeNames;  // 37 items: pitch-bend range in semitones
extern const char* const kOnOffNames;  // 2 items: every on/off switch
extern const char* const kEqBandNames;  // 3 items: equalizer band shown
extern const char* const kOscTypeNames;  // 7 items: oscillator modes
extern const char* const kOctaveNames;  // 9 items: oscillator octave
extern const char* const kSemitoneNames;  // 23 items: oscillator semitone
extern const char* const kOscWaveNames;  // 49 items: oscillator waves
extern const char* const kUnisonCountNames;  // 9 items: unison voices
extern const char* const kUnisonChordNames;  // 18 items: unison spread
extern const char* const kFilterTypeNames;  // 7 items: filter types
extern const char* const kFilterModeNames;  // 6 items: filter modes as registered (the display follows the filter type)
extern const char* const kFilterRoutingNames;  // 2 items: filter routing
extern const char* const kAttackCurveNames;  // 3 items: attack and slope curves
extern const char* const kDecayCurveNames;  // 3 items: decay and release curves
extern const char* const kModDestinationNames;  // 230 items: modulation destinations (tabs group the menu)
extern const char* const kTempoDivisionNames;  // 21 items: tempo divisions, longest first
extern const char* const kLfoFormNames;  // 52 items: LFO forms
extern const char* const kShaperModeNames;  // 11 items: shaper modes
extern const char* const kPhaserStageNames;  // 9 items: phaser stages
extern const char* const kChorusModeNames;  // 7 items: chorus modes
extern const char* const kSyncedTimeNames;  // 21 items: synced delay times, shortest first
extern const char* const kReverbModeNames;  // 7 items: reverb modes
extern const char* const kModSourceNames;  // 33 items: modulation sources
extern const char* const kStepperModeNames;  // 3 items: step sequencer modes
extern const char* const kStepNames;  // 16 items: step numbers
extern const char* const kArpModeNames;  // 10 items: arpeggiator modes
extern const char* const kArpOctaveNames;  // 4 items: arpeggiator octaves
extern const char* const kArpVelocityNames;  // 5 items: arpeggiator velocity sources
extern const char* const kArpWrapNames;  // 17 items: arpeggiator wrap step
extern const char* const kArpNoteNames;  // 49 items: arpeggiator step transpose
extern const char* const kPitchShiftNames;  // 129 items: pitch shift in semitones
extern const char* const kPitchFineNames;  // 199 items: fine pitch

}  // namespace orvik

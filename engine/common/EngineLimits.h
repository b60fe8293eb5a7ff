#pragma once

namespace orvik {

// Sizes every engine module shares.
inline constexpr int kVoiceCount = 17;     // 16 polyphonic voices and the mono voice
inline constexpr int kMonoVoice = 16;      // also the voice of destinations evaluated once per block
inline constexpr int kPolyVoiceCount = 16;
inline constexpr int kMaxBlockSize = 8192; // the largest host block the core passes on
inline constexpr int kParameterCount = 725;
inline constexpr int kMaxLocalParams = 128; // the largest module (a step sequencer) has 106

// Voice modes (global parameter 0): items 0-3 are mono modes, 4-5 poly modes.
inline constexpr bool isPolyMode(int voiceMode) { return voiceMode > 3; }

} // namespace orvik

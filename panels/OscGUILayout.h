#pragma once

// Where an oscillator page's controls sit: pixels at 100 % relative to the section. The
// panel places its controls from these tables and the skins put their captions under them.

namespace orvik::osc_page_layout {

struct Knob {
    int tag;
    int bitmap;
    double x;
    double y;
    int offset;          // parameter offset from the page's first parameter
    float defaultValue;  // -1: the bank's current value
};

struct Button {
    int tag;
    int bitmap;
    double x;
    double y;
    int offset;
};

// A list menu with its drag area (a one-frame knob over the menu) and its read-out.
struct ListMenu {
    int menuTag;
    int dragTag;
    int textTag;
    double x;
    double y;
    int offset;
    int itemsPerColumn;
    bool checkMark;
    const char* items;
};

struct Text {
    int tag;
    int cells;
    double x;
    double y;
};

inline constexpr int kMenuBitmap = 701;
inline constexpr int kDragBitmap = 702;
inline constexpr int kFontBitmap = 201;
inline constexpr int kFontFrames = 94;
inline constexpr int kKnobFrames = 63;
inline constexpr int kCentreLampBitmap = 601;
inline constexpr int kRockerBitmap = 401;
inline constexpr double kCentreLampX = 406;
inline constexpr double kCentreLampY = 196;
inline constexpr double kRockerX = 83;
inline constexpr double kRockerY = 64;
// The wave preview: left, top, right, bottom.
inline constexpr double kPreview[4] = {80, 115, 157, 156};
// Drag areas and read-outs sit at fixed distances from their menu.
inline constexpr double kDragDx = 52;
inline constexpr double kTextDx = 5;
inline constexpr double kTextDy = 9;
inline constexpr int kListTextCells = 8;

// In the order the page makes them.
inline constexpr Knob kKnobs[] = {
    {1, 302, 19, 32, 2, -1},   {2, 302, 171, 32, 3, -1},  {3, 301, 19, 97, 4, -1},
    {4, 302, 171, 97, 5, -1},  {5, 301, 19, 162, 6, 0.5f}, {7, 301, 171, 162, 8, -1},
    {8, 301, 252, 63, 9, -1},  {12, 301, 309, 63, 13, -1}, {9, 301, 387, 63, 10, -1},
    {13, 302, 387, 146, 14, -1}, {14, 302, 444, 146, 18, -1},
};

inline constexpr Button kButtons[] = {
    {15, 422, 450, 54, 15},
    {16, 404, 450, 79, 16},
    {17, 405, 450, 104, 17},
};

inline constexpr Text kNumberTexts[] = {{27, 2, 82, 103}, {28, 3, 103, 103}, {29, 3, 132, 103}};

inline constexpr const char* kTypeItems = "Classic Noise FM AMSync SawPwm HardFM Vowel ";
inline constexpr const char* kWaveItems =
    "Sin Tri TriSine Para_1 Para_2 Para_3 Para_4 - Bass_1 Bass_2 Bass_3 Bass_4 - Piano_A1 Piano_A2 Piano_A3 "
    "Piano_A4 - Violin_1 Violin_2 Violin_3 Oboe Sitar Bayan_1 Bayan_2 - Guitar_1 Guitar_2 Guitar_3 - Organ_1 "
    "Organ_2 Organ_3 - Brass_1 Brass_2 - Vocal_1 Vocal_2 Vocal_3 Vocal_4 Vocal_5 Vocal_6 - Robo_1 Robo_2 Robo_3 "
    "- Synth_1 Synth_2 Synth_3 - Inter_1 Inter_2 - FM_1 FM_2 FM_3 - Alarm_1 Alarm_2 ";
inline constexpr const char* kVoiceItems =
    "1_Voice 2_Voices 3_Voices 4_Voices 5_Voices 6_Voices 7_Voices 8_Voices 9_Voices ";
inline constexpr const char* kChordItems =
    "1_Octave 2_Octave 3_Octave Major3rd Minor3rd Major7th Dom7th Min-Maj7th Minor7th Minor9th Major9th Dom9th "
    "Half-Dim7th Dim7th Sus2 Sus4 Perfect5th Perfect4th ";

inline constexpr ListMenu kMenus[] = {
    {19, 0, 23, 82, 18, 0, 8, true, kTypeItems},
    {20, 6, 24, 82, 174, 7, 21, true, kWaveItems},
    {21, 10, 25, 267, 138, 11, 9, false, kVoiceItems},
    {22, 11, 26, 267, 174, 12, 9, false, kChordItems},
};

} // namespace orvik::osc_page_layout

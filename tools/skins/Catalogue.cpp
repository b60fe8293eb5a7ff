/*
 * Holds the fixed table of skin pictures and works out how large each one is for a theme and GUI
 * scale. Callers walk the table or look up one entry by id, then pass that entry to the size
 * functions. A size is built in two steps: the table's 100 % figures, widened by the glow margin
 * where the theme calls for it, and then the zoom. The frame count passes through both steps
 * unchanged, as only the width and height of a single frame grow. The table is constant and must
 * stay in ascending id order, because the lookup is a binary search.
 */
#include "tools/skins/Catalogue.h"

#include "tools/skins/Palette.h"

#include <algorithm>
#include <cmath>

namespace orvik::skins {

namespace {

using K = Kind;

// Sizes follow from where the panels place each control (positions at 100 % relative
// to their section) and from the frame counts the panels ask for. Every size is even,
// so 150 % is exact; only the window height (535) is not, and its 150 % picture is
// rounded up so the 802.5-pixel window is covered.
const std::vector<PictureSpec> kCatalogue = {
    // Window and section backgrounds.
    {1, 912, 535, 1, K::FrameBackground, "", "window without the performance strip: 912 x 535"},
    {2, 500, 224, 1, K::SectionBackground, "OSC 1", "oscillator page at (11, 72), up to the filter at 517 and the lower pages at 300; also the wave preview's backdrop for all four"},
    {3, 500, 224, 1, K::SectionBackground, "OSC 2", "oscillator page 2, as 2"},
    {4, 500, 224, 1, K::SectionBackground, "OSC 3", "oscillator page 3, as 2"},
    {5, 500, 224, 1, K::SectionBackground, "OSC 4", "oscillator page 4, as 2"},
    {6, 324, 198, 1, K::SectionBackground, "ENVELOPE 1", "lower page A at (55, 300), up to page B at 382 and the page tabs at 500"},
    {7, 324, 198, 1, K::SectionBackground, "ENVELOPE 2", "lower page A, as 6"},
    {8, 324, 198, 1, K::SectionBackground, "ENVELOPE 3", "lower page B at (382, 300), up to the output at 709"},
    {9, 324, 198, 1, K::SectionBackground, "ENVELOPE 4", "lower page B, as 8"},
    {10, 324, 198, 1, K::SectionBackground, "LFO 1", "lower page A; also the cycle preview's backdrop for all four LFOs"},
    {11, 324, 198, 1, K::SectionBackground, "LFO 2", "lower page A"},
    {12, 324, 198, 1, K::SectionBackground, "LFO 3", "lower page B"},
    {13, 324, 198, 1, K::SectionBackground, "LFO 4", "lower page B"},
    {14, 324, 198, 1, K::SectionBackground, "ARPEGGIATOR", "lower page B; 16 steps in four groups of four, 18 apart"},
    {15, 324, 198, 1, K::SectionBackground, "STEP SEQ 1", "lower page A; backdrop of both sequencers' step cells and previews"},
    {16, 196, 216, 1, K::SectionBackground, "SHAPER", "effect page at (709, 80), up to the output at 300"},
    {17, 196, 216, 1, K::SectionBackground, "PHASER", "effect page"},
    {18, 196, 216, 1, K::SectionBackground, "CHORUS", "effect page"},
    {19, 196, 216, 1, K::SectionBackground, "DELAY", "effect page"},
    {20, 196, 216, 1, K::SectionBackground, "REVERB", "effect page"},
    {21, 196, 228, 1, K::SectionBackground, "OUTPUT", "output panel at (709, 300) with the equaliser curve (21, 85)-(173, 124)"},
    {22, 186, 252, 1, K::SectionBackground, "FILTER", "filter panel at (517, 45), up to the effect area at 709"},
    {23, 654, 196, 1, K::SectionBackground, "MATRIX 1-3", "matrix page at (54, 302): three slot columns 218 apart"},
    {24, 654, 196, 1, K::SectionBackground, "MATRIX 4-6", "matrix page"},
    {25, 654, 196, 1, K::SectionBackground, "MATRIX 7-9", "matrix page"},
    {26, 654, 196, 1, K::SectionBackground, "MATRIX 10-12", "matrix page"},
    {27, 654, 196, 1, K::SectionBackground, "MATRIX 13-15", "matrix page"},
    {28, 1024, 535, 1, K::FrameBackground, "", "window with the performance strip: 1024 x 535, everything but the strip 112 to the right"},
    {29, 324, 198, 1, K::SectionBackground, "STEP SEQ 2", "lower page B, as 15"},

    // Page switches.
    {101, 144, 18, 4, K::Tabs, "OSC 1|OSC 2|OSC 3|OSC 4", "oscillator tabs at (0, 0) of the 226 x 19 selector, left of copy at 147"},
    {102, 176, 22, 5, K::Tabs, "ENV 1|ENV 2|LFO 1|LFO 2|STEP 1", "lower page A tabs at (0, 0) of the 643 x 22 selector, left of copy at 181"},
    {103, 210, 22, 6, K::Tabs, "ENV 3|ENV 4|LFO 3|LFO 4|STEP 2|ARP", "lower page B tabs at (327, 0), left of copy at 542"},
    {104, 170, 18, 5, K::Tabs, "SHP|PHS|CHR|DEL|REV", "effect page tabs at (0, 0) of the 173 x 38 selector, above the power buttons at y 20"},
    {105, 120, 18, 3, K::Tabs, "LOW|MID|HIGH", "equaliser band switch at (17, 131), left of the power button at 140"},
    {106, 270, 22, 5, K::Tabs, "1-3|4-6|7-9|10-12|13-15", "matrix page tabs at (0, 0) in matrix mode, left of the mode button at 276"},
    {107, 16, 56, 4, K::VerticalTabs, "\u00d71|\u00d72|\u00d73|\u00d74", "step repeats switch at (198, 121), left of the curve pad at 217"},

    // Character strips: frame c - 32 is the glyph of code c.
    {201, 6, 10, 94, K::Glyphs, "", "read-out font: 16 characters with gap 1 fill the 128-pixel preset name area"},
    {202, 10, 16, 94, K::Glyphs, "", "large read-out font (not preloaded)"},
    {203, 4, 10, 94, K::Glyphs, "", "arpeggiator note font: 3 characters with gap 1 inside an 18-pixel step column"},

    // Knobs and other film strips.
    {301, 40, 40, 63, K::Knob, "", "the main knob: 63 frames of 40 x 40; mixer knobs 57 apart with the lamp right under at y 40"},
    {302, 40, 40, 63, K::BipolarKnob, "", "bipolar knob, same grid as 301, arc from the centre"},
    {303, 40, 40, 63, K::AltKnob, "", "secondary knob (glide, key tracking, step rate, gate, swing)"},
    {304, 78, 42, 64, K::FadeOverlay, "", "LFO fade-in: 64 frames laid over the cycle preview (69, 65)-(146, 106)"},
    {305, 12, 40, 41, K::StepLevel, "", "step start level: 41 frames at the left of a 36 x 40 step cell"},
    {306, 12, 40, 41, K::StepLevel, "", "step end level: 41 frames at the right of a step cell"},
    {307, 14, 48, 39, K::VelocityBar, "", "arpeggiator step velocity: 39 frames at (x + 2, 67), above the knobs at 126"},
    {308, 18, 24, 1, K::NoteDrag, "", "arpeggiator note drag area over the note read-out, one step column wide"},
    {309, 30, 88, 63, K::Wheel, "", "performance wheels at (22, 426) and (68, 426) of the 118 x 535 strip"},
    {310, 44, 44, 63, K::MacroKnob, "", "macro knobs at (14, 54) and 57 below, lamps at x 98; a 200 % frame stays inside deflate's 32 KB window"},

    // Buttons and switches.
    {401, 72, 20, 3, K::Rocker, "-|OCT|+", "octave rocker: oscillator (83, 64), performance (23, 349)"},
    {402, 36, 18, 2, K::Kick, "COPY", "copy: selectors at (147, 1), (181, 1), (542, 1); the oscillator selector ends at 226"},
    {403, 36, 18, 2, K::Kick, "PASTE", "paste: (190, 1), (224, 1), (585, 1)"},
    {404, 44, 18, 2, K::Toggle, "INV", "oscillator invert at (450, 79)"},
    {405, 44, 18, 2, K::Toggle, "KEY", "oscillator key reset at (450, 104)"},
    {406, 28, 14, 2, K::LedToggle, "", "spare lamp button (not preloaded)"},
    {407, 28, 14, 2, K::Toggle, "SYNC", "sync: LFO (22, 82) under the rate knob, delay (78, 50), reverb (22, 27)"},
    {408, 48, 22, 2, K::Toggle, "MATRIX", "matrix mode at (276, 0) of the page tab strip"},
    {409, 28, 14, 2, K::LedToggle, "", "arpeggiator on (15, 139) and delay ping-pong (78, 21)"},
    {410, 50, 18, 2, K::Toggle, "LINK", "filter link at (106, 0)"},
    {411, 50, 18, 2, K::Toggle, "SER|PAR", "filter routing at (52, 0)"},
    {412, 14, 20, 2, K::Toggle, "*", "save button at (11, 12), lit while the preset is modified"},
    {413, 48, 20, 3, K::Rocker, "<||>", "previous and next preset at (158, 12)"},
    {414, 44, 18, 2, K::Kick, "INIT", "init preset at (291, 13)"},
    {415, 60, 18, 2, K::Toggle, "LEARN", "MIDI learn at (663, 13)"},
    {416, 28, 14, 2, K::Toggle, "MONO", "mono: LFO (158, 82), step sequencer (17, 162)"},
    {417, 38, 14, 2, K::Toggle, "BAND", "shaper band at (99, 27)"},
    {418, 38, 14, 2, K::Toggle, "HQ", "shaper high quality at (142, 27)"},
    {419, 38, 14, 2, K::Toggle, "PRE", "phaser pre at (121, 27)"},
    {420, 38, 14, 2, K::Toggle, "LOG", "glide curve at (9, 22) of the 55-pixel wheels panel"},
    {421, 38, 14, 2, K::Toggle, "DRIFT", "drift at (9, 198)"},
    {422, 44, 18, 2, K::Toggle, "ANA", "oscillator analog at (450, 54)"},
    {423, 14, 14, 2, K::Mute, "M", "mute of oscillators 2 to 4 at (62, 46), 57 apart"},
    {424, 14, 14, 2, K::Mute, "M", "mute of oscillator 1 at (6, 46)"},
    {425, 44, 16, 2, K::Toggle, "RETRIG", "step retrigger at (150, 126)"},
    {426, 44, 16, 2, K::Toggle, "LOOP", "step loop at (150, 162)"},
    {427, 30, 12, 2, K::Kick, "COPY", "step copy at (292, 121), 14 apart down to hold"},
    {428, 30, 12, 2, K::Kick, "PASTE", "step paste at (292, 135)"},
    {429, 30, 12, 2, K::Kick, "REV", "step reverse at (292, 149)"},
    {430, 30, 12, 2, K::Toggle, "HOLD", "step hold at (292, 163)"},
    {431, 16, 16, 2, K::LedToggle, "", "arpeggiator step hold at (x, 42) of an 18-pixel column"},
    {432, 32, 16, 2, K::LedToggle, "ON", "effect power at (2, 20), 34 apart, under each page's tab"},
    {433, 44, 10, 2, K::Toggle, "WARM", "output warm at (20, 74), above the curve display at 85"},
    {434, 44, 10, 2, K::Toggle, "BOOST", "output boost at (131, 74)"},
    {435, 44, 10, 2, K::Toggle, "SOFT", "output soft at (75, 74)"},
    {436, 36, 18, 2, K::Toggle, "EQ", "equaliser on at (140, 131)"},
    {437, 28, 14, 2, K::LedToggle, "", "spare lamp button"},
    {438, 44, 20, 4, K::KickExt, "REDO", "redo at (62, 25) of the performance strip: normal, pressed, disabled, hovered"},
    {439, 44, 20, 4, K::KickExt, "UNDO", "undo at (13, 25) of the performance strip: normal, pressed, disabled, hovered"},
    {440, 48, 20, 2, K::Toggle, "BROWSE", "preset browser button at (158, 12)"},

    // Slider handles.
    {501, 22, 12, 1, K::SliderHandleV, "", "envelope slider handle: x 15 to 155, 28 apart, travel 114 from y 78"},
    {502, 12, 20, 1, K::SliderHandleH, "", "horizontal handle: matrix amounts (travel 113, rows 36 apart), LFO morph (travel 94)"},
    {503, 12, 40, 1, K::StepHandle, "", "step drag grip at (x0 + 12, y0) between the level markers"},

    // Lamps, meter and drag highlight.
    {601, 8, 8, 2, K::Lamp, "", "small lamp: pan centre (406, 196), routing lamps (98, 74) and 57 below"},
    {602, 44, 4, 3, K::LevelLamp, "", "mixer activity under each level knob at (18, 40): dark, active, very low"},
    {603, 70, 6, 1, K::VuMeter, "", "peak meter bitmap for the 70 x 5 meters (822, 8) and (822, 19)"},
    {604, 114, 30, 2, K::Highlight, "", "drop highlight: a 102 x 18 menu grown by 6 on each side; under-pointer then lit"},

    // Menu faces and read-out frames.
    {701, 76, 28, 1, K::Menu, "", "list menu, 8-character read-out at (5, 9), drag area over the last 24 pixels"},
    {702, 24, 28, 1, K::DragArea, "", "drag area over a list menu's right end, one frame"},
    {703, 102, 18, 1, K::Menu, "", "source and target menus: 12-character read-out at (3, 4)"},
    {704, 34, 14, 1, K::Menu, "", "delay mode at (78, 35): 2 characters at (11, 6), sync below at 50"},
    {705, 76, 18, 1, K::Menu, "", "voice mode, arpeggiator mode, microtuning: 8 characters at (3, 4)"},
    {706, 130, 20, 1, K::NameBox, "", "preset name field at (28, 12), up to the rocker at 158"},
    {707, 40, 18, 1, K::MainMenu, "MENU", "main menu at (247, 13), left of init at 291"},
    {708, 36, 20, 1, K::Menu, "", "two-digit menus: 2 characters at (9, 4); bend ranges at (10, 131) inside the 48-pixel bend plate, step start and stop, arpeggiator octaves and wrap"},
    {709, 58, 18, 1, K::Menu, "P", "polyphony at (597, 13): 2 characters at (20, 4), left of learn at 663"},
    {710, 44, 20, 1, K::Menu, "", "division menus: 4 characters at (3, 4)"},
    {711, 34, 22, 1, K::ValueBox, "", "transpose drag area at (24, 375) under its 3-character read-out"},
    {712, 34, 22, 1, K::ValueBox, "", "fine-tune drag area at (59, 375)"},

    // Envelope and sequencer pictures.
    {801, 26, 36, 3, K::EnvCurve, "attack", "attack curve, 3 shapes, over its 25 x 35 click area at (18, 15); one pixel wider so it meets the decay's picture at 43"},
    {802, 42, 36, 3, K::EnvCurve, "decay", "decay curve over (43, 15) 42 x 35"},
    {803, 56, 36, 3, K::EnvCurve, "slope", "slope curve over (85, 15) 56 x 35"},
    {804, 38, 36, 3, K::EnvCurve, "release", "release curve over (141, 15) 38 x 35"},
    {805, 36, 38, 2, K::StepSelect, "", "selected step outline at (x0, y0 + 1) of a 36 x 40 cell"},
    {806, 26, 2, 2, K::StepPlay, "", "playing step bar at (x0 + 5, y0 - 2)"},
    {807, 16, 4, 2, K::StepPlay, "", "arpeggiator playing step at (x + 1, 17)"},

    // Browser and dialogs (the same in every theme).
    {900, 900, 484, 1, K::BrowserBackground, "", "preset browser at (6, 45), 900 x 484"},
    {901, 248, 18, 4, K::Tabs, "FOLDERS|AUTHORS|TAGS|FAVOURITES", "left pane tabs at (11, 10), above the list at 30"},
    {902, 16, 16, 8, K::Spinner, "", "pending folder animation, advanced modulo 8"},
    {903, 26, 14, 8, K::StateIcons, "", "folder icons for 18-pixel rows: (selected x 2 + not expandable) x 2 + collapsed"},
    {904, 14, 14, 2, K::LeafIcons, "", "bank icon, normal and selected, 12 pixels in"},
    {905, 1936, 96, 1, K::ButtonSheet, "", "button sheet: 64-pixel buttons of four 24-pixel states at the offsets the browser and dialogs name"},
    {906, 40, 18, 2, K::Kick, "...", "settings browse button at (555, 231) of the 600-pixel panel"},
    {907, 16, 16, 2, K::CheckBox, "", "settings check boxes on 18-pixel rows"},
    {908, 460, 200, 1, K::DialogPanel, "", "message dialog panel: title (50, 10), text (50, 60), buttons at height - 35"},
    {909, 210, 342, 1, K::ListPane, "", "history list (0, 2)-(210, 344) and global search pane"},
    {910, 100, 100, 1, K::DefaultIcon, "", "default preset icon, icon view (60, 180)-(160, 280)"},
    {911, 20, 22, 1, K::MenuDots, "", "default-preset menu at (560, 379) beside the name button"},
    {912, 312, 62, 1, K::Keyboard, "", "preview keyboard (585, 380)-(894, 442): 22 white keys 14 apart from x 2"},
    {913, 26, 26, 63, K::SmallKnob, "", "browser level knob at (796, 458)"},
    {914, 176, 96, 1, K::GenerationSheet, "", "generation dialog icons: dice button (4 x 24 states), logo 30 x 12, badge 36 x 36, ornament 74 x 8"},
    {915, 30, 30, 63, K::SmallKnob, "", "generation strength knob at (186, 330) beside its 18-pixel field"},
};

} // namespace

// Hands out the table itself, not a copy, so references and pointers to its entries hold until the
// program ends. The entries come in ascending id order, which is also the order in which a caller
// that walks them sees the pictures. The vector is filled during this file's static
// initialisation, so it must not be asked for from another file's static initialiser, which may
// run earlier.
const std::vector<PictureSpec>& catalogue()
{
    return kCatalogue;
}

// Gives the entry whose id is exactly baseId, or null when the table has none; callers have to
// test for that unless the id came from the table itself. The ids have gaps between their groups,
// so a number inside the overall range can still be missing: 30 lies between 29 and 101 and gives
// null. The pointer refers into the constant table, so nobody frees it and it does not go stale.
const PictureSpec* findPicture(int32_t baseId)
{
    // Finds the first entry whose id is not below baseId, by halving the range. This works only
    // while the ids ascend: an entry added out of order could make itself or its neighbours
    // impossible to find, with no error to show for it. For 403 the search stops on the entry 403,
    // for 30 on 101, and for 916 it runs to the end.
    auto it = std::lower_bound(kCatalogue.begin(), kCatalogue.end(), baseId,
                               [](const PictureSpec& s, int32_t id) { return s.id < id; });
    // Both tests are needed. The search stops at the next higher id when the wanted one is
    // missing, so the ids must be compared, and past the last entry there is nothing to read, so
    // the end test has to come first.
    return it != kCatalogue.end() && it->id == baseId ? &*it : nullptr;
}

// The size at zoom 1, before any rounding. Apart from the two lamp kinds the result is the table's
// own figures whatever the theme, which is why the pictures from 900 up, none of them lamps,
// measure the same for any theme number. Code that needs real pixels goes through pixelSize, which
// starts from here.
PixelSize baseSize(const PictureSpec& spec, int theme)
{
    PixelSize size{spec.width, spec.frameHeight, spec.frames};
    // Only pictures that are nothing but a lamp grow. The LedToggle buttons carry a lamp too, but
    // they are drawn inside a fixed button size and keep it.
    bool lamp = spec.kind == Kind::Lamp || spec.kind == Kind::LevelLamp;
    // The palette is consulted for lamps only, since the test on the kind comes first and ends the
    // condition for everything else.
    if (lamp && palette(theme).lampGlow) {
        // The margin is added on both sides, hence twice in each direction. With a margin of m the
        // 8 x 8 lamp becomes 8 + 2m square and the 44 x 4 mixer lamp becomes 44 + 2m by 4 + 2m.
        // The height grows for each frame, so the frames in a strip lie further apart and must be
        // addressed by this height, not by the table's.
        size.width += 2 * kLampGlowMargin;
        size.frameHeight += 2 * kLampGlowMargin;
    }
    return size;
}

// The size in real pixels of one frame at the given scale, with the number of frames. Drawing code
// finds frame n at n times frameHeight, so it has to use this result and not scale the table's
// figures by itself. For the main knob, 40 x 40 with 63 frames, a zoom of 1.5 gives frames of 60 x
// 60 and a strip 60 x 3780; a zoom of 2 gives 80 x 80 and 80 x 5040.
PixelSize pixelSize(const PictureSpec& spec, int theme, int scale)
{
    // The glow margin is already in the size when the zoom is applied, so it scales along with the
    // lamp. Twice a whole margin is even, so a glowing lamp still comes out exact at 1.5: the 8 x
    // 8 one measures 12 + 3m.
    PixelSize size = baseSize(spec, theme);
    double z = zoomOf(scale);
    size.width = int(std::ceil(size.width * z));
    // Rounded up for one frame and not for the whole strip, so that each frame starts on a whole
    // pixel row. Three frames of height 5 at 1.5 would be 8 each and 24 in all, whereas rounding
    // the strip would give 23 and put the later frames between rows. Zooms of 1, 1.5 and 2 are
    // exact in binary, so rounding up adds nothing to an even size.
    size.frameHeight = int(std::ceil(size.frameHeight * z));
    return size;
}

} // namespace orvik::skins

#pragma once

#include "resources/SkinAtlas.h"

#include <cstdint>
#include <vector>

namespace orvik::skins {

// What a picture is, which decides how it is drawn.
enum class Kind {
    FrameBackground,   // the window background (with or without the performance strip)
    SectionBackground, // a panel's plate, title, display wells and slider tracks
    Tabs,              // horizontal page switch: one frame per selected tab
    VerticalTabs,      // vertical switch
    Glyphs,            // character strip, codes 32 to 125, one frame per code
    Knob,              // arc from the lower left, 63 frames
    BipolarKnob,       // arc from the top centre
    AltKnob,           // the stepped secondary knob
    MacroKnob,         // the large performance knob
    SmallKnob,         // the browser and generation dialog knobs
    Wheel,             // pitch and modulation wheels
    FadeOverlay,       // LFO fade-in drawn over the cycle preview
    StepLevel,         // step sequencer start and end level marker
    VelocityBar,       // arpeggiator step velocity
    NoteDrag,          // arpeggiator note drag frame
    StepHandle,        // step sequencer drag grip
    DragArea,          // one-frame knob over a list menu's right end
    ValueBox,          // one-frame knob under a numeric read-out
    Rocker,            // three images: right pressed, rest, left pressed
    Toggle,            // on/off button with its caption
    LedToggle,         // on/off button with a lamp and no caption
    Mute,              // mixer mute
    Kick,              // two images: normal, pressed
    KickExt,           // push button with four states: normal, pressed, disabled, hovered
    Lamp,              // round lamp, dark and lit
    LevelLamp,         // mixer activity bar: dark, active, very low
    VuMeter,           // the peak meter's lit bitmap
    Highlight,         // drag-to-modulate target: lit and under-pointer halves
    SliderHandleV,
    SliderHandleH,
    Menu,              // option-menu face with room for text and a drop-down mark
    NameBox,           // preset name field
    MainMenu,          // the main menu button
    EnvCurve,          // envelope curve shapes
    StepSelect,        // selected step outline
    StepPlay,          // playing step bar
    BrowserBackground,
    Spinner,           // pending folder animation
    StateIcons,        // folder tree icons
    LeafIcons,         // bank icons
    ButtonSheet,       // the browser's shared button sheet
    CheckBox,
    DialogPanel,
    ListPane,
    DefaultIcon,
    MenuDots,          // small menu button
    Keyboard,          // preview keyboard
    GenerationSheet,   // the generation dialog's icons
};

// One skin picture at 100 %: width, height of one frame, number of frames stacked
// vertically. The 150 % and 200 % pictures are drawn at 1.5 and 2 times these sizes.
struct PictureSpec {
    int32_t id;
    int width;
    int frameHeight;
    int frames;
    Kind kind;
    const char* caption; // button text, tab names separated by '|', or a section title
    const char* source;  // where the figures come from, in the editor's own terms
};

// Every base id the editor loads, sorted by id.
const std::vector<PictureSpec>& catalogue();
const PictureSpec* findPicture(int32_t baseId);

// Pictures from 900 up are the browser's and dialogs', the same in every theme.
constexpr int32_t kFirstSharedId = 900;

// The lamps of the glowing themes are larger by this margin on every side at 100 %;
// the editor's control offsets move them back by the same amount.
constexpr int kLampGlowMargin = resources::atlas::kLampGlowMargin;

struct PixelSize {
    int width = 0;
    int frameHeight = 0;
    int frames = 1;
    int height() const { return frameHeight * frames; }
};

// The size of a picture as drawn for a theme and GUI scale (1 to 3).
PixelSize pixelSize(const PictureSpec& spec, int theme, int scale);

// Size at 100 % including the glow margin of the theme.
PixelSize baseSize(const PictureSpec& spec, int theme);

} // namespace orvik::skins

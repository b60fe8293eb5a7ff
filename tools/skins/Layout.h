#pragma once

#include "tools/skins/Painter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvik::skins {

// Where the window's sections lie and what their backgrounds carry. Positions are
// pixels at 100 % in the window without the performance strip (with the strip every
// section but the strip moves 112 to the right). Section-relative figures are the
// same ones the panels give their controls.

constexpr double kPerformanceShift = 112;
constexpr double kWindowWidth = 912;
constexpr double kWindowWidthWithStrip = 1024;
constexpr double kWindowHeight = 535;

// A vertical separator inside a plate: a line at x (window coords) from the plate's top
// to bottom, both drawn kDividerInset short.
struct Divider {
    double x;
    double bottom;
};
constexpr double kDividerInset = 8;

// A raised plate on the window; sections on it show the part of it they cover. Its
// outline and separators are the frames no control may cross.
struct Plate {
    Rect r;
    std::vector<Divider> dividers;
};

enum class DecorKind {
    Screen,   // display well behind a curve (the wave displays copy it)
    ReadOut,  // small well behind a character read-out
    TrackV,   // vertical slider slot: the handle travels the rectangle's height
    TrackH,   // horizontal slider slot
    Divider,  // a separating line along the rectangle's left edge
    Rule,     // a separating line along the rectangle's top edge
    Cells,    // step cells: a screen split into equal columns (w = column width)
    Well,     // a recessed area that holds a group of controls
};

struct Decor {
    DecorKind kind;
    Rect r;   // section-relative
};

enum class LabelStyle {
    Title,   // section title, 10 px bold
    Caption, // control caption, 9 px bold
    Note,    // small secondary text, 9 px regular
    Logo,
};

struct Label {
    std::string text;
    Rect box;  // section-relative
    Align align = Align::Centre;
    LabelStyle style = LabelStyle::Caption;
};

// A control drawn in the contact sheet's assembled view: picture id at a
// section-relative position, showing one frame.
struct Placement {
    Placement(int32_t id_, double x_, double y_, int frame_ = 0)
        : id(id_), x(x_), y(y_), frame(frame_)
    {
    }

    int32_t id;
    double x;
    double y;
    int frame;
    std::string text; // for character strips: the text shown, one cell per character
    double srcX = 0;  // for sheets: the part of the picture shown (width 0: all)
    double srcW = 0;
};

struct SectionLayout {
    SectionLayout(const char* name_, std::vector<int32_t> backgrounds_, Rect area_)
        : name(name_), backgrounds(std::move(backgrounds_)), area(area_)
    {
    }

    const char* name;
    std::vector<int32_t> backgrounds; // pictures that draw it; empty: drawn on the window
    Rect area;                        // window position and size at 100 %
    bool onStrip = false;             // the performance strip: never moved
    Rect titleBox;                    // section-relative; empty width for none
    const char* title = "";           // title when not taken from the background picture
    std::vector<Decor> decor;
    std::vector<Label> labels;
    std::vector<Placement> controls;
};

const std::vector<Plate>& plates();
// The performance strip's plate, in the strip's own coordinates.
Rect stripPlate();
const std::vector<SectionLayout>& sections();
const SectionLayout* sectionForBackground(int32_t backgroundId);

// Caption boxes for a control of picture id placed at (x, y): centred close under what
// the control shows (a knob's ring, not its square) or above it, as wide as the control
// plus margin on both sides.
Rect labelBelow(int32_t pictureId, double x, double y, double margin = 8, double height = 11);
Rect labelAbove(int32_t pictureId, double x, double y, double margin = 8, double height = 11);

} // namespace orvik::skins

/*
 * Builds the controls of a section from skin pictures and puts them into the view tree. Most
 * bitmap factories share one path: getBitmap gives the picture, Skin its size, controlOrigin the
 * position, sized the rectangle, and place sets the reset value, adds the view and files it by
 * tag. Sizes read from a bitmap are used unscaled, while sizes given by the caller are multiplied
 * by the zoom. Text fields, labels, curve displays and drop markers scale their whole rectangle
 * instead and bypass place.
 */
#include "editor/Section.h"

#include "editor/CAnimKnobM.h"
#include "editor/CKickButtonExt.h"
#include "editor/CWaveDisplay.h"
#include "editor/HighlightView.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CRockerSwitch.h"
#include "platform/gui/controls/CSlider.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/text/CTextLabel.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"

#include <algorithm>

namespace orvik {

namespace {

// Option menus show their picture only; the chosen entry's title is never drawn over it.
constexpr int32_t kMenuStyle = vstgui::kNoTextStyle;
constexpr float kKnobFineAdjustFactor = 50.0f;

// Scales all four edges without cutting to whole pixels, unlike controlOrigin, so an edge at 33
// lands on 49.5 at zoom 1.5.
vstgui::CRect zoomed(const vstgui::CRect& rect, float zoom) {
    return vstgui::CRect(rect.left * zoom, rect.top * zoom, rect.right * zoom, rect.bottom * zoom);
}

// Expects an origin and a size that are both in final pixels; nothing is zoomed here.
vstgui::CRect sized(const vstgui::CPoint& origin, double width, double height) {
    return vstgui::CRect(origin.x, origin.y, origin.x + width, origin.y + height);
}

// A skin picture and its size; a picture missing from the cache (a skin set without it)
// gives an empty control rather than a crash in the host.
struct Skin {
    // Borrowed from getBitmap and not released here; may be null, in which case both sizes stay 0.
    vstgui::CBitmap* bitmap;
    double width = 0;
    double height = 0;

    explicit Skin(vstgui::CBitmap* b) : bitmap(b) {
        if (b) {
            width = b->getWidth();
            height = b->getHeight();
        }
    }
    // The height of one of `count` stacked images.
    double imageHeight(int32_t count) const { return height / std::max(count, 1); }
};

} // namespace

// The template's body lives in this source file, so only the factories here can instantiate it.
// Filing a second control under a used tag replaces the map entry alone: the earlier control stays
// a child view and is still drawn, but can no longer be found by its tag.
template <class Control, class Map>
Control* Section::place(Control* control, int32_t parameterIndex, Map& map, int32_t tag,
                        vstgui::CViewContainer* container) {
    if (parameterIndex >= 0)
        control->setDefaultValue(getBank()->currentValue(parameterIndex));
    (container ? container : this)->addView(control);
    map[tag] = control;
    return control;
}

vstgui::CAnimKnob* Section::addKnob(int32_t baseId, int32_t images, double x, double y, int32_t tag,
                                    int32_t parameterIndex, float defaultValue, vstgui::CViewContainer* container) {
    const Skin skin(getBitmap(baseId));
    const vstgui::CCoord imageHeight = skin.imageHeight(images);
    auto* knob = new CAnimKnobM(sized(controlOrigin(baseId, x, y, theme), skin.width, imageHeight), this, tag,
                                parameterIndex, skin.bitmap, images, imageHeight);
    knob->setZoomFactor(kKnobFineAdjustFactor);
    place(knob, parameterIndex, knobs, tag, container);
    // Has to follow place, which sets the reset value from the bank and would overwrite this one.
    // A negative defaultValue keeps the bank's value, and 0 counts as a real reset value.
    if (defaultValue >= 0.0f)
        knob->setDefaultValue(defaultValue);
    return knob;
}

vstgui::CKickButton* Section::addKickButton(int32_t baseId, double x, double y, int32_t tag, int32_t parameterIndex,
                                            vstgui::CViewContainer* container) {
    const Skin skin(getBitmap(baseId));
    // Integer division keeps the image height on whole pixels: a bitmap 45 high gives 22, not
    // 22.5.
    const vstgui::CCoord imageHeight = static_cast<int32_t>(skin.height) / 2;
    auto* button = new vstgui::CKickButton(sized(controlOrigin(baseId, x, y, theme), skin.width, imageHeight), this,
                                           tag, parameterIndex, skin.bitmap, imageHeight);
    return place(button, parameterIndex, kickButtons, tag, container);
}

CKickButtonExt* Section::addKickButtonExt(int32_t baseId, double x, double y, int32_t tag, int32_t parameterIndex,
                                          vstgui::CPoint& offset, int32_t width, vstgui::CViewContainer* container) {
    const Skin skin(getBitmap(baseId));
    // Only -1 selects the bitmap's width; another value is zoomed and cut, so 75 at zoom 1.5 gives
    // 112.
    const vstgui::CCoord w = width == -1 ? skin.width : static_cast<int32_t>(width * zoom);
    const vstgui::CCoord imageHeight = static_cast<int32_t>(skin.height * 0.25);
    // Writes the zoomed offset back into the caller's point. Passing the same point to a second
    // button would zoom it twice: 2 becomes 3 and then 4.5 at zoom 1.5. Each call needs a fresh
    // offset at 100 %.
    offset = vstgui::CPoint(offset.x * zoom, offset.y * zoom);
    auto* button = new CKickButtonExt(sized(controlOrigin(baseId, x, y, theme), w, imageHeight), this, tag,
                                      parameterIndex, skin.bitmap, imageHeight, offset);
    button->setHoverEnabled(true);
    // The map stores the button as a plain CKickButton, while place returns the derived type it
    // was given. Kick buttons of both sorts therefore share one range of tags.
    return place(button, parameterIndex, kickButtons, tag, container);
}

vstgui::COnOffButton* Section::addOnOffButton(int32_t baseId, double x, double y, int32_t tag,
                                              int32_t parameterIndex, vstgui::CPoint& offset, int32_t width,
                                              int32_t height, vstgui::CViewContainer* container) {
    const Skin skin(getBitmap(baseId));
    const int32_t zoomedWidth = static_cast<int32_t>(width * zoom);
    const int32_t zoomedHeight = static_cast<int32_t>(height * zoom);
    const vstgui::CCoord w = zoomedWidth > 0 ? zoomedWidth : skin.width;
    // height covers both stacked images, so one image gets half of it in integer division: 33 at
    // zoom 1.5 is cut to 49 and gives 24. The fallback also applies when a small height is cut to
    // 0 by the zoom.
    const vstgui::CCoord h = zoomedHeight > 0 ? zoomedHeight / 2 : skin.height * 0.5;
    offset = vstgui::CPoint(offset.x * zoom, offset.y * zoom);
    auto* button = new vstgui::COnOffButton(sized(controlOrigin(baseId, x, y, theme), w, h), this, tag,
                                            parameterIndex, skin.bitmap, vstgui::COnOffButton::kPreListenerUpdate, h,
                                            offset);
    return place(button, parameterIndex, onOffButtons, tag, container);
}

vstgui::CMovieBitmap* Section::addMovieBitmap(int32_t baseId, int32_t images, double x, double y, int32_t key) {
    const Skin skin(getBitmap(baseId));
    const vstgui::CCoord imageHeight = static_cast<int32_t>(skin.imageHeight(images));
    // Pictures that change with the theme follow the host state's theme, not the section's.
    const vstgui::CPoint origin = controlOrigin(baseId, x, y, getChunk()->themeId());
    // The control's own tag is 0 whatever the key, so the key in movieBitmaps is what tells these
    // pictures apart, not getTag.
    auto* movie = new vstgui::CMovieBitmap(sized(origin, skin.width, imageHeight), this, 0, -1, skin.bitmap, images,
                                           imageHeight);
    movie->setMouseEnabled(false);
    addView(movie);
    // With a negative key the picture is still shown, but the returned pointer is the caller's
    // only handle to it from here.
    if (key >= 0)
        movieBitmaps[key] = movie;
    return movie;
}

vstgui::CRockerSwitch* Section::addRockerSwitch(int32_t baseId, double x, double y, int32_t tag,
                                                int32_t parameterIndex) {
    const Skin skin(getBitmap(baseId));
    const vstgui::CCoord imageHeight = skin.imageHeight(3);
    auto* rocker = new vstgui::CRockerSwitch(sized(controlOrigin(baseId, x, y, theme), skin.width, imageHeight), this,
                                             tag, parameterIndex, skin.bitmap, imageHeight, vstgui::CPoint(),
                                             vstgui::kHorizontal);
    return place(rocker, parameterIndex, rockerSwitches, tag, nullptr);
}

void Section::addSlider(int32_t handleBaseId, double x, double y, double length, bool horizontal, int32_t tag,
                        int32_t parameterIndex, bool freeClick) {
    const Skin handle(getBitmap(handleBaseId));
    const vstgui::CPoint origin = controlOrigin(handleBaseId, x, y, theme);
    const double travel = length * zoom;
    vstgui::CSlider* slider = nullptr;
    if (horizontal) {
        const vstgui::CRect rect = sized(origin, travel, handle.height);
        // The furthest left edge of the handle, in the same coordinates as rect. With rect.left
        // 100, length 80 at zoom 1.5 and a handle 20 wide, travel is 120 and maxPos 200, so the
        // handle's right edge stops at 220, the end of the rectangle.
        const auto maxPos = static_cast<int32_t>(rect.left - handle.width + travel);
        slider = new vstgui::CHorizontalSlider(rect, this, tag, parameterIndex, nullptr, handle.bitmap, rect.left,
                                               maxPos, vstgui::kLeft | vstgui::kHorizontal);
    } else {
        const vstgui::CRect rect = sized(origin, handle.width, travel);
        // The same sum downwards: top 40, travel 150 and a handle 30 high give 160, the handle's
        // lowest position. The kBottom style makes that end the minimum.
        const auto maxPos = static_cast<int32_t>(rect.top - handle.height + travel);
        slider = new vstgui::CVerticalSlider(rect, this, tag, parameterIndex, nullptr, handle.bitmap, rect.top, maxPos,
                                             vstgui::kBottom | vstgui::kVertical);
    }
    slider->setMode(freeClick ? vstgui::CSlider::kFreeClickMode : vstgui::CSlider::kTouchMode);
    slider->setTransparency(true);
    place(slider, parameterIndex, sliders, tag, nullptr);
}

void Section::addSwitch(int32_t baseId, int32_t images, double x, double y, bool horizontal, int32_t tag,
                        int32_t parameterIndex) {
    const Skin skin(getBitmap(baseId));
    const vstgui::CCoord imageHeight = skin.imageHeight(images);
    const vstgui::CRect rect = sized(controlOrigin(baseId, x, y, theme), skin.width, imageHeight);
    // The two kinds are filed in separate maps, so a horizontal and a vertical switch may carry
    // the same tag, and each is found only through its own getter.
    if (horizontal)
        place(new vstgui::CHorizontalSwitch(rect, this, tag, parameterIndex, skin.bitmap, images, imageHeight),
              parameterIndex, horizontalSwitches, tag, nullptr);
    else
        place(new vstgui::CVerticalSwitch(rect, this, tag, parameterIndex, skin.bitmap, images, imageHeight),
              parameterIndex, verticalSwitches, tag, nullptr);
}

vstgui::COptionMenu* Section::addOptionMenu(int32_t baseId, std::string_view menuString, double x, double y,
                                            int32_t tag, int32_t itemsPerColumn, bool checkMark,
                                            ItemRemap* valueToItem, vstgui::CViewContainer* container) {
    // A negative id skips the bitmap lookup and leaves an empty rectangle; the position is still
    // computed from that id.
    const Skin skin(baseId >= 0 ? getBitmap(baseId) : nullptr);
    const vstgui::CRect rect = sized(controlOrigin(baseId, x, y, theme), skin.width, skin.height);
    const int32_t style = kMenuStyle | (checkMark ? vstgui::kCheckStyle : 0);
    auto* menu = new vstgui::COptionMenu(rect, this, tag, skin.bitmap, nullptr, style);
    if (itemsPerColumn > 0)
        menu->setNbItemsPerColumn(itemsPerColumn);
    fillOptionMenu(menu, menuString, valueToItem);
    // The -1 makes place skip the reset value. The menu carries no parameter index either, so a
    // panel has to work out the parameter from the tag.
    return place(menu, -1, optionMenus, tag, container);
}

vstgui::CTextEdit* Section::addTextEdit(double x, double y, double width, double height, int32_t tag,
                                        bool multiLine) {
    // Zooms the sums x + width and y + height without cutting them, and applies no skin offset, so
    // the field can start or end on part of a pixel.
    const vstgui::CRect rect(x * zoom, y * zoom, (x + width) * zoom, (y + height) * zoom);
    auto* edit = new vstgui::CTextEdit(rect, this, tag, "", nullptr, multiLine ? vstgui::kMultiLineStyle : 0);
    edit->setFont(vstgui::kNormalFontVerySmall);
    edit->setFontColor(vstgui::CColor(39, 194, 245, 255));
    edit->setBackColor(vstgui::CColor(38, 45, 50, 255));
    edit->setFrameColor(vstgui::CColor(38, 45, 50, 255));
    edit->setHoriAlign(vstgui::kLeftText);
    return edit;
}

vstgui::CTextLabel* Section::addTextLabel(vstgui::CRect& rect, const std::string& text, vstgui::CHoriTxtAlign align,
                                          int32_t style, vstgui::CViewContainer* container) {
    // The caller's rectangle holds zoomed coordinates after this. To derive the next label from
    // it, keep a copy at 100 %, or the zoom is applied twice.
    rect = zoomed(rect, zoom);
    auto* label = new vstgui::CTextLabel(rect, text.c_str(), nullptr, style);
    label->setHoriAlign(align);
    (container ? container : this)->addView(label);
    return label;
}

void Section::addWaveDisplay(const vstgui::CRect& rect, int32_t tag, int32_t baseId) {
    // Takes the theme from the host state, as addMovieBitmap does for its position, and not from
    // the section's theme member.
    auto* display = new CWaveDisplay(zoomed(rect, zoom), getBitmap(baseId), zoom, getChunk()->themeId());
    addView(display);
    waveDisplays[tag] = display;
}

void Section::addHighlightView(const vstgui::CRect& rect, int32_t dragId, int32_t kind, bool source) {
    const vstgui::CRect area = highlightRect(rect, zoom, dragId, kind, source);
    // The cast gives both branches a common type; pointers to two sibling classes have none, and
    // the conditional would not compile.
    HighlightView* view = source ? static_cast<HighlightView*>(new HighlightSrcView(area, dragId, -1, kind))
                                 : new HighlightTrgView(area, dragId, -1, kind);
    // The marker lies over the control it surrounds, so it must not take the mouse from it.
    view->setMouseEnabled(false);
    addView(view);
}

vstgui::CRect Section::highlightRect(const vstgui::CRect& rect, float zoom, int32_t dragId, int32_t kind,
                                     bool source) {
    // The margins are added before zooming and so grow with it, 6 becoming 9 at zoom 1.5. A source
    // rectangle (10, 20, 40, 50) grows to (4, 14, 46, 54) and is zoomed to (6, 21, 69, 81).
    vstgui::CRect r(rect.left - 6, rect.top - (source ? 6 : 5), rect.right + 6, rect.bottom + (source ? 4 : 5));
    r = zoomed(r, zoom);
    // Moves the rectangle without resizing it. It runs after the zoom, so the distances are final
    // pixels.
    auto shift = [&r](double dx, double dy) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    };
    // Ranges rather than equality tests, as the zoom is a float. At zoom 1 or below, and from 3
    // upwards, the rectangle is not nudged.
    if (zoom > 1.0f && zoom < 1.9f) {
        shift(3, 1);
        // The nudges add up: kind 2 ends at (2, 2) instead of (3, 1), and one of the ids below
        // moves it one further right, to (3, 2).
        if (kind == 2)
            shift(-1, 1);
        if (dragId == 288 || dragId == 318 || dragId == 348 || dragId == 378 || dragId == 408)
            shift(1, 0);
    } else if (zoom > 1.9f && zoom < 3.0f) {
        shift(6, 5);
    }
    return r;
}

} // namespace orvik

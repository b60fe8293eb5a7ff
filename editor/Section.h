#pragma once

#include "core/params/ParameterInfo.h"
#include "editor/EffectBaseDelegate.h"
#include "editor/MenuString.h"
#include "platform/gui/CViewContainer.h"
#include "platform/gui/IControlListener.h"
#include "platform/gui/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vstgui {
class CAnimKnob;
class CFrame;
class CHorizontalSwitch;
class CKickButton;
class CMovieBitmap;
class COnOffButton;
class COptionMenu;
class CRockerSwitch;
class CSlider;
class CTextEdit;
class CTextLabel;
class CVerticalSwitch;
} // namespace vstgui

namespace orvik {

class CKickButtonExt;
class CSymbolDisplay;
class CWaveDisplay;
class EditorBase;
class IXyPad;

// Option-menu style bit a panel sets so its display shows an entry only up to " - ".
inline constexpr int32_t kShortTitleStyle = 1 << 9;

// Base of every panel, of the preset browser and of the dialog sections: one view
// container of the window that owns a group of controls, listens to them, turns a
// control's tag into a parameter index and reaches the core through the EffectBase it
// forwards to. Tags are local to a section and unique within one map. The controls are
// child views of the container; the maps only refer to them, except the symbol displays,
// which are no views and are owned here. GUI thread only.
class Section : public EffectBaseDelegate, public vstgui::IControlListener, public vstgui::CViewContainer {
public:
    // rect is already zoomed; background may be null.
    Section(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
            vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~Section() override;
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    // A control of this section changed its value; panels map the tag to a parameter.
    void valueChanged(vstgui::CControl* control) override;
    // Shows a parameter value in the controls without notifying the listener.
    virtual void setParameterValue(int32_t index, float value);
    // Redraws drawn curves; called once on every section at the end of a build.
    virtual void redraw();
    // The frame the container is attached to; before that, the one given at construction.
    virtual vstgui::CFrame* getFrame() const;
    // Checks the top-level entry number index (separators counted) alone and returns a
    // copy of its title; with no such entry nothing stays checked and "" is returned.
    virtual std::string checkMenuItem(vstgui::COptionMenu* menu, int32_t index);

    // The normalised value of the menu's last chosen entry: its number among the real
    // entries (separators skipped, one submenu level counted through), mapped through
    // itemToValue when that has the number, over 999.
    static float optionMenuValue(vstgui::COptionMenu* menu, const ItemRemap* itemToValue = nullptr);
    // optionMenuValue of the menu registered under the tag; 0 when there is none.
    float getOptionMenuValue(int32_t tag, const ItemRemap* itemToValue = nullptr) const;
    // Adds the entries of a menu string to a menu: submenus opened with "#" take the
    // menu's style plus the toggle style, those with "@" the menu's style; valueToItem
    // receives N -> entry number for every "title:N" entry.
    static void fillOptionMenu(vstgui::COptionMenu* menu, std::string_view menuString,
                               ItemRemap* valueToItem = nullptr);
    // Keeps a list value's menu, stepped knob and text display in step. value is the
    // normalised parameter value; knobTag -1: no knob; parameterIndex -1: the text is the
    // menu entry's title, else the parameter's display text; itemCount -1: the menu's own
    // entry count (with a count, items beyond the menu show nothing); valueMap renames
    // items. redrawNow redraws the display at once, else marks it for the next idle.
    void showMenuValue(int32_t menuTag, int32_t knobTag, int32_t displayTag, float value, int32_t parameterIndex,
                       int32_t itemCount, const ItemRemap* valueMap, bool redrawNow);

    // A page selector is handed the editor whose pages it switches once the build has made
    // them (the section table and the page choices that outlive a rebuild).
    virtual void attachPages(EditorBase& editor) { (void)editor; }
    // The step the engine plays, handed to the sequencer and arpeggiator pages by the
    // editor's idle tick; true when the page lit another step.
    virtual bool setPlayPosition(int32_t step) {
        (void)step;
        return false;
    }
    // Which of the five performance sources (macros 1 to 4, mod wheel) the matrix uses,
    // handed to the performance panel the same way.
    virtual void setRoutingValues(const int32_t values[5]) { (void)values; }

    // A parameter's value as the editor last set or heard it (the bank's copy), which the
    // processing side may not have taken over yet, nor ever while the host does not process.
    float editedValue(int32_t index);
    // Copy and paste of a run of parameters starting at first: copying takes the core's
    // values; pasting sends each as an edit and queues its refresh, so every control that
    // shows one follows on the next tick.
    void copyParameters(int32_t first, std::span<float> values);
    void pasteParameters(int32_t first, std::span<const float> values);
    // Sets a control's value and redraws it; nothing without a control.
    static void showValue(vstgui::CControl* control, float value);

    int32_t getSlot() const { return slot; }
    int32_t getBaseParameterIndex() const { return baseParameterIndex; }
    int32_t getSectionTheme() const { return theme; }
    float getSectionZoom() const { return zoom; }

    // Registered controls by tag; null when there is none.
    vstgui::CSlider* getSlider(int32_t tag) const { return find(sliders, tag); }
    vstgui::CHorizontalSwitch* getHorizontalSwitch(int32_t tag) const { return find(horizontalSwitches, tag); }
    vstgui::CVerticalSwitch* getVerticalSwitch(int32_t tag) const { return find(verticalSwitches, tag); }
    vstgui::CAnimKnob* getKnob(int32_t tag) const { return find(knobs, tag); }
    vstgui::COnOffButton* getOnOffButton(int32_t tag) const { return find(onOffButtons, tag); }
    vstgui::CKickButton* getKickButton(int32_t tag) const { return find(kickButtons, tag); }
    vstgui::CRockerSwitch* getRockerSwitch(int32_t tag) const { return find(rockerSwitches, tag); }
    vstgui::COptionMenu* getOptionMenu(int32_t tag) const { return find(optionMenus, tag); }
    CSymbolDisplay* getSymbolDisplay(int32_t tag) const;
    CWaveDisplay* getWaveDisplay(int32_t tag) const { return find(waveDisplays, tag); }
    vstgui::CMovieBitmap* getMovieBitmap(int32_t tag) const { return find(movieBitmaps, tag); }
    IXyPad* getXyPad(int32_t tag) const { return find(xyPads, tag); }

    // Panels register what they make themselves. A symbol display is owned from here on.
    void registerSymbolDisplay(int32_t tag, std::shared_ptr<CSymbolDisplay> display);
    void registerXyPad(int32_t tag, IXyPad* pad) { xyPads[tag] = pad; }
    void registerWaveDisplay(int32_t tag, CWaveDisplay* display) { waveDisplays[tag] = display; }

    // Where a bitmap control goes: (x, y) at 100 % times the zoom, cut to whole pixels,
    // moved by the offset of the base id in the host state's GUI scale and the theme.
    vstgui::CPoint controlOrigin(int32_t baseId, double x, double y, int32_t skinTheme);

    // Factories. x and y are pixels at 100 % relative to the section; the bitmap controls
    // sit at controlOrigin and take their size from the cached bitmap of the base id
    // (already drawn at the current scale). Each gets the section as listener, the tag
    // and the parameter index (-1 for none); with an index the reset value is the bank's
    // current value. They go into the container given, else into the section, and into
    // the map of their kind under the tag (replacing an earlier entry).

    // Fine adjustment 50 times slower; defaultValue >= 0 is the reset value.
    vstgui::CAnimKnob* addKnob(int32_t baseId, int32_t images, double x, double y, int32_t tag,
                               int32_t parameterIndex, float defaultValue = -1.0f,
                               vstgui::CViewContainer* container = nullptr);
    // Two images.
    vstgui::CKickButton* addKickButton(int32_t baseId, double x, double y, int32_t tag, int32_t parameterIndex,
                                       vstgui::CViewContainer* container = nullptr);
    // width x zoom (bitmap width when not above 0), height of both images x zoom / 2
    // (half the bitmap when not above 0); offset is zoomed in place and is the bitmap offset.
    vstgui::COnOffButton* addOnOffButton(int32_t baseId, double x, double y, int32_t tag, int32_t parameterIndex,
                                         vstgui::CPoint& offset, int32_t width, int32_t height,
                                         vstgui::CViewContainer* container = nullptr);
    // A picture that follows a value; no mouse. Registered under key when key >= 0.
    vstgui::CMovieBitmap* addMovieBitmap(int32_t baseId, int32_t images, double x, double y, int32_t key);
    // Horizontal, three images.
    vstgui::CRockerSwitch* addRockerSwitch(int32_t baseId, double x, double y, int32_t tag, int32_t parameterIndex);
    // A handle travelling length x zoom pixels; minimum at the left or the bottom; with
    // freeClick a press off the handle moves it there, else the handle must be grabbed.
    void addSlider(int32_t handleBaseId, double x, double y, double length, bool horizontal, int32_t tag,
                   int32_t parameterIndex, bool freeClick);
    void addSwitch(int32_t baseId, int32_t images, double x, double y, bool horizontal, int32_t tag,
                   int32_t parameterIndex);
    // A menu built from a menu string, shown by its bitmap (base id -1 or a bitmap not in
    // the cache: no picture and no size, opened only by code). itemsPerColumn > 0 sets the
    // list's columns; checkMark keeps a check on the last choice alone.
    vstgui::COptionMenu* addOptionMenu(int32_t baseId, std::string_view menuString, double x, double y,
                                       int32_t tag, int32_t itemsPerColumn, bool checkMark,
                                       ItemRemap* valueToItem = nullptr,
                                       vstgui::CViewContainer* container = nullptr);
    // Four images (normal, pressed, disabled, hovered): width x zoom, or the bitmap's
    // width for -1; offset is zoomed in place and is the bitmap offset. Filed with the
    // kick buttons.
    CKickButtonExt* addKickButtonExt(int32_t baseId, double x, double y, int32_t tag, int32_t parameterIndex,
                                     vstgui::CPoint& offset, int32_t width = -1,
                                     vstgui::CViewContainer* container = nullptr);
    // A curve display on rect x zoom over the cached picture of the base id, drawn with
    // lines of the zoom's width in the host state's theme.
    void addWaveDisplay(const vstgui::CRect& rect, int32_t tag, int32_t baseId);
    // A drop marker for drag-to-modulate on highlightRect(rect): a source marker when
    // source is set, else a target marker. Not registered.
    void addHighlightView(const vstgui::CRect& rect, int32_t dragId, int32_t kind, bool source);
    // A text field on (x, y, x + width, y + height) x zoom in the editor's colours;
    // multiLine breaks lines. Neither placed nor registered: the caller does both.
    vstgui::CTextEdit* addTextEdit(double x, double y, double width, double height, int32_t tag, bool multiLine);

    // A text label on rect x zoom (rect is given at 100 % and zoomed in place), put into
    // the container or the section; not registered.
    vstgui::CTextLabel* addTextLabel(vstgui::CRect& rect, const std::string& text, vstgui::CHoriTxtAlign align,
                                     int32_t style, vstgui::CViewContainer* container = nullptr);

    // The area a drop highlight covers around a control's rectangle at 100 %: grown by
    // six pixels sideways (source: six up and four down; target: five each way), zoomed,
    // then nudged so the skins' frames line up at 150 % and 200 %.
    static vstgui::CRect highlightRect(const vstgui::CRect& rect, float zoom, int32_t dragId, int32_t kind,
                                       bool source);

protected:
    // Sets what every factory-made control shares and files it under the tag.
    template <class Control, class Map>
    Control* place(Control* control, int32_t parameterIndex, Map& map, int32_t tag,
                   vstgui::CViewContainer* container);

    template <class Map>
    static typename Map::mapped_type find(const Map& map, int32_t tag) {
        auto it = map.find(tag);
        return it == map.end() ? nullptr : it->second;
    }

    int32_t baseParameterIndex;
    int32_t slot;
    // The editor's zoom and theme at construction; a change of either rebuilds the section.
    float zoom;
    int32_t theme;
    vstgui::CFrame* frame;

    std::map<int32_t, vstgui::CSlider*> sliders;
    std::map<int32_t, vstgui::CHorizontalSwitch*> horizontalSwitches;
    std::map<int32_t, vstgui::CVerticalSwitch*> verticalSwitches;
    std::map<int32_t, vstgui::CAnimKnob*> knobs;
    std::map<int32_t, vstgui::COnOffButton*> onOffButtons;
    std::map<int32_t, vstgui::CKickButton*> kickButtons;
    std::map<int32_t, vstgui::CRockerSwitch*> rockerSwitches;
    std::map<int32_t, vstgui::COptionMenu*> optionMenus;
    std::map<int32_t, std::shared_ptr<CSymbolDisplay>> symbolDisplays;
    std::map<int32_t, CWaveDisplay*> waveDisplays;
    std::map<int32_t, vstgui::CMovieBitmap*> movieBitmaps;
    std::map<int32_t, IXyPad*> xyPads;
};

} // namespace orvik

#pragma once

#include "core/params/ParameterInfo.h"
#include "editor/EffectBaseDelegate.h"
#include "platform/gui/CViewContainer.h"
#include "platform/gui/IControlListener.h"
#include "platform/gui/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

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
class CTextLabel;
class CVerticalSwitch;
} // namespace vstgui

namespace orvik {

class CSymbolDisplay;
class CWaveDisplay;
class IXyPad;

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

#pragma once

#include "core/events/IEventProcessor.h"
#include "editor/ICommonBar.h"
#include "editor/Section.h"
#include "platform/gui/CBaseObject.h"
#include "platform/gui/IMouseObserver.h"

#include <functional>
#include <string>

namespace vstgui {
class CVuMeter;
}

namespace orvik {

class QuickPresetSaveDialog;

// The product's home page, opened by the main menu.
inline constexpr char kProductWebAddress[] = "https://www.tolvar.example/orvik/";

// The bar across the top of the editor: preset name, save, previous and next, browser
// and init buttons, the main menu, voice mode and polyphony, a readout naming the
// parameter under the mouse, MIDI learn and the two output meters. It watches every
// mouse event of the window (hover shows a parameter, a click picks the learn target, a
// right click on empty space opens the context menu), listens on the event bus, and its
// idle run turns queued preset actions into preset switches. GUI thread only.
class CmnGUI : public Section, public ICommonBar, public IEventProcessor, public vstgui::IMouseObserver {
public:
    enum Tag : int32_t {
        kSaveButton = 0,
        kRocker = 1,
        kInitButton = 2,
        kLearnButton = 3,
        kBrowserButton = 4,
        kNameBackground = 5,
        kMainMenu = 6,
        kContextMenu = 7,
        kVoiceModeMenu = 8,
        kPolyphonyMenu = 9,
        kNameText = 12,
        kVoiceModeText = 13,
        kPolyphonyText = 14,
        kParameterNameText = 15,
        kParameterValueText = 16,
        kNameClickArea = 19,
    };
    // Tags of the submenus, set after the menus are built so a pick can be told apart.
    static constexpr int32_t kClickRemovalSubmenu = 10;
    static constexpr int32_t kScaleSubmenu = 20;
    // Top-level entries of the main menu, separators counted.
    enum MainMenuItem : int32_t {
        kAboutItem = 0,
        kCheckForUpdateItem = 1,
        kWebSiteItem = 2,
        kResetMidiLearnItem = 4,
        kGuiOptionsItem = 6,
        kUndoItem = 8,
        kClickRemovalItem = 10,
    };
    // Queued preset work, consumed by the idle run.
    enum PresetAction : int32_t { kNoAction = -2, kPrevious = -1, kLoaded = 0, kNext = 1, kReloaded = 2 };
    static constexpr int32_t kResetMidiMapDialogId = 7;
    static constexpr int32_t kClickRemovalParameter = 722;

    static constexpr const char* kMainMenuItems =
        "About Check_for_Update Orvik_Web_Site - Reset_MIDI_Learn_Table - #GUI_Options Original_Theme Dark_Theme "
        "Legacy_Theme Light_Gray_Theme Navy_Gray_Theme - Hide_Performance_Section Show_Performance_Section - 200% "
        "150% 100% @- Undo - #Click_Removal Off On ";
    static constexpr const char* kContextMenuItems = "#GUI_Scale 200% 150% 100% @- Stuck_Notes_Off ";
    static constexpr const char* kVoiceModeItems =
        "mono_1_-_Portamento_Retrig mono_2_-_Legato_Retrig mono_3_-_Portamento_Flow mono_4_-_Legato_Flow "
        "poly_1_-_Portamento poly_2_-_Legato ";
    static constexpr const char* kPolyphonyItems = "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 ";

    // How a web page is opened; tests hand their own.
    using WebOpener = std::function<bool(const std::string& address)>;

    CmnGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~CmnGUI() override;

    virtual void clearShownParameter();
    void setPendingPresetAction(int32_t action) override;
    void onMidiLearnChanged() override;
    virtual void postInitPreset();

    // Every show request of the editor lands here.
    void showParameter(int32_t index) override;
    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    bool removed(vstgui::CView* parent) override;
    void onIdle() override;
    int process(IEvent* event) override;

    void onMouseEntered(vstgui::CView* view, vstgui::CFrame* frame) override;
    void onMouseExited(vstgui::CView* view, vstgui::CFrame* frame) override;
    vstgui::CMouseEventResult onMouseMoved(vstgui::CFrame* frame, const vstgui::CPoint& where,
                                           const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseDown(vstgui::CFrame* frame, const vstgui::CPoint& where,
                                          const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseUp(vstgui::CFrame* frame, const vstgui::CPoint& where,
                                        const vstgui::CButtonState& buttons) override;

    // The meter value of an output level: about 60 dB of range, 1.0 (0 dB) at 0.9.
    static float meterValue(float level);

    void setWebOpener(WebOpener opener) { webOpener = std::move(opener); }
    int32_t getShownParameter() const { return shownParameter; }
    int32_t getPendingPresetAction() const { return pendingPresetAction; }
    int32_t getLastClickedParameter() const { return lastClickedParameter; }
    bool isBrowserShown() const { return browserShown; }
    vstgui::COptionMenu* getContextMenu() const { return contextMenu.get(); }
    vstgui::CVuMeter* getMeter(int32_t side) const { return side == 0 ? leftMeter : rightMeter; }
    QuickPresetSaveDialog* getQuickSaveDialog() const { return quickSaveDialog.get(); }

private:
    void mainMenuPicked(vstgui::COptionMenu* menu);
    void showBrowser(bool shown);
    void showPresetName();
    void updateMeters();
    void runPendingPresetAction();
    void followPresetModified();
    void updateReadout();
    void followBrowseList();
    void detachFromFrame();
    static vstgui::COptionMenu* submenuTitled(vstgui::COptionMenu* menu, const std::string& title);

    int32_t shownParameter = -1;
    bool readoutDirty = true;
    float lastLevelLeft = 0.0f;
    float lastLevelRight = 0.0f;
    int32_t pendingPresetAction = kNoAction;
    int32_t lastClickedParameter = -1;
    bool browserShown = false;
    bool browseListEmpty = true;
    // The readout shows the block-size warning until the host's block size is acceptable.
    bool blockSizeWarning = false;

    vstgui::COnOffButton* saveButton = nullptr;
    vstgui::CRockerSwitch* rocker = nullptr;
    vstgui::COnOffButton* browserButton = nullptr;
    vstgui::CVuMeter* leftMeter = nullptr;
    vstgui::CVuMeter* rightMeter = nullptr;
    vstgui::COptionMenu* clickRemovalMenu = nullptr;
    vstgui::COptionMenu* optionsMenu = nullptr;
    vstgui::COptionMenu* contextScaleMenu = nullptr;
    // Popped up at the pointer, never a view of the bar.
    vstgui::SharedPointer<vstgui::COptionMenu> contextMenu;
    // A view of the frame; the bar keeps its own reference.
    vstgui::SharedPointer<QuickPresetSaveDialog> quickSaveDialog;
    // The frame the bar watches the mouse of and whose bus it listens on until detached.
    vstgui::CFrame* observedFrame = nullptr;
    IEventBus* subscribedBus = nullptr;
    WebOpener webOpener;
};

} // namespace orvik

#pragma once

#include "core/Mutex.h"
#include "editor/Section.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orvik {

class CKickButtonExt;
class FileOpsUi;

// The performance panel on the window's left edge: four macro knobs, the bend and
// modulation wheel knobs with the lamps that tell which of them the matrix uses,
// transpose and fine tune, undo and redo, and the microtuning menu (Scala scale choice,
// import and removal, reference note, A4 frequency) over the active scale's name.
// Exists only while the performance panel is shown; the tuning itself lives in the core.
// GUI thread only.
class McrGUI : public Section {
public:
    // Control tags.
    enum Tag : int32_t {
        kMacro1 = 0,
        kBendWheel = 4,
        kModWheel = 5,
        kFirstLamp = 6,
        kOctaveRocker = 11,
        kUndo = 12,
        kRedo = 13,
        kTuningMenu = 14,
        kTransposeKnob = 15,
        kFineKnob = 16,
    };
    // Symbol display tags.
    enum Display : int32_t { kScaleName = 17, kTransposeText = 18, kFineText = 19 };
    // Submenu tags of the microtuning menu.
    enum Submenu : int32_t { kSelectScale = 20, kRemoveScale = 21, kReferenceNote = 22, kA4Frequency = 23 };
    // Parameter offsets from the base.
    enum Offset : int32_t { kMacroOffset = 0, kTransposeOffset = 4, kFineOffset = 5, kBendOffset = 6, kModOffset = 7 };

    static constexpr int32_t kRoutingCount = 5;

    McrGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
           vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~McrGUI() override;

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    // Letting go of the bend wheel springs it back to the centre.
    void controlEndEdit(vstgui::CControl* control) override;
    // The scale submenus are made current just before the menu opens.
    vstgui::CMessageResult notify(vstgui::CBaseObject* sender, vstgui::IdStringPtr message) override;
    void onIdle() override;

    // Lights (1) or darkens (0) the lamp of a tag, redrawing it only when it changes.
    void setLamp(int32_t tag, int32_t value);
    // Which sources the matrix uses (macros 1 to 4, mod wheel); the lamps follow at idle.
    void setRoutingValues(const int32_t values[kRoutingCount]) override;
    void requestScaleMenuRefresh() { menuRebuild = true; }
    // Lists the user's scale files and the removable ones, checks the active one and
    // marks the state's reference note and A4 choice.
    void rebuildScaleMenu();
    // Applies the scale of a Select scale item (item 0: equal temperament); true when a
    // scale file was read and applied. An unreadable or invalid file changes nothing and
    // shows an error.
    bool loadScale(int32_t item);
    // Shows the file name of path less as many trailing characters as extension has.
    void showScaleName(const std::string& path, const std::string& extension);

    // Where the file operations ask the user; null (the default) uses the editor's dialogs.
    // Not owned.
    void setFileOpsUi(FileOpsUi* ui) { fileOpsUi = ui; }

    int32_t getTranspose() const { return transpose; }
    int32_t getFineTune() const { return fine; }
    const std::map<int32_t, std::string>& selectPaths() const { return selectMap; }
    const std::map<int32_t, std::string>& removePaths() const { return removeMap; }

protected:
    void beforeDelete() override;

private:
    void send(int32_t offset, float value);
    void showTranspose();
    void showFine();
    void syncUndoRedo();
    void chooseFromTuningMenu();
    void markCurrent(vstgui::COptionMenu* submenu, int32_t item);

    int32_t transpose = 0;
    int32_t fine = 0;
    int32_t routing[kRoutingCount] = {};
    bool routingChanged = true;
    bool menuRebuild = true;
    bool transposeTextDirty = true;
    bool fineTextDirty = true;
    std::string scalePath;
    std::map<int32_t, std::string> selectMap;
    std::map<int32_t, std::string> removeMap;
    // Held while the scale submenus and their maps are replaced.
    Mutex menuMutex;
    vstgui::COptionMenu* tuningMenu = nullptr;
    CKickButtonExt* undoButton = nullptr;
    CKickButtonExt* redoButton = nullptr;
    FileOpsUi* fileOpsUi = nullptr;
};

} // namespace orvik

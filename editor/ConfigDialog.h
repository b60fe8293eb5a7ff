#pragma once

#include "core/events/IEventProcessor.h"
#include "editor/ConfigDialogState.h"
#include "editor/DialogChooser.h"
#include "editor/Section.h"
#include "platform/gui/CFontDesc.h"

#include <memory>
#include <string>

namespace vstgui {
class CCheckBox;
class CKickButton;
class CTextEdit;
class CTextLabel;
} // namespace vstgui

namespace orvik {

class DialogButton;

// The preferences: default author and vendor of new presets, what happens to a modified
// preset when another is loaded, the init sound, conversion on import and the workspace
// folder. Hidden until ShowConfigDialogEvent asks for it; on confirm, stores what changed,
// saves the settings file and posts ConfigChangedEvent with one flag per change.
// GUI thread only.
class ConfigDialog : public Section, public IEventProcessor {
public:
    enum Tag : int32_t {
        kConfirmButton = 0,
        kCancelButton = 1,
        kBrowseButton = 2,
        kAuthorEdit = 3,
        kVendorEdit = 4,
        kConfirmBox = 5,
        kSaveWithoutBox = 6,
        kInitBox = 7,
        kConvertBox = 8,
    };
    ConfigDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect, vstgui::CFrame* frame,
                 vstgui::CBitmap* background);
    ~ConfigDialog() override;

    int process(IEvent* event) override;
    void valueChanged(vstgui::CControl* control) override;

    // The editor hands in the toolkit's folder selector; without one Browse does nothing.
    void setFolderChooser(PathChooser chooser) { folderChooser = std::move(chooser); }

    bool isShown() const { return isVisible(); }
    const ConfigDialogState& getState() const { return state; }
    vstgui::CControl* getControl(int32_t tag) const;
    std::string getPathText() const;

private:
    vstgui::CTextLabel* addLabel(const vstgui::CRect& at100, const std::string& text,
                                 vstgui::CHoriTxtAlign align = vstgui::kLeftText);
    vstgui::CTextEdit* addEdit(const vstgui::CRect& at100, int32_t tag);
    vstgui::CCheckBox* addBox(const vstgui::CRect& at100, int32_t tag, const std::string& title);
    void setBox(vstgui::CCheckBox* box, bool on);
    void show(int32_t caller);
    void close(bool confirm);

    ConfigDialogState state;
    vstgui::SharedPointer<vstgui::CFontDesc> font;
    vstgui::CViewContainer* panel = nullptr;
    vstgui::CTextLabel* pathLabel = nullptr;
    vstgui::CTextEdit* authorEdit = nullptr;
    vstgui::CTextEdit* vendorEdit = nullptr;
    vstgui::CCheckBox* confirmBox = nullptr;
    vstgui::CCheckBox* saveWithoutBox = nullptr;
    vstgui::CCheckBox* initBox = nullptr;
    vstgui::CCheckBox* convertBox = nullptr;
    vstgui::CKickButton* browseButton = nullptr;
    DialogButton* confirmButton = nullptr;
    DialogButton* cancelButton = nullptr;
    PathChooser folderChooser;
    // A chooser may answer after the dialog went away with a rebuild of the editor.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace orvik

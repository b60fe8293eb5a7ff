#pragma once

#include "core/events/IEventProcessor.h"
#include "editor/DialogChooser.h"
#include "editor/PresetMetadata.h"
#include "editor/Section.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFontDesc.h"

#include <array>
#include <memory>
#include <string>

namespace vstgui {
class COptionMenu;
class CTextEdit;
class CTextLabel;
} // namespace vstgui

namespace orvik {

class DialogButton;

// Edits the describing fields of one preset, or of several selected ones, for the
// browser: bank, author, vendor, notes, five tags (three chosen from menus, two typed) and
// the icon. Opened by BeginEditPresetInfoEvent; OK answers EndEditPresetInfoEvent with
// the fields, Cancel without. An icon file is checked (size, picture size, PNG) before it
// is shown; removing the icon is asked through the message dialog. GUI thread only.
class EditPresetInfoSectionDialog : public Section, public IEventProcessor {
public:
    enum Tag : int32_t {
        kOkButton = 0,
        kCancelButton = 1,
        kChooseIconButton = 2,
        kRemoveIconButton = 3,
        kBankEdit = 4,
        kVendorEdit = 5,
        kAuthorEdit = 6,
        kNotesEdit = 7,
        kTagMenu1 = 8,
        kTagMenu2 = 9,
        kTagMenu3 = 10,
        kTagEdit4 = 11,
        kTagEdit5 = 12,
    };
    // The id the dialog's modal notices and its remove-icon question carry.
    static constexpr int32_t kDialogId = 10;
    static constexpr int32_t kRemoveIconQuestionId = 4;
    static constexpr char kMultipleTitle[] = "Only filed elements will be updated for selected presets";

    EditPresetInfoSectionDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                                vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~EditPresetInfoSectionDialog() override;

    int process(IEvent* event) override;
    void valueChanged(vstgui::CControl* control) override;

    // The editor hands in the toolkit's file selector; without one the icon button does nothing.
    void setFileChooser(PathChooser chooser) { fileChooser = std::move(chooser); }
    // Shows the picture of a PNG file as the icon when it passes the checks; otherwise
    // says why in a message dialog and keeps the icon.
    void takeIconFile(const std::string& path);

    bool isShown() const { return isVisible(); }
    std::string getTitle() const;
    const std::string& getIconText() const { return iconText; }
    bool showsDefaultIcon() const;
    vstgui::CControl* getControl(int32_t tag) const;
    // The entries of each tag menu, in order.
    static const std::array<const char*, 22>& tagEntries();

private:
    void begin(const PresetMetadata& metadata, bool multiple);
    void finish(bool accepted);
    void showIcon(vstgui::CBitmap* bitmap);
    std::string menuTag(vstgui::COptionMenu* menu) const;
    void postOk(const std::string& text);

    vstgui::SharedPointer<vstgui::CFontDesc> font;
    vstgui::SharedPointer<vstgui::CBitmap> defaultIcon;
    vstgui::CTextEdit* bankEdit = nullptr;
    vstgui::CTextEdit* vendorEdit = nullptr;
    vstgui::CTextEdit* authorEdit = nullptr;
    vstgui::CTextEdit* notesEdit = nullptr;
    std::string iconText;
    vstgui::CView* iconView = nullptr;
    vstgui::CTextLabel* titleLabel = nullptr;
    bool multiple = false;
    std::array<vstgui::COptionMenu*, 3> tagMenus{};
    std::array<vstgui::CTextEdit*, 2> tagEdits{};
    std::string name;
    vstgui::CViewContainer* panel = nullptr;
    std::array<DialogButton*, 4> buttons{};
    PathChooser fileChooser;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace orvik

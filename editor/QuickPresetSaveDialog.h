#pragma once

#include "editor/Section.h"
#include "platform/gui/CFontDesc.h"
#include "workspace/WorkspaceRecords.h"

#include <string>

namespace vstgui {
class CTextEdit;
class CTextLabel;
} // namespace vstgui

namespace orvik {

class DialogButton;
class Preset;

// Saves the current preset under a name, with notes, into a folder of the user library
// without opening the browser: the preset's own user folder, the folder holding its bank,
// or the user library's top folder for a factory preset. The name is checked on every
// keystroke; Save writes the file, adds a library row when the name or the folder
// changed, and reloads the saved preset. Errors show in the red line; the dialog stays.
// GUI thread only.
class QuickPresetSaveDialog : public Section {
public:
    enum Tag : int32_t { kNameField = 0, kNotesField = 1, kSaveButton = 2, kCancelButton = 3 };
    static constexpr int32_t kMaxNameChars = 24;

    // rect: 330 x 224 at 100 %, zoomed.
    QuickPresetSaveDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                          vstgui::CFrame* frame, vstgui::CBitmap* background);
    ~QuickPresetSaveDialog() override;

    // The one call the editor makes: fills the dialog from the current preset (name,
    // notes, notes shown only for JSON presets) and shows it.
    virtual void openForCurrentPreset();

    virtual void showNotes(bool visible);
    virtual void setPresetName(const std::string& name);
    virtual void setNotes(const std::string& notes);
    // Shows the dialog for the bank's current preset: finds its folder and the target.
    virtual void prepare();
    virtual void close();
    virtual bool isBankTarget() const;
    // The user folder a save writes into; -1 when there is none.
    virtual int32_t targetFolderId();

    void valueChanged(vstgui::CControl* control) override;

    bool isShown() const { return isVisible(); }
    std::string getMessage() const;
    vstgui::CTextEdit* getNameField() const { return nameField; }
    vstgui::CTextEdit* getNotesField() const { return notesField; }
    DialogButton* getSaveButton() const { return saveButton; }
    DialogButton* getCancelButton() const { return cancelButton; }

protected:
    // Writes the preset as a JSON preset file at its own path.
    virtual bool writePreset(const Preset& preset);
    // After a save: the browser refreshes its counters (a new row) and highlights the
    // loaded preset. Nothing without a browser.
    virtual void presetSaved(bool newRow) { (void)newRow; }

private:
    void showMessage(const std::string& text);
    void enableSave(bool enabled);
    // Checks the typed name against the target folder; shows why it is refused.
    void checkName();
    // The folder the file goes into on disk, or empty when it would leave the library.
    std::string saveFolder();
    void save();

    vstgui::SharedPointer<vstgui::CFontDesc> font;
    vstgui::CTextEdit* nameField = nullptr;
    vstgui::CTextEdit* notesField = nullptr;
    DialogButton* saveButton = nullptr;
    DialogButton* cancelButton = nullptr;
    vstgui::CTextLabel* messageLine = nullptr;
    vstgui::CTextLabel* notesLabel = nullptr;
    std::string originalName;
    std::string notes;
    FolderRow presetFolder;
    int32_t targetId = -1;
};

} // namespace orvik

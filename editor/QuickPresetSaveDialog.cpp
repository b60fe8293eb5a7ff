/*
 * Saves the current preset with a typed name and notes, either in place or as a new library entry.
 * Opening the dialog settles the preset's folder and the target folder's id, and the later steps
 * depend on both. Changes to the name field run checkName, whose verdict is the enabled state of
 * the Save button; save reads it back from there. A new entry gets its database row first, inside
 * a transaction, then the file is written, and only then is the row committed and the rest of the
 * program told.
 */
#include "editor/QuickPresetSaveDialog.h"

#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/DialogButton.h"
#include "editor/DialogStyle.h"
#include "editor/NameValidators.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/text/CTextEdit.h"
#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cctype>

namespace orvik {

using namespace vstgui;

namespace {

constexpr CColor kBackground{28, 32, 38, 245};
constexpr CColor kFieldBack{0, 0, 0, 245};
constexpr CColor kFieldText{206, 221, 233, 255};
constexpr CColor kFieldFrame{70, 80, 94, 255};
// Strips of the button sheet: Save and Cancel.
constexpr int32_t kSaveStripX = 403;
constexpr int32_t kCancelStripX = 671;

// Bytes go through unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string parentOf(const std::string& path) {
    const std::string normal = normalizePath(path);
    const std::size_t slash = normal.find_last_of('/');
    return slash == std::string::npos ? std::string() : normal.substr(0, slash);
}

} // namespace

QuickPresetSaveDialog::QuickPresetSaveDialog(EffectBase* effect, int32_t slot, int32_t baseTag, const CRect& rect,
                                             CFrame* frame, CBitmap* background)
    : Section(effect, slot, baseTag, rect, frame, background) {
    font = owned(dialogstyle::newDialogFont(this));
    setTransparency(false);
    setBackgroundColor(kBackground);
    setVisible(false);

    auto label = [&](const CRect& at100, const char* text, const CColor& colour, int32_t style) {
        auto* view = new CTextLabel(dialogstyle::zoomed(at100, zoom), text, nullptr, style | kNoFrame);
        view->setTransparency(true);
        view->setFont(font);
        view->setFontColor(colour);
        view->setHoriAlign(kLeftText);
        // The container takes over the new view's reference, so the pointers kept in members do
        // not own their views.
        addView(view);
        return view;
    };
    auto field = [&](const CRect& at100, int32_t tag, int32_t style, CCoord insetX) {
        auto* edit = new CTextEdit(dialogstyle::zoomed(at100, zoom), this, tag, nullptr, nullptr, style);
        edit->setFont(font);
        edit->setBackColor(kFieldBack);
        edit->setFontColor(kFieldText);
        edit->setFrameColor(kFieldFrame);
        edit->setFrameWidth(1);
        edit->setTextInset(CPoint(insetX, 2));
        addView(edit);
        return edit;
    };
    label(CRect(10, 16, 100, 30), "Preset Name", kFieldText, 0);
    nameField = field(CRect(10, 35, 320, 59), kNameField, 0, 3);
    nameField->setMaxChars(kMaxNameChars);
    // Reports changes while the user types, so checkName can judge the name before the field loses
    // the focus.
    nameField->setImmediateTextChange(true);
    notesLabel = label(CRect(10, 80, 100, 104), "Notes", kFieldText, 0);
    notesField = field(CRect(10, 104, 320, 156), kNotesField, kMultiLineStyle, 2);
    messageLine = label(CRect(10, 160, 328, 202), "", dialogstyle::kError, kMultiLineStyle);

    CBitmap* sheet = getBitmap(dialogstyle::kButtonSheet);
    // A button is a quarter of the sheet's height, cut to whole pixels: a sheet 96 pixels high
    // gives 24. Without a sheet the height is 24 scaled by the zoom.
    const double buttonHeight = sheet ? int32_t(sheet->getHeight() * 0.25) : int32_t(24 * zoom);
    auto button = [&](double x, int32_t stripX, int32_t tag) {
        // Left edge and width are rounded down separately, so both buttons get the same width. At
        // zoom 1.1 they start at 9 and 280 and are each 70 wide.
        const CRect r(int32_t(x * zoom), int32_t(190 * zoom), int32_t(x * zoom) + int32_t(64 * zoom),
                      int32_t(190 * zoom) + buttonHeight);
        auto* b = new DialogButton(r, this, tag, sheet, CPoint(int32_t(stripX * zoom), 0));
        addView(b);
        return b;
    };
    saveButton = button(9, kSaveStripX, kSaveButton);
    cancelButton = button(255, kCancelStripX, kCancelButton);
}

QuickPresetSaveDialog::~QuickPresetSaveDialog() = default;

std::string QuickPresetSaveDialog::getMessage() const { return messageLine->getText(); }

void QuickPresetSaveDialog::showMessage(const std::string& text) {
    messageLine->setText(text);
    messageLine->invalid();
}

void QuickPresetSaveDialog::enableSave(bool enabled) { saveButton->setMouseEnabled(enabled); }

void QuickPresetSaveDialog::showNotes(bool visible) {
    notesField->setVisible(visible);
    notesLabel->setVisible(visible);
}

// Keeps the name for later comparison in checkName and save. The length limit is lifted around
// setText so that it governs typing and not a name that is already stored.
void QuickPresetSaveDialog::setPresetName(const std::string& name) {
    originalName = name;
    nameField->setMaxChars(-1);
    nameField->setText(name);
    nameField->setMaxChars(kMaxNameChars);
}

void QuickPresetSaveDialog::setNotes(const std::string& text) {
    notes = text;
    notesField->setText(text);
}

void QuickPresetSaveDialog::openForCurrentPreset() {
    Bank* bank = getBank();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!current)
        return;
    // The fields are filled before prepare shows the dialog; while it is hidden, valueChanged
    // ignores whatever they report.
    setPresetName(current->getName());
    setNotes(current->getNotes());
    // Older preset files and bank entries keep no notes of this kind.
    showNotes(current->getKind() != 1 && current->getKind() != 2);
    prepare();
}

void QuickPresetSaveDialog::prepare() {
    setVisible(true);
    showMessage("");
    enableSave(true);
    dialogstyle::holdFrame(getFrame(), this, nameField);
    presetFolder = FolderRow();
    // A targetId below 0 means there is nowhere to save. It makes checkName and save return at
    // once, so typing cannot switch Save on again or wipe the reason shown below.
    targetId = -1;
    MetadataStorage* storage = getMetadataStorage();
    Bank* bank = getBank();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!storage || !current) {
        enableSave(false);
        showMessage("Workspace is not available");
    } else if (const StorageResult found = storage->getPresetFolder(current->getDatabaseId(), presetFolder);
               found.isError()) {
        enableSave(false);
        showMessage(found.message);
    } else {
        targetId = targetFolderId();
        if (targetId < 0) {
            enableSave(false);
            showMessage("There is no user folder to save into");
        } else if (targetId != presetFolder.id) {
            // Only another folder is searched: in the preset's own folder the name would be found
            // as the preset itself. After a clash here the user can still type a different name,
            // and checkName then enables Save.
            bool exists = false;
            if (storage->presetNameExists(targetId, current->getName(), exists).isOk() && exists) {
                enableSave(false);
                showMessage(std::string("Preset '") + current->getName() + "' is already exists in target folder");
            }
        }
    }
    invalid();
}

void QuickPresetSaveDialog::close() {
    // Undoes the holdFrame call in prepare, so every way out of the dialog has to come through
    // here.
    dialogstyle::releaseFrame(getFrame(), this);
    setVisible(false);
    showMessage("");
}

bool QuickPresetSaveDialog::isBankTarget() const { return presetFolder.id >= 0 && presetFolder.type == 1; }

// Chooses the folder that receives the preset. One without a folder, or from a factory folder,
// goes to the first root folder the storage lists. One from a bank goes beside the bank: bank
// folder 12 with parent 5 gives 5. Any other stays where it is.
int32_t QuickPresetSaveDialog::targetFolderId() {
    MetadataStorage* storage = getMetadataStorage();
    if (presetFolder.id < 0 || presetFolder.isFactory) {
        std::list<FolderRow> roots;
        if (storage && storage->getChildFolders(roots, false, -1).isOk() && !roots.empty())
            return roots.front().id;
        return presetFolder.id;
    }
    if (presetFolder.type == 1) {
        FolderRow bankRow;
        const StorageResult read = storage ? storage->getFolder(presetFolder.id, bankRow) : StorageResult {1, ""};
        if (read.isOk())
            return bankRow.id < 0 ? -1 : bankRow.parentId;
        showMessage(read.message);
        return presetFolder.id;
    }
    return presetFolder.id;
}

// The counterpart of targetFolderId as a path on disk; a change to one must be matched in the
// other, or row and file would end up in different folders. For a bank at "P/B" it is the
// workspace folder plus "P". The empty text means no usable folder, and checkName refuses the name
// on it.
std::string QuickPresetSaveDialog::saveFolder() {
    const Config* config = getConfig();
    if (!config)
        return {};
    std::string relative;
    if (presetFolder.id >= 0 && !presetFolder.isFactory)
        relative = presetFolder.type == 1 ? parentOf(presetFolder.path) : presetFolder.path;
    return joinLibraryPath(config->workspaceDir, relative).value_or(std::string());
}

// Past the first test, each outcome sets both the button and the message, so an old complaint does
// not outlast a corrected name. The database is asked last, once the name and its path have
// passed.
void QuickPresetSaveDialog::checkName() {
    if (targetId < 0)
        return;
    const std::string name = nameField->getText();
    if (auto problem = presetNameProblem(name)) {
        enableSave(false);
        showMessage(*problem);
        return;
    }
    const std::string folder = saveFolder();
    if (folder.empty() || !staysInLibrary(folder, "", name + presetFileExtension)) {
        enableSave(false);
        showMessage("Preset name leads outside the workspace folder");
        return;
    }
    MetadataStorage* storage = getMetadataStorage();
    bool exists = false;
    const StorageResult result = storage ? storage->presetNameExists(targetId, name, exists) : StorageResult {1, ""};
    if (result.isError()) {
        enableSave(false);
        showMessage(result.message);
    } else if (!exists || (targetId == presetFolder.id && name == originalName)) {
        // A name already in the library is accepted only if it is this preset's own: same folder
        // and exactly the name it was opened with. The same name in another folder belongs to
        // another preset.
        enableSave(true);
        showMessage("");
    } else {
        enableSave(false);
        showMessage("Preset '" + name + "' is already exists in target folder");
    }
}

// Writes to the path stored in the preset, so save has to set the new path before calling this.
bool QuickPresetSaveDialog::writePreset(const Preset& preset) {
    Bank* bank = getBank();
    return bank && writeJsonPresetFileWithFavorite(preset.getPath(), preset, *bank);
}

namespace {

constexpr char kNotAddedText[] = "The preset could not be added to the workspace";

} // namespace

void QuickPresetSaveDialog::save() {
    // The name is checked once more: the library may have changed since the last key.
    checkName();
    // checkName returns nothing; a disabled button is how it says no, and its message is already
    // on display.
    if (targetId < 0 || !saveButton->getMouseEnabled())
        return;
    Bank* bank = getBank();
    MetadataStorage* storage = getMetadataStorage();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!current || !storage)
        return;
    const std::string name = nameField->getText();
    const bool nameChanged = lowered(name) != lowered(originalName);

    // A new name or another folder needs its row first: when the library refuses it,
    // the dialog says why and nothing is written or changed.
    int32_t newId = -1;
    bool inTransaction = false;
    // Saving under the same name in the same folder needs no new row. newId then stays -1, which
    // the steps after the write read as "no new entry".
    if (nameChanged || targetId != presetFolder.id) {
        if (const StorageResult begun = storage->beginTransaction(false); begun.isError()) {
            showMessage(begun.message);
            return;
        }
        inTransaction = true;
        if (const StorageResult inserted =
                storage->insertPreset(targetId, name, name + presetFileExtension, current->isFavorite() != 0, newId);
            inserted.isError() || newId < 0) {
            // An insert can also report no error and still yield no id. That counts as a failure
            // too, with a text of its own, because the later steps need a valid id.
            storage->rollback();
            showMessage(inserted.isError() ? inserted.message : std::string(kNotAddedText));
            return;
        }
    }

    // Kept so that a failed write leaves the current preset as it was.
    const std::string previousName = current->getName();
    const std::string previousNotes = current->getNotes();
    const std::string previousPath = current->getPath();
    bank->storeCurrent();
    current->setNotes(notesField->getText());
    current->setName(name);
    current->setPath(normalizePath(saveFolder() + "/" + name + presetFileExtension));
    // The write happens while the transaction is open, so a failure can still take the new row
    // back. The preset's name, notes and path are restored as well, since it stays loaded and
    // would otherwise point to a file that was not written.
    if (!writePreset(*current)) {
        if (inTransaction)
            storage->rollback();
        current->setName(previousName);
        current->setNotes(previousNotes);
        current->setPath(previousPath);
        showMessage("The preset file could not be written");
        return;
    }
    if (inTransaction)
        storage->commit();
    PresetManagerModel* model = getPresetManagerModel();
    if (model)
        model->presetModified = false;
    // From here on the loaded preset is the new entry: its reference, id and kind change, and the
    // model's loaded item follows with the target folder. A save in place keeps the old ones.
    if (newId >= 0) {
        PresetReference row;
        if (storage->getPreset(newId, row).isOk())
            current->setReference(row.toJson());
        current->setDatabaseId(newId);
        current->setKind(0);
        if (model) {
            TableItem loaded;
            loaded.id = newId;
            loaded.name = name;
            loaded.favourite = current->isFavorite() != 0;
            loaded.loaded = true;
            loaded.dirId = targetId;
            model->loadedPreset = loaded;
        }
    }
    OnPresetReloadedEvent reloaded(current);
    if (IEventBus* bus = getEventBus())
        bus->post(&reloaded);
    // Passes on whether a new row was added: true for a new name or folder, false for a save in
    // place.
    presetSaved(newId >= 0);
    close();
}

void QuickPresetSaveDialog::valueChanged(CControl* control) {
    if (!isShown())
        return;
    switch (control->getTag()) {
    case kNameField:
        checkName();
        break;
    case kSaveButton:
        // Buttons act only on the value 1, so a report of 0 when the button returns to rest does
        // not save a second time.
        if (control->getValue() == 1.f)
            save();
        break;
    case kCancelButton:
        if (control->getValue() == 1.f)
            close();
        break;
    default:
        break;
    }
}

} // namespace orvik

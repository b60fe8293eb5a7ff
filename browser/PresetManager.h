#pragma once

#include "core/Mutex.h"
#include "browser/PresetManagerLayout.h"
#include "core/events/IEventProcessor.h"
#include "editor/NameValidators.h"
#include "editor/OnlinePresetStoreLink.h"
#include "editor/Section.h"
#include "editor/UndoItems.h"
#include "presets/FileOpsUi.h"
#include "platform/gui/CBaseObject.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CColor.h"
#include "workspace/WorkspaceRecords.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vstgui {
class CBitmap;
class CDataBrowser;
class CFontDesc;
class COnOffButton;
class COptionMenu;
class CSplitView;
class CTextButton;
class CTextEdit;
class CTextLabel;
class CViewContainer;
} // namespace vstgui

namespace orvik {

class Bank;
class Config;
class CBitmapView;
class ClearHistoryAction;
class CreateFolderAction;
class CDataBrowserDelegateHolder;
class CGlobalSearchBrowserDelegate;
class CHistoryBrowserDelegate;
class DeleteFolderAction;
class DeletePresetsAction;
class EndEditPresetInfoEvent;
class MessageDialogCloseResultEvent;
class PresetCreateAction;
class RenameFolderAction;
class RenamePresetAction;
class RescanWorkspaceThread;
class ShowNNGeneratePresetDialogEvent;
class StartAIRequestEvent;
class CFolderDataBrowserDelegate;
class CKickButtonExt;
class CMetaDataBrowserDelegate;
class CRightDataBrowserDelegate;
class DataBrowserDelegateBase;
class IdleWorkerBase;
class Preset;
class PresetManagerModel;
class SwitchPresetEvent;

// The preset browser: editor section 34, laid over the synthesizer panels while it is
// shown. A left pane of four tabs (the folder tree of both libraries, the authors, the
// tags, the folders holding favourites) drives the preset list, a grid of names filled
// column by column; a click loads a preset, the arrow keys and the host's switches step
// through the list. Under them sit the folder and preset commands, the loaded preset's
// information with a small keyboard, and along the top the search field and the
// favourite, generation, history and settings buttons.
//
// What must outlive the window (the browsed list, the loaded preset and its position,
// the selections and filters) lives in the PresetManagerModel, which the panel and its
// lists read and write directly. The panel owns its list delegates and its queue of idle
// workers.
//
// Edits of the library (folders and presets created, renamed, deleted, copied, marked as
// favourites, a changed sound saved) first ask the user; the workspace action bound to
// the question's dialog id carries the answer out on disk and in the index.
//
// Threads: everything runs on the editor's (GUI) thread, construction, controls, bus
// events and idle ticks, except addIdleWorker, which any thread may call; `mutex` guards
// the idle queue and the locate countdown for that reason. The rescan runs on the panel's
// RescanWorkspaceThread, which touches no view: it queues its finishing worker. Host
// preset switches reach the panel through the core-to-editor queue and the editor's idle
// tick, never on the processing thread.
class PresetManager : public Section, public IEventProcessor, public PresetLoadUndoTarget, public ValidatorOwner {
public:
    // Control tags.
    enum Tag : int32_t {
        kTabSwitch = 0,
        kCreateFolderButton = 2,
        kRenameFolderButton = 3,
        kCopyFolderButton = 4,
        kPasteFolderButton = 5,
        kDeleteFolderButton = 6,
        kExportButton = 7,
        kImportButton = 8,
        kRescanButton = 9,
        kIncludeFactoryButton = 10,
        kSearchField = 11,
        kGlobalSearchField = 12,
        kSettingsButton = 13,
        kGenerationButton = 14,
        kSaveButton = 18,
        kCreatePresetButton = 19,
        kRenamePresetButton = 20,
        kCopyPresetsButton = 21,
        kPastePresetsButton = 22,
        kDeletePresetsButton = 23,
        kEditInfoButton = 24,
        kNameButton = 25,
        kFavouriteButton = 26,
        kHistoryButton = 27,
        kClearHistoryButton = 28,
        kClearFilterButton = 29,
        kClearGlobalSearchButton = 30,
        kGlobalSearchButton = 31,
        kDefaultPresetMenu = 34,
        kExportMenu = 35,
        kFolderMenu = 37,
        kLevelKnob = 38,
    };
    // Left tabs, in the order of the tab switch and of the delegate holder.
    enum LeftTab : int32_t { kFolderTab = 0, kAuthorsTab = 1, kTagsTab = 2, kFavouriteFoldersTab = 3 };
    // Message-dialog ids of the browser's questions.
    enum DialogId : int32_t {
        kSaveModifiedDialog = 5,
        kSettingsDialog = 8,
        kGenerationDialog = 9,
        kCreateFolderDialog = 12,
        kRenameFolderDialog = 13,
        kDeleteFolderDialog = 14,
        kCreatePresetDialog = 17,
        kDeletePresetsDialog = 18,
        kRenamePresetDialog = 19,
        kClearHistoryDialog = 20,
        kRescanDialog = 21,
        kTakeOverGenerationDialog = 22,
        kTerminateGenerationDialog = 23,
        kGenerationErrorDialog = 24,
    };
    // Where a preset saved from a folder goes: the folder's index row and its place on
    // disk (a bank's presets go beside the bank file, a factory folder's to the user
    // library's top folder).
    struct SaveTarget {
        int32_t folderId = -1;
        std::string relativePath; // inside the user library
        std::string absolutePath;
    };
    // Idle ticks the list keeps the located preset highlighted after a click on its name.
    static constexpr int32_t kLocateTicks = 6;
    static constexpr int32_t kLevelParameter = 9;

    PresetManager(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                  vstgui::CFrame* frame, vstgui::CBitmap* background);
    PresetManager(const PresetManager&) = delete;
    PresetManager& operator=(const PresetManager&) = delete;
    ~PresetManager() override;

    // Section.
    void valueChanged(vstgui::CControl* control) override;
    // Only the level (parameter 9) is shown here.
    void setParameterValue(int32_t index, float value) override;
    // The idle queue's tick (one due worker with its chain) and the locate countdown.
    void onIdle() override;
    // Bus events: showing and hiding, window activation, the list's selection, loads,
    // edits and host preset switches.
    int process(IEvent* event) override;

    // Preset-load undo entries: where the list stands (the loaded cell packed into the
    // context), and a load of a browsed entry without a new entry.
    EffectBase* undoOwner() override { return this; }
    void currentBrowseState(uint64_t& browseContext, int32_t& listIndex, TableItem& entry) override;
    bool loadBrowsedEntry(const TableItem& entry, int32_t listIndex, uint64_t browseContext) override;
    static uint64_t packCell(int32_t row, int32_t column);
    static void unpackCell(uint64_t context, int32_t& row, int32_t& column);

    // --- operations the lists, the idle workers and the commands reach the panel by ---
    // Posts on the instance's bus; returns once every subscriber ran.
    virtual void postEvent(IEvent* event);
    // Queues a reload of the host state for the next idle tick.
    virtual void scheduleChunkReload();
    virtual FolderItem& getSelectedFolder();
    // The browsed list is the preset list's (not the history's).
    virtual bool isBrowseListActive();
    // The folder context menu the lists pop up.
    virtual vstgui::COptionMenu* getFolderMenu();
    // A right click in a list: folderPath becomes the model's context folder, then the
    // folder menu opens at where (in browser's coordinates). The preset form opens the
    // folder holding a preset (a bank entry's: the folder holding the bank file) and
    // shows a storage failure instead.
    void openFolderMenu(const std::string& folderPath, vstgui::CDataBrowser* browser, const vstgui::CPoint& where);
    void openPresetFolderMenu(int32_t presetId, int32_t presetType, vstgui::CDataBrowser* browser,
                              const vstgui::CPoint& where);
    // Shows a left tab; refresh re-reads the database first, announce lets the tree
    // announce its selected folder.
    virtual void selectLeftTab(int32_t tab, bool refresh, bool announce);
    // Takes over the worker's reference and runs it on a later idle tick. Any thread.
    virtual void addIdleWorker(IdleWorkerBase* worker);
    virtual int32_t getSelectedPresetCount();
    // Makes the preset list the frame's focus view (the arrow keys step through it).
    virtual void focusPresetList();
    // Enables the folder commands (tags 2 to 8) by the bits of mask; force also disables
    // those whose bit is clear; always applies an unchanged mask again.
    virtual void setFolderButtonMask(int32_t mask, bool force, bool always);
    // Fills the information pane from a preset, or empties it for null.
    virtual void showPresetInfo(const Preset* preset);
    virtual void refreshEditButton(int32_t tag);
    virtual void setEditButtonEnabled(int32_t tag, bool enabled);
    virtual void setEditButtonsEnabled(bool enabled);
    virtual void updateEditButtons();
    // Shows or hides the history list beside the preset list; setToggle moves the
    // history button to match.
    virtual void showHistoryPane(bool show, bool setToggle);
    // Shows or hides the global search pane beside the preset list; setToggle moves the
    // global search button to match. Shown, it starts a search with the filter's text
    // when the filter holds one.
    virtual void showGlobalSearchPane(bool show, bool setToggle);

    // --- commands: most ask, and the action of the question's dialog id carries out ---
    virtual void createFolder();
    virtual void renameFolder();
    virtual void createPreset();
    // Saves the changed current preset over its own file, or asks where it goes (a
    // factory preset, a preset without a folder, or when the settings want a question).
    // With strict, only a Yes to the question lets a load that waits for it go on.
    virtual void saveModifiedPreset(bool strict);
    virtual void renamePreset();
    virtual void copySelectedPresets();
    virtual void deletePresets();
    // The favourite mark of the selected presets becomes the favourite button's state
    // (first switched over when toggleButton is set): in their files and the index.
    virtual void markFavorite(bool toggleButton);
    virtual void clearHistory();
    virtual void copyFolder();
    virtual void deleteFolder();
    // Copies the copied presets into the selected user folder, each under its own name
    // or a free " copy" name, writing a copied bank entry as a preset file of its own.
    // Stops at the first copy that fails (what was pasted stays); a copied preset that
    // is gone by now is left out and reported once.
    virtual void pastePresets();
    // Copies the copied bank file or folder (with all it holds) into the selected user
    // folder, beside it when that is a bank file, under a free " (n)" name.
    virtual void pasteBankOrFolder();
    // Opens the preset information dialog on the current preset (on every selected
    // preset when several are selected).
    virtual void editPresetInfo();
    // The folder menu's "Open Folder in File Explorer": the model's context folder in the
    // file manager, when it exists and lies inside one of the two libraries; otherwise
    // the user is told it is gone. False when nothing was opened.
    virtual bool openContextFolder();
    // The menu's "Mark as default preset": the current sound becomes the one the
    // synthesizer starts with, kept in the settings.
    virtual void markDefaultPreset();
    // The selected folder or bank written to a file the user chooses, in one of the
    // export menu's formats (0 workspace archive, 1 patch archive, 2 older preset
    // archive, 3 older bank); failures are told.
    virtual void exportSelection(int32_t format);
    // Files the user chooses brought into the selected user folder.
    virtual void importFiles();
    // Starts a rescan of the whole library with its progress dialog, unless one runs.
    virtual void startRescan();
    // The tags and authors tabs list factory presets too, or not.
    virtual void setMetadataIncludesFactory(bool include);
    // Saves the current preset as a new preset file "init" (numbered when taken) in the
    // selected folder's save place, indexes it and makes it the loaded preset.
    virtual void savePresetAsFile();
    // Writes a preset as a JSON preset file at its own path; false when it cannot be.
    virtual bool writePresetJson(const Preset& preset, Bank& bank);
    // The save-modified question (dialog 5) and its answers: save in place (2), drop the
    // changes (3), save to a new file (4); or only the last two.
    static constexpr char kFolderGoneText[] = "Error: Folder was deleted or unavailable";
    static constexpr char kCopiedPresetsGoneText[] =
        "Error: Some copied presets were deleted or moved since they were copied and were not pasted";
    static constexpr char kSaveModifiedText[] = "Do you want to save modified preset?";
    static constexpr int32_t kSaveAnswersWithInPlace = 52;
    static constexpr int32_t kSaveAnswersNewFileOnly = 48;
    // Tells the user that a preset file could not be written.
    void postSaveFailed();
    // Whether path names a preset file (its extension in any letter case).
    static bool hasPresetExtension(const std::string& path);
    // Whether the normalised path lies below the normalised folder.
    static bool isInsideFolder(const std::string& folder, const std::string& path);

    // The selectors and message boxes the browser's file commands show: the editor
    // window's, unless a test hands in its own (not owned).
    void setFileOpsUi(FileOpsUi* ui) { fileOpsUi = ui; }
    // Runs a file selector in the editor window; nullopt when none can be shown.
    std::optional<std::vector<std::string>> chooseFiles(const FileOpsUi::SelectorRequest& request);

    // The folder row and disk folder a preset saved from folder goes to; false with the
    // storage's result, or with a failure when the place lies outside the library.
    bool saveTarget(const FolderItem& folder, SaveTarget& target, StorageResult& result);
    // The user library's folder, normalised without a closing "/".
    std::string userLibraryRoot();

    // Name checks of the text questions.
    MetadataStorage* validatorStorage() override { return getMetadataStorage(); }
    FolderItem validatorSelectedFolder() override;
    std::string validatorLibraryRoot() override { return userLibraryRoot(); }

    // The authors or tags tab: its list reloads into the left list and the model's
    // selection of that tab is announced, so the preset list shows its presets.
    void reloadMetadataTab(int32_t tab);
    // The left tab the tab switch shows.
    int32_t currentLeftTab() const;
    // The include-factory switch in place of the export and import buttons while the
    // authors or tags tab is shown.
    void showMetadataControls(int32_t tab);
    // The tags and authors lists open and select the model's selections at their next
    // rebuild (a window opened again, a restored host state).
    void revealMetadataSelections();
    // The list of a tags or authors tab selects the selection the loaded preset came from
    // and the preset list shows its presets again.
    void showAppliedMetadataSelection(int32_t tab);
    // The host restored the state while the window is open: the tab, the left list's
    // selection, the history pane and the filter field follow the restored model.
    void onHostStateRestored();
    PresetManagerModel* getModel() const { return model; }
    bool getIncludeFactoryPresets() const { return includeFactoryPresets; }
    // Whether the list shows its located highlight (after a click on the name); read
    // while drawing, on the GUI thread.
    bool isLocatePending();

    // The views and delegates, for the lists, the workers and the tests. Owned by the
    // panel (views through the view tree), valid while it lives.
    vstgui::CDataBrowser* getLeftBrowser() const { return leftBrowser; }
    vstgui::CDataBrowser* getPresetList() const { return presetList; }
    vstgui::CDataBrowser* getHistoryList() const { return historyList.get(); }
    vstgui::CDataBrowser* getGlobalSearchList() const { return globalSearchList; }
    CGlobalSearchBrowserDelegate* getGlobalSearchDelegate() const { return globalSearchDelegate.get(); }
    vstgui::CTextEdit* getSearchField() const { return searchField; }
    vstgui::CTextEdit* getGlobalSearchField() const { return globalSearchField; }
    vstgui::CViewContainer* getGlobalSearchPane() const { return globalSearchPane.get(); }
    bool isGlobalSearchShown() const { return globalSearchShown; }
    CDataBrowserDelegateHolder* getDelegateHolder() const { return delegateHolder.get(); }
    CFolderDataBrowserDelegate* getFolderDelegate() const { return folderDelegate; }
    CFolderDataBrowserDelegate* getFavouriteFoldersDelegate() const { return favoriteFoldersDelegate; }
    CMetaDataBrowserDelegate* getAuthorsDelegate() const { return authorsDelegate; }
    CMetaDataBrowserDelegate* getTagsDelegate() const { return tagsDelegate; }
    // The list of the authors or the tags tab; null for the other tabs.
    CMetaDataBrowserDelegate* metadataDelegate(int32_t tab) const;
    CRightDataBrowserDelegate* getPresetListDelegate() const { return presetListDelegate.get(); }
    CHistoryBrowserDelegate* getHistoryDelegate() const { return historyDelegate.get(); }
    RescanWorkspaceThread* getRescanThread() const { return rescanThread.get(); }
    const std::vector<PresetRow>& getPresetClipboard() const { return presetClipboard; }
    vstgui::CTextButton* getNameButton() const { return nameButton; }
    vstgui::CTextLabel* getAuthorVendorLabel() const { return authorVendorLabel; }
    vstgui::CTextLabel* getBankLabel() const { return bankLabel; }
    vstgui::CTextLabel* getTagsLabel() const { return tagsLabel; }
    vstgui::CTextLabel* getNotesLabel() const { return notesLabel; }
    vstgui::CFontDesc* getFont() const { return font.get(); }
    // The folder taken by the copy-folder command (id -1: none).
    const FolderItem& getFolderClipboard() const { return folderClipboard; }
    std::size_t queuedIdleWorkers();
    // Brings the model's loaded position back onto the browsed list: a position the list
    // no longer has (it shrank since, or came from a host state) is looked up again by
    // the loaded preset's id, or cleared.
    void settleLoadedIndex();

    // The rows the preset list shows, in display order. The preset list's delegate reads
    // and rewrites them in place; GUI thread.
    std::vector<TableItem> presetRows;

protected:
    // Teardown when the last reference goes: idle off, under the editor-wide lock.
    void beforeDelete() override;

private:
    void build();
    void buildLeftPane();
    void buildInfoPane();
    void buildTopBar();
    void buildLists();
    vstgui::CRect zoomed(const browserlayout::Box& box) const;
    // An on/off button of the button sheet.
    vstgui::COnOffButton* addToggle(const browserlayout::SheetToggle& toggle);
    // A kick button of the button sheet; raised buttons sit one row up in their strip.
    CKickButtonExt* addSheetButton(const browserlayout::SheetButton& button, bool raised,
                                   vstgui::CViewContainer* parent);
    // A menu from a description text: a blank ends an item, "_" reads as a blank.
    vstgui::COptionMenu* addMenuFromText(const vstgui::CRect& rect, const char* description, int32_t tag,
                                         bool styleFlag, vstgui::CViewContainer* parent = nullptr);
    // A search field in the panel's font: white text on background, at most maxChars.
    vstgui::CTextEdit* addSearchField(double x, double y, int32_t tag, int32_t maxChars, const vstgui::CColor& background,
                                      vstgui::CViewContainer* parent);
    vstgui::CDataBrowser* addList(const vstgui::CRect& rect, DataBrowserDelegateBase* delegate, int32_t style,
                                  vstgui::CBitmap* background);

    void onVisibility(bool visible);
    void onFrameActivate(bool active);
    void onSelectionChange(int32_t count);
    void onSwitchPreset(const SwitchPresetEvent& event);
    void onParameterChanged();
    void locateLoadedPreset();
    // A command button's press.
    void runCommand(int32_t tag);
    // The export button, its menu of formats and the import button; false for other
    // controls.
    bool onTransferControl(vstgui::CControl* control);
    // The search fields and their clear buttons (tags 11, 12, 29, 30).
    void onSearchControl(int32_t tag);
    void onDialogAnswer(const MessageDialogCloseResultEvent& answer);
    // An OK message about a paste.
    void postPasteMessage(const std::string& text);
    void onDialogClosed(int32_t dialogId);
    void onEndEditPresetInfo(const EndEditPresetInfoEvent& event);
    void onConfigChanged(int32_t changes);
    void onStartGeneration(const StartAIRequestEvent& event);
    void onFolderPending(bool started, bool selectAgain);
    // Marks the folders whose generation jobs belong to another instance as waiting.
    void adoptForeignPendingFolders();
    // The event that shows the generation dialog for the selected folder, with the last
    // request's choices read again from the settings.
    std::unique_ptr<ShowNNGeneratePresetDialogEvent> generationDialogEvent(Config& config);
    // The generation dialog for the selected folder, with the last request's choices.
    void openGenerationDialog();
    // The generation button's press: asks about a running or foreign generation, else
    // opens the dialog (fetching the service's settings first when they are due).
    void onGenerationButton();
    // The folder mask of the selected folder: nothing while it waits for results, the
    // paste bit while a folder is copied.
    int32_t selectedFolderMask();
    void refreshSelectedPending();
    void buildActions();
    // Ends a running rescan and releases the actions, validators and the thread.
    void releaseActions();
    CKickButtonExt* editButton(int32_t tag) const;
    // Releases the queued workers without running them.
    void dropIdleWorkers();

    // Guards idleWorkers, locatePending and locateCountdown: the GUI thread and any
    // thread that queues a worker. Re-entrant, so a running worker may queue others.
    Mutex mutex;
    std::deque<IdleWorkerBase*> idleWorkers; // one reference each; under mutex
    bool locatePending = false;              // under mutex
    int32_t locateCountdown = 0;             // under mutex
    // The thread the panel was made on (the editor's): idle is switched on there only.
    const std::thread::id guiThread;

    PresetManagerModel* model = nullptr; // the core's; outlives the panel
    int32_t folderButtonMask = 0;
    vstgui::CDataBrowser* leftBrowser = nullptr;
    vstgui::SharedPointer<CDataBrowserDelegateHolder> delegateHolder;
    CFolderDataBrowserDelegate* folderDelegate = nullptr;          // held by delegateHolder
    CMetaDataBrowserDelegate* authorsDelegate = nullptr;           // held by delegateHolder
    CMetaDataBrowserDelegate* tagsDelegate = nullptr;              // held by delegateHolder
    CFolderDataBrowserDelegate* favoriteFoldersDelegate = nullptr; // held by delegateHolder
    vstgui::CDataBrowser* presetList = nullptr;
    vstgui::SharedPointer<CRightDataBrowserDelegate> presetListDelegate;
    std::vector<PresetRow> presetClipboard;
    int32_t selectedPresetCount = 0;
    vstgui::CTextEdit* searchField = nullptr;
    vstgui::CTextLabel* authorVendorLabel = nullptr;
    vstgui::CTextLabel* bankLabel = nullptr;
    vstgui::CTextLabel* tagsLabel = nullptr;
    vstgui::CTextLabel* notesLabel = nullptr;
    vstgui::SharedPointer<vstgui::CBitmap> iconBitmap;
    vstgui::SharedPointer<vstgui::CBitmap> defaultIcon; // the skin's, kept past the build
    CBitmapView* iconView = nullptr;
    vstgui::SharedPointer<OnlinePresetStoreLink> storeLink;
    CKickButtonExt* editInfoButton = nullptr;
    vstgui::CTextButton* nameButton = nullptr;
    vstgui::COnOffButton* favoriteButton = nullptr;
    vstgui::CSplitView* splitView = nullptr;
    vstgui::COnOffButton* historyToggle = nullptr;
    CKickButtonExt* clearHistoryButton = nullptr;
    CKickButtonExt* clearSearchButton = nullptr;
    CKickButtonExt* clearGlobalSearchButton = nullptr;
    // Kept while it is out of the split view.
    vstgui::SharedPointer<vstgui::CDataBrowser> historyList;
    vstgui::SharedPointer<CHistoryBrowserDelegate> historyDelegate;
    vstgui::COnOffButton* globalSearchToggle = nullptr;
    vstgui::CDataBrowser* globalSearchList = nullptr;
    vstgui::SharedPointer<CGlobalSearchBrowserDelegate> globalSearchDelegate;
    // Kept while it is out of the split view.
    vstgui::SharedPointer<vstgui::CViewContainer> globalSearchPane;
    vstgui::CTextEdit* globalSearchField = nullptr;
    vstgui::COnOffButton* includeFactoryButton = nullptr;
    std::array<bool, 33> editButtonEnabled{};
    FolderItem folderClipboard;
    bool includeFactoryPresets = false;
    bool globalSearchShown = false;
    vstgui::SharedPointer<vstgui::CFontDesc> font;
    IEventBus* subscribedBus = nullptr;

    // The workspace actions, bound to their dialog ids, the name checks the text
    // questions carry, and the rescan worker: made with the panel, released at teardown.
    std::unique_ptr<CreateFolderAction> createFolderAction;
    std::unique_ptr<CreateFolderValidator> createFolderValidator;
    std::unique_ptr<DeleteFolderAction> deleteFolderAction;
    std::unique_ptr<RenameFolderAction> renameFolderAction;
    std::unique_ptr<RenameFolderValidator> renameFolderValidator;
    std::unique_ptr<CreatePresetValidator> createPresetValidator;
    std::unique_ptr<RenamePresetValidator> renamePresetValidator;
    std::unique_ptr<DeletePresetsAction> deletePresetsAction;
    std::unique_ptr<RenamePresetAction> renamePresetAction;
    std::unique_ptr<PresetCreateAction> presetCreateAction;
    std::unique_ptr<ClearHistoryAction> clearHistoryAction;
    std::unique_ptr<RescanWorkspaceThread> rescanThread;
    FileOpsUi* fileOpsUi = nullptr; // a test's, else the window's selectors
};

} // namespace orvik

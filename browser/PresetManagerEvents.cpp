// The browser's answers to bus events and to its own controls: showing and hiding, the
// window's activation, the preset list's selection, loads and edits of the current
// sound, the preset information and settings dialogs' answers, and the host's preset
// switches.

#include "browser/CDataBrowserDelegateHolder.h"
#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/CGlobalSearchBrowserDelegate.h"
#include "browser/CHistoryBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/CKickButtonExt.h"
#include "editor/PresetMetadata.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/text/CTextEdit.h"
#include "presets/Bank.h"
#include "browser/IdleWorkers.h"
#include "core/StringUtils.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <memory>
#include <string>

namespace orvik {

namespace {

// Bus events enter through process and control changes through valueChanged, and both hand the
// work on to one handler per concern. The handlers share the model, which holds the selected
// folder, the browsed list, the loaded preset and the modified and history flags, along with the
// panel's own rows, clipboards and button states. Several handlers reach others by posting an
// event instead of calling them: showing the panel posts an activation, and a settings change
// posts a chunk reload, both of which process answers. A control's command goes from valueChanged
// through runCommand, while typed searches are stored in the model and left to idle workers.
constexpr int32_t kHighestProgram = 127;
// The settings change that moved the user library to another folder.
constexpr int32_t kLibraryFolderChanged = 2;

// Joins the value and its folder path so two selections compare as one string. Value "Bass" in
// folder "Pads" gives "Bass:Pads", so the same value picked under another folder counts as a
// different selection.
std::string selectionKey(const MetadataSelection& selection) {
    return selection.value.value + ":" + selection.folder.path;
}

} // namespace

// Dispatches on the event's type id, and each static_cast relies on that id matching the concrete
// class, so a new case must pair the two correctly. Every path returns 0, for handled, unknown and
// null events alike.
int PresetManager::process(IEvent* event) {
    if (!event)
        return 0;
    switch (event->getType()) {
    case SetPresetManagerVisibilityEvent::kId:
        onVisibility(static_cast<SetPresetManagerVisibilityEvent*>(event)->visible());
        break;
    case OnFrameActivateEvent::kId:
        onFrameActivate(static_cast<OnFrameActivateEvent*>(event)->flag());
        break;
    case PresetListSelectionChangeEvent::kId:
        onSelectionChange(static_cast<PresetListSelectionChangeEvent*>(event)->selectedCount());
        break;
    case SwitchPresetEvent::kId:
        onSwitchPreset(*static_cast<SwitchPresetEvent*>(event));
        break;
    case OnPresetLoadedEvent::kId:
        // Clearing the flag re-arms onParameterChanged, which ignores edits while it is already
        // set. The next parameter change then marks the loaded sound as modified again.
        if (model)
            model->presetModified = false;
        break;
    case ReloadChunkEvent::kId:
        // After the lists' own handling: the panel subscribes after its lists.
        onHostStateRestored();
        break;
    case OnPresetParameterChangedEvent::kId:
        onParameterChanged();
        break;
    case MessageDialogCloseResultEvent::kId:
        onDialogAnswer(*static_cast<MessageDialogCloseResultEvent*>(event));
        break;
    case ModalDialogClosedEvent::kId:
        onDialogClosed(static_cast<ModalDialogClosedEvent*>(event)->dialogId());
        break;
    case EndEditPresetInfoEvent::kId:
        onEndEditPresetInfo(*static_cast<EndEditPresetInfoEvent*>(event));
        break;
    case ConfigChangedEvent::kId:
        onConfigChanged(static_cast<ConfigChangedEvent*>(event)->changes());
        break;
    case StartAIRequestEvent::kId:
        onStartGeneration(*static_cast<StartAIRequestEvent*>(event));
        break;
    case StartFolderPendingAnimationEvent::kId:
        // The folder is recorded as pending in the model so onSelectionChange can find it again
        // through isFolderPending. An event without a folder records nothing but still reaches
        // onFolderPending below.
        if (const WorkspacePath* folder = static_cast<StartFolderPendingAnimationEvent*>(event)->param(); folder && model)
            model->addPendingFolder(folder->toText());
        onFolderPending(true, false);
        break;
    case UpdateFolderPendingAnimationEvent::kId:
        // The second argument is true only when the event names no folder.
        onFolderPending(false, !static_cast<UpdateFolderPendingAnimationEvent*>(event)->folder().empty());
        break;
    case AIDialogSubmitResultEvent::kId:
        // The button goes dead once the dialog is submitted. A later selection change sets its
        // mouse state afresh from whether the selected folder can be written to.
        if (vstgui::COnOffButton* generation = getOnOffButton(kGenerationButton)) {
            generation->setMouseEnabled(false);
            generation->invalid();
        }
        break;
    // The update check (CheckForUpdateEvent) runs as the message dialog's animation,
    // which the editor starts itself.
    default:
        break;
    }
    return 0;
}

// Showing refreshes the lists through the same path as a window activation and then moves focus to
// the preset list. setVisible has to come first, because onFrameActivate returns at once while the
// panel is hidden.
void PresetManager::onVisibility(bool visible) {
    setVisible(visible);
    vstgui::CFrame* target = getFrame();
    if (visible) {
        OnFrameActivateEvent refresh(true);
        postEvent(&refresh);
        focusPresetList();
    } else if (target) {
        // A hidden panel must not leave one of its controls holding the keyboard focus, so the
        // frame's focus view is cleared.
        target->setFocusView(nullptr);
    }
    if (target)
        target->invalid();
}

// Refreshes what the current left tab shows, then the history, then the pending folders. The tab
// switch only picks the first step: on a tab without a case the history and pending folders are
// still brought up to date.
void PresetManager::onFrameActivate(bool active) {
    MetadataStorage* storage = getMetadataStorage();
    // A rescan or a save holds the database: the lists wait for the next activation.
    if (!isVisible() || !active || !model || !storage || storage->isOpen())
        return;
    switch (const int32_t tab = currentLeftTab()) {
    case kFolderTab: {
        folderDelegate->rebuildTree(leftBrowser, false, false, true);
        // Rebuilding the tree alone does not refill the preset list, so the selected folder is
        // announced again as if its row had been picked.
        LeftRowSelectedEvent show(model->selectedFolder.id, kFolderTab, nullptr, nullptr, true);
        postEvent(&show);
        break;
    }
    case kAuthorsTab:
    case kTagsTab:
        reloadMetadataTab(tab);
        break;
    default:
        break;
    }
    // The history is rebuilt only while its pane is shown.
    if (model->showHistory && historyDelegate)
        historyDelegate->rebuild(historyList.get());
    adoptForeignPendingFolders();
}

// Writes the dialog's answer to one preset or to each selected row. In the single case every field
// is taken over, so an emptied field clears the stored one; in the multiple case an empty field
// means "leave as it is". A cancelled dialog, or a missing current preset or storage, changes
// nothing.
void PresetManager::onEndEditPresetInfo(const EndEditPresetInfoEvent& event) {
    const PresetMetadata* metadata = event.param();
    Bank* bank = getBank();
    MetadataStorage* storage = getMetadataStorage();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!event.accepted() || !metadata || !model || !current || !storage)
        return;
    bool written = true;
    if (!event.multiple()) {
        // The current sound is stored before the setters run, so the dialog's values are the last
        // ones put into the preset before it is written out.
        bank->storeCurrent();
        current->setAuthor(metadata->author);
        current->setVendor(metadata->vendor);
        current->setTags(metadata->tags);
        current->setIcon(metadata->icon);
        current->setNotes(metadata->notes);
        current->setBank(metadata->bank);
        // The information area describes a single preset, so it is refreshed only when exactly one
        // row is selected.
        if (selectedPresetCount == 1)
            showPresetInfo(current);
        written = writePresetJson(*current, *bank);
        storage->setPresetMetadata(*current);
    } else {
        // Several presets: only what the dialog filled in changes.
        const bool tagsFilled = std::any_of(metadata->tags.begin(), metadata->tags.end(),
                                            [](const std::string& tag) { return !trim(tag).empty(); });
        // Only author, vendor or tags cause the storage to be updated in the loop. A change of
        // bank, notes or icon alone goes to the preset's JSON.
        const bool describing = !metadata->author.empty() || !metadata->vendor.empty() || tagsFilled;
        for (const TableItem& row : presetRows) {
            if (!row.selected)
                continue;
            // Owns a preset loaded just for this row and frees it at the end of the pass. The
            // current preset stays with the bank and is used directly, so the edit lands in the
            // live object and not in a second copy of it.
            std::unique_ptr<Preset> read;
            Preset* preset = current;
            if (row.id != current->getDatabaseId()) {
                read = model->loadPreset(row.id);
                // A row that cannot be loaded is skipped without touching the written flag, so it
                // does not by itself bring up the failure message.
                if (!read)
                    continue;
                preset = read.get();
            }
            if (!metadata->bank.empty())
                preset->setBank(metadata->bank);
            if (!metadata->author.empty())
                preset->setAuthor(metadata->author);
            if (!metadata->vendor.empty())
                preset->setVendor(metadata->vendor);
            if (!metadata->notes.empty())
                preset->setNotes(metadata->notes);
            if (tagsFilled)
                preset->setTags(metadata->tags);
            if (!metadata->icon.empty())
                preset->setIcon(metadata->icon);
            if (describing)
                storage->setPresetMetadata(*preset);
            // The write stands to the left of the && on purpose: with the operands swapped, the
            // first failure would short-circuit and the remaining presets would never be written.
            written = writePresetJson(*preset, *bank) && written;
        }
    }
    // The results are gathered into one flag, so several failed presets produce a single message.
    if (!written) {
        ShowMessageOkDialogEvent failed("Failed to save preset", 0, "", nullptr);
        postEvent(&failed);
    }
    // Queued even after a failed write, since other presets of the same edit may have been
    // written. The finishing worker is handed to the counter worker instead of being queued on its
    // own.
    addIdleWorker(new RebuildPresetCounterIdleWorker(this, new FinishIndexingIdleWorker(this)));
}

// Drops everything the browser remembers about the library, then asks for a reload. The changes
// are bit flags: 3 contains the folder bit 2 and so also moves the storage to the new workspace,
// while 1 only resets the browser. With 0 nothing happens.
void PresetManager::onConfigChanged(int32_t changes) {
    if (!model || changes == 0)
        return;
    Config* config = getConfig();
    MetadataStorage* storage = getMetadataStorage();
    if ((changes & kLibraryFolderChanged) && config && storage) {
        storage->setWorkspace(getBank(), config->workspaceDir, config->factoryPresetsFolder());
        model->presetModified = true;
    }
    // What the list showed belongs to the library as it was.
    model->selectedFolder = FolderItem();
    model->metadataSelections = {};
    model->loadedPreset = TableItem();
    // The loaded preset's folder id is set equal to that of the emptied selection, so
    // onSwitchPreset's comparison of the two sees no difference to locate.
    model->loadedPreset.dirId = model->selectedFolder.id;
    model->loadedIndex = -1;
    folderClipboard = FolderItem();
    // Cleared before the event goes out, because the event carries a pointer to this very list and
    // its receivers must find it empty.
    model->browseList.clear();
    PresetsToBrowseListChangedEvent emptied(&model->browseList);
    postEvent(&emptied);
    presetRows.clear();
    // The copied presets are forgotten too, and with an empty clipboard onSelectionChange keeps
    // the paste button off.
    presetClipboard.clear();
    selectedPresetCount = 0;
    model->filterText.clear();
    if (searchField) {
        searchField->setText("");
        searchField->invalid();
    }
    editButtonEnabled.fill(false);
    // Posted last, so that its receivers start from the cleared state. The panel answers it as
    // well, through onHostStateRestored.
    ReloadChunkEvent reload;
    postEvent(&reload);
}

// Works out which commands fit the selection, then the favourite and information buttons, then the
// information shown. The count comes from the event, while the favourite and type checks read the
// selected flags in presetRows, so the rows must already be marked when the event arrives.
void PresetManager::onSelectionChange(int32_t count) {
    if (!model)
        return;
    selectedPresetCount = count;
    FolderItem& folder = model->selectedFolder;
    // The folder item is a copy held by the model, so its pending mark is refreshed from the
    // model's pending list on every selection change.
    folder.setPending(model->isFolderPending(CFolderDataBrowserDelegate::keyOf(folder)));
    // Without a folder (none selected yet, or it was deleted) nothing can be made in it.
    const bool readOnly = folder.isFactory || folder.isBank || folder.id == -1;
    vstgui::COnOffButton* generation = getOnOffButton(kGenerationButton);
    // Everything is switched off first, so each branch below names only what it allows and nothing
    // carries over from the previous selection.
    setEditButtonsEnabled(false);
    if (readOnly) {
        // Copying takes nothing away from a read-only folder, so it stays possible there once
        // something is selected.
        setEditButtonEnabled(kCopyPresetsButton, count > 0);
    } else if (count == 0) {
        setEditButtonEnabled(kCreatePresetButton, true);
    } else if (count == 1 && model->presetModified) {
        // With unsaved edits a single selection offers saving or creating; rename, delete and copy
        // stay off until the modified flag is cleared.
        setEditButtonEnabled(kSaveButton, true);
        setEditButtonEnabled(kCreatePresetButton, true);
    } else if (count == 1) {
        setEditButtonEnabled(kRenamePresetButton, true);
        setEditButtonEnabled(kDeletePresetsButton, true);
        setEditButtonEnabled(kCopyPresetsButton, true);
    } else {
        setEditButtonEnabled(kDeletePresetsButton, true);
        setEditButtonEnabled(kCopyPresetsButton, true);
    }
    if (generation)
        generation->setMouseEnabled(!readOnly);
    // Set after the branches, because it depends on the clipboard and the folder and not on how
    // many rows are selected. Pasting is therefore possible with no selection at all.
    setEditButtonEnabled(kPastePresetsButton, !presetClipboard.empty() && !readOnly);
    updateEditButtons();

    if (count == 0) {
        if (editInfoButton)
            editInfoButton->setMouseEnabled(false);
        if (favoriteButton)
            favoriteButton->setMouseEnabled(false);
    } else {
        // The star lights only if every selected row is a favourite: with three rows selected and
        // two of them favourites it shows 0. One row of type 1 or 2 is likewise enough to block
        // editing the information of the whole selection.
        bool allFavourite = true;
        bool olderSelected = false;
        for (const TableItem& row : presetRows)
            if (row.selected) {
                allFavourite = allFavourite && row.favourite;
                olderSelected = olderSelected || row.type == 1 || row.type == 2;
            }
        if (favoriteButton) {
            favoriteButton->setMouseEnabled(true);
            favoriteButton->setValue(allFavourite ? 1.0f : 0.0f);
        }
        if (editInfoButton)
            editInfoButton->setMouseEnabled(!model->presetModified && !olderSelected);
    }
    if (favoriteButton)
        favoriteButton->invalid();

    Bank* bank = getBank();
    if (count == 1) {
        // Unsaved edits are stored into the preset first, so the information below is read from
        // its up-to-date state.
        if (model->presetModified && bank)
            bank->storeCurrent();
        // The information is taken from the bank's current preset, not looked up from the selected
        // row.
        showPresetInfo(bank ? bank->currentPreset() : nullptr);
    } else if (count > 1) {
        // The information is emptied before the title is set, so the "Selected 3 presets." text is
        // not replaced by the emptied display.
        showPresetInfo(nullptr);
        if (nameButton) {
            nameButton->setTitle("Selected " + std::to_string(count) + " presets.");
            nameButton->invalid();
        }
    }
}

// Only the first edit after a load does any work; further ones return at the flag, which keeps a
// moving knob from laying out the list over and over. The flag is set before the visibility check,
// so edits made while the browser is hidden still count.
void PresetManager::onParameterChanged() {
    if (!model || model->presetModified)
        return;
    model->presetModified = true;
    if (!isVisible())
        return;
    // The loaded row's marker turns to the modified colour.
    if (presetList)
        presetList->recalculateLayout(true);
    setEditButtonsEnabled(false);
    updateEditButtons();
}

// Brings the browser back to where the loaded preset came from before stepping, since previous and
// next are relative to that list. The order is history first, then the empty-list guard, then tab,
// folder or metadata selection, and the load or step last.
void PresetManager::onSwitchPreset(const SwitchPresetEvent& event) {
    // Without an editor the model carries the switch out itself.
    if (!model || !presetListDelegate || !event.editorAttached)
        return;
    // A switch from the controller, or a hidden history pane, ends stepping through the history
    // and returns to the browsed list.
    if (event.fromController || !model->showHistory)
        model->fromHistory = false;
    // Presets taken from the history: the host's previous and next step through it. The
    // first click into the history emptied the browsed list, so this comes before the
    // empty list's guard.
    if (model->fromHistory && historyDelegate &&
        (event.mode == SwitchPresetEvent::Previous || event.mode == SwitchPresetEvent::Next)) {
        historyDelegate->step(event.mode == SwitchPresetEvent::Next ? CHistoryBrowserDelegate::kNext
                                                                    : CHistoryBrowserDelegate::kPrevious);
        return;
    }
    if (model->browseList.empty())
        return;
    // The user may have moved to another tab since loading. The step belongs to the tab the preset
    // was loaded from, so that one is selected again.
    if (model->loadedTab != model->currentTab)
        selectLeftTab(model->loadedTab, true, true);
    const int32_t tab = model->currentTab;
    if (tab == kFolderTab || tab == kFavouriteFoldersTab) {
        // Another folder is selected than the one holding the loaded preset, so the loaded one is
        // located before the step.
        if (model->selectedFolder.id != model->loadedPreset.dirId) {
            HighlightLoadedPresetEvent locate(true);
            postEvent(&locate);
        }
    } else if (tab == kAuthorsTab || tab == kTagsTab) {
        // The metadata selections are indexed by tab number minus one, so tab 2 uses entry 1.
        const auto which = static_cast<std::size_t>(tab - 1);
        // The selection may have changed since it was last applied. If value or folder differ, the
        // applied one is shown again so the step runs through the list it produced.
        if (selectionKey(model->appliedMetadataSelections[which]) != selectionKey(model->metadataSelections[which]))
            showAppliedMetadataSelection(tab);
    }
    switch (event.mode) {
    case SwitchPresetEvent::SelectIndex:
        // Programs beyond the bank's 128 are not the browser's.
        if (event.index >= 0 && event.index <= kHighestProgram)
            presetListDelegate->loadAt(event.index, presetList, !event.historyFlag);
        break;
    case SwitchPresetEvent::Previous:
    case SwitchPresetEvent::Next:
        // Steps in the history have normally returned above. This test matters when the history
        // flag is set but there is no history delegate: the browsed list is then left alone.
        if (!model->fromHistory)
            presetListDelegate->navigate(event.mode == SwitchPresetEvent::Next ? vstgui::VKEY_DOWN : vstgui::VKEY_UP,
                                         presetList, false, event.historyFlag);
        break;
    default:
        break;
    }
}

// Routes a control's new value by its tag. onTransferControl is asked first, and a control it
// claims gets no further handling here.
void PresetManager::valueChanged(vstgui::CControl* control) {
    if (!control || onTransferControl(control))
        return;
    const float value = control->getValue();
    switch (control->getTag()) {
    case kTabSwitch:
        // Maps the switch's 0 to 1 range onto tabs 0 to 3: a value of 0.67 gives 2.67 and so tab
        // 2. The factor stays just under 4 because a full 1.0 would otherwise give tab 4.
        selectLeftTab(static_cast<int32_t>(value * 3.99f), true, true);
        break;
    case kNameButton:
        if (value != 0.0f)
            locateLoadedPreset();
        break;
    case kFavouriteButton:
        markFavorite(false);
        break;
    case kSearchField:
    case kGlobalSearchField:
    case kClearFilterButton:
    case kClearGlobalSearchButton:
        onSearchControl(control->getTag());
        break;
    case kGlobalSearchButton:
        globalSearchShown = value > 0.0f;
        showGlobalSearchPane(globalSearchShown, false);
        break;
    case kHistoryButton:
        showHistoryPane(value > 0.0f, false);
        break;
    case kIncludeFactoryButton:
        setMetadataIncludesFactory(value > 0.0f);
        break;
    case kDefaultPresetMenu:
        markDefaultPreset();
        break;
    case kFolderMenu:
        openContextFolder();
        break;
    case kGenerationButton:
        // Like the other push buttons, it reports a value of 0 when let go, which must not start a
        // second request.
        if (value != 0.0f)
            onGenerationButton();
        break;
    case kSettingsButton:
        if (value != 0.0f) {
            ShowConfigDialogEvent settings(kSettingsDialog);
            postEvent(&settings);
        }
        break;
    case kCreateFolderButton:
    case kRenameFolderButton:
    case kCopyFolderButton:
    case kPasteFolderButton:
    case kDeleteFolderButton:
    case kRescanButton:
    case kSaveButton:
    case kCreatePresetButton:
    case kRenamePresetButton:
    case kCopyPresetsButton:
    case kPastePresetsButton:
    case kDeletePresetsButton:
    case kEditInfoButton:
    case kClearHistoryButton:
        // The press, not the release.
        if (value != 0.0f)
            runCommand(control->getTag());
        break;
    case kLevelKnob:
        // The parameter is set before it is shown, so the display follows the new value.
        setParameterFromGui(kLevelParameter, value);
        showParameter(kLevelParameter);
        break;
    default:
        break;
    }
}

// Covers typing in the two search fields and their clear buttons. In each case the model's filter
// text is updated first and the list search is left to a delay worker, so the text is already in
// place when the worker runs.
void PresetManager::onSearchControl(int32_t tag) {
    if (!model)
        return;
    switch (tag) {
    case kSearchField:
        model->filterText = searchField ? searchField->getText() : std::string();
        if (clearSearchButton) {
            clearSearchButton->setVisible(!model->filterText.empty());
            clearSearchButton->invalid();
        }
        addIdleWorker(new SearchDelayWorker(this));
        break;
    case kGlobalSearchField:
        model->globalFilterText = globalSearchField ? globalSearchField->getText() : std::string();
        // Emptied by hand, the field keeps its clear button as it was.
        if (!model->globalFilterText.empty()) {
            if (clearGlobalSearchButton) {
                clearGlobalSearchButton->setVisible(true);
                clearGlobalSearchButton->invalid();
            }
            if (globalSearchDelegate)
                globalSearchDelegate->setSearching();
        }
        // Laid out at once, ahead of the delayed search, so the list reflects the changed text and
        // the searching state without waiting for results.
        if (globalSearchList)
            globalSearchList->recalculateLayout(true);
        addIdleWorker(new GlobalSearchDelayWorker(this));
        break;
    case kClearFilterButton:
        if (searchField)
            searchField->setText("");
        if (clearSearchButton)
            clearSearchButton->setVisible(false);
        // Clearing through the button empties the field and the model's text separately; leaving
        // either out would let the two disagree.
        model->filterText.clear();
        addIdleWorker(new SearchDelayWorker(this));
        if (searchField)
            searchField->invalid();
        break;
    case kClearGlobalSearchButton:
        if (globalSearchField)
            globalSearchField->setText("");
        if (clearGlobalSearchButton)
            clearGlobalSearchButton->setVisible(false);
        model->globalFilterText.clear();
        // The cleared text takes the same delayed path as typed text, so an empty filter is
        // applied like any other.
        addIdleWorker(new GlobalSearchDelayWorker(this));
        if (globalSearchField)
            globalSearchField->invalid();
        break;
    default:
        break;
    }
}

// Maps a button's tag to its command. valueChanged calls it only for a non-zero value, so each
// command runs on the press alone; an unlisted tag is ignored.
void PresetManager::runCommand(int32_t tag) {
    switch (tag) {
    case kCreateFolderButton:
        createFolder();
        break;
    case kRenameFolderButton:
        renameFolder();
        break;
    case kCopyFolderButton:
        copyFolder();
        break;
    case kPasteFolderButton:
        pasteBankOrFolder();
        break;
    case kDeleteFolderButton:
        deleteFolder();
        break;
    case kRescanButton:
        startRescan();
        break;
    case kSaveButton:
        saveModifiedPreset(true);
        break;
    case kCreatePresetButton:
        createPreset();
        break;
    case kRenamePresetButton:
        renamePreset();
        break;
    case kCopyPresetsButton:
        copySelectedPresets();
        break;
    case kPastePresetsButton:
        pastePresets();
        break;
    case kEditInfoButton:
        editPresetInfo();
        break;
    case kDeletePresetsButton:
        deletePresets();
        break;
    case kClearHistoryButton:
        clearHistory();
        break;
    default:
        break;
    }
}

// Scrolls to the loaded preset if its row is in the current list; otherwise it goes to the folder
// tab and asks for the preset to be highlighted. It also arms a countdown and turns on idle
// processing. The mutex covers only the shared flags and is released in between, so it is not held
// while the list scrolls or events are handled.
void PresetManager::locateLoadedPreset() {
    {
        MutexLock guard(mutex);
        locatePending = true;
        locateCountdown = kLocateTicks;
    }
    const auto loaded = std::find_if(presetRows.begin(), presetRows.end(), [](const TableItem& r) { return r.loaded; });
    if (loaded != presetRows.end()) {
        const int32_t perColumn = presetListDelegate->rowsPerColumn(presetList);
        // The check on the rows per column also protects the division below from a zero.
        if (presetList && presetList->getHorizontalScrollbar() && perColumn > 0) {
            presetList->resetScrollOffset();
            // Integer division turns the row's position into its column: row 25 with 10 rows per
            // column lies in column 2. The offset was reset just before, so scrolling starts from
            // the beginning of the list.
            presetListDelegate->scrollToColumn(static_cast<int32_t>(loaded - presetRows.begin()) / perColumn, 0,
                                               presetList->getNumColumns(), presetList);
        }
        if (presetList)
            presetList->invalid();
    } else {
        selectLeftTab(kFolderTab, true, true);
        HighlightLoadedPresetEvent locate(true);
        postEvent(&locate);
    }
    MutexLock guard(mutex);
    setWantsIdle(true);
}

} // namespace orvik

// The browser panel's operations that its lists, workers and controls reach it by: the
// left tabs, the command buttons' enabling, the information pane, the focus.

#include "browser/CDataBrowserDelegateHolder.h"
#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "browser/CGlobalSearchBrowserDelegate.h"
#include "browser/CHistoryBrowserDelegate.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/CBitmapView.h"
#include "editor/CKickButtonExt.h"
#include "editor/PresetIcon.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/lists/CSplitView.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/text/CTextLabel.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace orvik {

namespace {

// Doubles as the number of bits in the folder mask and the number of consecutive tags from
// kCreateFolderButton: bit i belongs to tag kCreateFolderButton + i, so the tags must stay
// contiguous and in bit order.
constexpr int32_t kFolderCommandCount = 7;
// Spreads the tabs over the switch's 0 to 1 range: tab 2 gives about 0.667 and tab 3 gives 1.
constexpr float kTabStep = 0.33333334f;
constexpr float kDisabledAlpha = 0.5f;
// The author and vendor line holds about this many characters; longer pairs are cut.
constexpr std::size_t kAuthorVendorLength = 35;
constexpr std::size_t kCutLength = 14;
constexpr int32_t kEditButtonTags[] = {19, 20, 21, 22, 23, 18, 24};

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so an "é" stored in two bytes
// adds one, not two.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The first count characters followed by "..", whole UTF-8 sequences kept.
std::string cut(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    // The test meets the lead byte of the character after the last one kept. With count 3, "abcd"
    // stops at 'd' and gives "abc..", while "abc" never reaches the test and comes back whole,
    // without dots.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count)
            return text.substr(0, i) + "..";
    return text;
}

// The separator appears only between two non-empty parts, so a missing author or vendor leaves no
// stray slash, and tagsLine can start from an empty line.
std::string joined(const std::string& a, const std::string& b) {
    return a + (!a.empty() && !b.empty() ? " / " : "") + b;
}

// The vendor is cut first and the author only if the pair is still too long. With 20 characters
// each, 40 exceeds 35, the vendor shrinks to 16 with its dots, 36 still exceeds 35, and the author
// shrinks to 16 too. With 10 and 30, cutting the vendor is enough. The separator is not part of
// the count.
std::string authorVendorLine(std::string author, std::string vendor) {
    if (characters(author) + characters(vendor) > kAuthorVendorLength)
        vendor = cut(vendor, kCutLength);
    if (characters(author) + characters(vendor) > kAuthorVendorLength)
        author = cut(author, kCutLength);
    return joined(author, vendor);
}

std::string tagsLine(const std::vector<std::string>& tags) {
    std::set<std::string> seen;
    std::string line;
    for (const std::string& tag : tags) {
        if (tag.empty())
            continue;
        // Duplicates are found on a lowercased copy, but the first spelling is the one shown:
        // "Bass", "bass", "Lead" becomes "Bass / Lead". Going through unsigned char matters,
        // because tolower is undefined for negative values.
        std::string lower = tag;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!seen.insert(lower).second)
            continue;
        line = joined(line, tag);
    }
    return line;
}

} // namespace

// Row in the upper 32 bits, column in the lower. The casts through uint32_t stop a negative column
// from spreading its sign bits over the row: row 2, column -1 packs to 0x00000002FFFFFFFF and
// unpackCell returns both unchanged.
uint64_t PresetManager::packCell(int32_t row, int32_t column) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(column);
}

void PresetManager::unpackCell(uint64_t context, int32_t& row, int32_t& column) {
    row = static_cast<int32_t>(static_cast<uint32_t>(context >> 32));
    column = static_cast<int32_t>(static_cast<uint32_t>(context & 0xFFFFFFFFu));
}

// The three outputs describe the loaded preset and its cell, in the form loadBrowsedEntry accepts
// later. Without a model or list delegate they are left untouched, so the caller must initialise
// them.
void PresetManager::currentBrowseState(uint64_t& browseContext, int32_t& listIndex, TableItem& entry) {
    if (!model || !presetListDelegate)
        return;
    const CRightDataBrowserDelegate::Cell cell = presetListDelegate->loadedCell();
    browseContext = packCell(cell.row, cell.column);
    listIndex = model->loadedIndex;
    entry = model->loadedPreset;
}

bool PresetManager::loadBrowsedEntry(const TableItem& entry, int32_t listIndex, uint64_t browseContext) {
    if (!presetListDelegate)
        return false;
    CRightDataBrowserDelegate::Cell cell;
    unpackCell(browseContext, cell.row, cell.column);
    return presetListDelegate->loadItem(entry, listIndex, cell, false, false);
}

// Callers in these files pass the address of a local event, which exists only until their own call
// ends. Without a bus the event is dropped silently.
void PresetManager::postEvent(IEvent* event) {
    if (IEventBus* bus = getEventBus())
        bus->post(event);
}

void PresetManager::scheduleChunkReload() { addIdleWorker(new AsyncReloadChunk(this)); }

// Returns the model's own record, not a copy, so writing through it changes the current selection.
// The model must exist; unlike its neighbours this accessor does not test for it.
FolderItem& PresetManager::getSelectedFolder() { return model->selectedFolder; }

bool PresetManager::isBrowseListActive() { return model && !model->fromHistory; }

vstgui::COptionMenu* PresetManager::getFolderMenu() { return getOptionMenu(kFolderMenu); }

int32_t PresetManager::getSelectedPresetCount() { return selectedPresetCount; }

// Null both when no button has the tag and when the control is of another class, so each caller
// tests the result.
CKickButtonExt* PresetManager::editButton(int32_t tag) const {
    return dynamic_cast<CKickButtonExt*>(getKickButton(tag));
}

void PresetManager::selectLeftTab(int32_t tab, bool refresh, bool announce) {
    if (tab < kFolderTab || tab > kFavouriteFoldersTab || !model)
        return;
    MetadataStorage* storage = getMetadataStorage();
    // Switch and folder buttons are touched only on a refresh with a storage that opens; otherwise
    // they keep their look while the lists below still change.
    if (refresh && storage && storage->probeOpen().isOk()) {
        if (vstgui::CHorizontalSwitch* tabs = getHorizontalSwitch(kTabSwitch)) {
            tabs->setValue(tab * kTabStep);
            tabs->invalid();
        }
        // Leaving the folder tab greys the buttons directly, without touching folderButtonMask.
        // The stored mask therefore survives and can be applied again on return; that call passes
        // always, since the mask equals the stored one and would otherwise be skipped as
        // unchanged.
        if (tab != kFolderTab) {
            for (int32_t i = 0; i < kFolderCommandCount; ++i)
                if (CKickButtonExt* button = editButton(kCreateFolderButton + i)) {
                    button->setMouseEnabled(false);
                    button->setAlphaValue(kDisabledAlpha);
                    button->setDirty();
                }
        } else {
            setFolderButtonMask(folderButtonMask, true, true);
        }
    }
    delegateHolder->select(tab);
    showMetadataControls(tab);
    leftBrowser->recalculateLayout(true);
    vstgui::COnOffButton* generation = getOnOffButton(kGenerationButton);
    // Stays false on every tab but the folder tab, so the generation button is disabled there
    // whatever folder is selected.
    bool generationAllowed = false;
    switch (tab) {
    case kAuthorsTab:
    case kTagsTab:
        reloadMetadataTab(tab);
        break;
    case kFavouriteFoldersTab:
        // Shown the first time, both libraries open.
        favoriteFoldersDelegate->rebuildTree(leftBrowser, favoriteFoldersDelegate->getRows().empty(), true, true);
        break;
    default:
        folderDelegate->rebuildTree(leftBrowser, false, announce, true);
        // Generated presets are written into a user folder only.
        generationAllowed = model->selectedFolder.id != -1 && !model->selectedFolder.isFactory &&
                            !model->selectedFolder.isBank;
        break;
    }
    if (generation) {
        generation->setMouseEnabled(generationAllowed);
        generation->invalid();
    }
    if (vstgui::CFrame* target = getFrame(); target && isAttached())
        target->setFocusView(leftBrowser);
    // The model records the tab at the end, after the lists are rebuilt and focus is set; a
    // rejected tab number returns earlier and leaves the old value.
    model->currentTab = tab;
}

void PresetManager::reloadMetadataTab(int32_t tab) {
    if (!model || (tab != kAuthorsTab && tab != kTagsTab))
        return;
    if (DataBrowserDelegateBase* list = delegateHolder->delegateAt(tab))
        list->rebuild(leftBrowser);
    // The selections have no entry for the folder tab, hence the offset: tab 1 uses entry 0, tab 2
    // entry 1.
    const MetadataSelection& selection = model->metadataSelections[static_cast<std::size_t>(tab - 1)];
    // The event carries pointers to the stored folder and value, not copies, so the model's
    // selection must stay in place while it is posted. It goes out after the rebuild, when the
    // left list already has its new rows.
    LeftRowSelectedEvent show(-1, tab, &selection.folder, &selection.value, true);
    postEvent(&show);
}

void PresetManager::focusPresetList() {
    vstgui::CFrame* target = getFrame();
    if (!target || !isAttached() || !presetList)
        return;
    // Set before the frame is asked, because VSTGUI hands focus over only to a view that says it
    // wants it.
    presetList->setWantsFocus(true);
    target->setFocusView(presetList);
    target->invalid();
}

// With force, clear bits disable their buttons; without it, set bits enable theirs and the rest
// keep their state. For mask 5, the buttons at offsets 0 and 2 go on, and the other five go off
// only under force. An unchanged mask is skipped unless always is set. Outside the folder tab
// nothing happens and the mask is not stored.
void PresetManager::setFolderButtonMask(int32_t mask, bool force, bool always) {
    if ((mask == folderButtonMask && !always) || currentLeftTab() != kFolderTab)
        return;
    folderButtonMask = mask;
    for (int32_t i = 0; i < kFolderCommandCount; ++i) {
        const bool on = (mask & (1 << i)) != 0;
        if (!on && !force)
            continue;
        const int32_t tag = kCreateFolderButton + i;
        if (CKickButtonExt* button = editButton(tag)) {
            button->setMouseEnabled(on);
            button->setAlphaValue(on ? 1.0f : kDisabledAlpha);
            button->setDirty();
        }
        // The export menu is a separate control, so it has to follow its button's state here.
        if (tag == kExportButton)
            if (vstgui::COptionMenu* exportMenu = getOptionMenu(kExportMenu))
                exportMenu->setMouseEnabled(on);
    }
}

void PresetManager::setEditButtonEnabled(int32_t tag, bool enabled) {
    if (tag < 0 || tag >= static_cast<int32_t>(editButtonEnabled.size()))
        return;
    // The requested state is stored even if the current tab forbids the button. That lets
    // refreshEditButton work out the usable state again after a tab change without knowing why the
    // button was enabled.
    editButtonEnabled[static_cast<std::size_t>(tag)] = enabled;
    // Outside the folder tab only saving and copying apply.
    const bool usable =
        enabled && (currentLeftTab() == kFolderTab || tag == kSaveButton || tag == kCopyPresetsButton);
    if (CKickButtonExt* button = editButton(tag)) {
        button->setMouseEnabled(usable);
        button->invalid();
    }
}

void PresetManager::refreshEditButton(int32_t tag) {
    if (tag >= 0 && tag < static_cast<int32_t>(editButtonEnabled.size()))
        setEditButtonEnabled(tag, editButtonEnabled[static_cast<std::size_t>(tag)]);
}

void PresetManager::setEditButtonsEnabled(bool enabled) {
    for (int32_t tag : kEditButtonTags)
        setEditButtonEnabled(tag, enabled);
}

void PresetManager::updateEditButtons() {
    if (!model)
        return;
    setEditButtonEnabled(kSaveButton, model->presetModified);
    // Creating a preset needs a selected user folder that is not a bank. On other tabs the stored
    // state is left alone, whereas the save button follows presetModified on every tab.
    if (currentLeftTab() == kFolderTab)
        setEditButtonEnabled(kCreatePresetButton, model->selectedFolder.id != -1 && !model->selectedFolder.isBank &&
                                                         !model->selectedFolder.isFactory);
}

// A null preset empties the pane: blank texts, a disabled favourite button and the default icon.
void PresetManager::showPresetInfo(const Preset* preset) {
    if (favoriteButton) {
        favoriteButton->setMouseEnabled(preset != nullptr);
        favoriteButton->invalid();
    }
    if (nameButton) {
        nameButton->setTitle(preset ? preset->name() : std::string());
        nameButton->invalid();
    }
    auto show = [](vstgui::CTextLabel* label, const std::string& text) {
        if (label) {
            label->setText(text);
            label->invalid();
        }
    };
    show(authorVendorLabel, preset ? authorVendorLine(preset->getAuthor(), preset->getVendor()) : std::string());
    show(bankLabel, preset ? preset->getBank() : std::string());
    show(notesLabel, preset ? preset->getNotes() : std::string());
    show(tagsLabel, preset ? tagsLine(preset->getTags()) : std::string());
    vstgui::SharedPointer<vstgui::CBitmap> icon;
    if (preset && !preset->getIcon().empty())
        icon = PresetIcon::decode(preset->getIcon());
    // The default icon also covers icon data that decode turns into no bitmap. The member keeps a
    // reference to the bitmap whose raw pointer goes to the view.
    iconBitmap = icon ? icon : defaultIcon;
    if (iconView) {
        iconView->setBackground(iconBitmap.get());
        iconView->invalid();
    }
}

void PresetManager::showHistoryPane(bool show, bool setToggle) {
    if (!model || !historyList || !splitView || !presetList)
        return;
    if (setToggle && historyToggle) {
        historyToggle->setValue(show ? 1.0f : 0.0f);
        historyToggle->invalid();
    }
    // Having a parent view is the test for being on screen, so a repeated call with the same value
    // does not resize the preset list twice.
    const bool shown = historyList->getParentView() != nullptr;
    if (show != shown) {
        // What the pane takes from the preset list and gives back: 200 wide at zoom 1.5 moves the
        // list's right edge by 203.
        const vstgui::CCoord room = historyList->getViewSize().getWidth() + 2 * zoom;
        vstgui::CRect list = presetList->getViewSize();
        if (show) {
            // The split view releases one reference when removeView is called with true. Taking
            // one before each addView balances that; without it the pane could be destroyed while
            // historyList still points to it.
            historyList->remember();
            splitView->addView(historyList.get());
            list.right -= room;
        } else {
            splitView->removeView(historyList.get(), true);
            list.right += room;
        }
        presetList->setViewSize(list);
        // VSTGUI keeps the clickable area apart from the view size, so both must change or clicks
        // would follow the old width.
        presetList->setMouseableArea(list);
        splitView->layoutViews();
    }
    if (globalSearchToggle) {
        globalSearchToggle->setVisible(!show);
        globalSearchToggle->invalid();
    }
    if (clearHistoryButton) {
        clearHistoryButton->setVisible(show);
        clearHistoryButton->invalid();
    }
    model->showHistory = show;
    // Runs on every show, even if the pane was already visible, so it doubles as a refresh.
    if (show && historyDelegate)
        historyDelegate->reloadHistory(historyList.get());
    historyList->recalculateLayout(true);
    splitView->invalid();
}

// Showing an open pane again leaves the layout alone but takes over the filter text and queues
// another search; hiding a closed one only updates the toggles.
void PresetManager::showGlobalSearchPane(bool show, bool setToggle) {
    if (!model || !globalSearchPane || !splitView || !presetList)
        return;
    if (setToggle && globalSearchToggle) {
        globalSearchToggle->setValue(show ? 1.0f : 0.0f);
        globalSearchToggle->invalid();
    }
    // The history and the search pane share the place: one toggle hides while the other shows.
    if (historyToggle) {
        historyToggle->setVisible(!show);
        historyToggle->invalid();
    }
    const bool shown = globalSearchPane->getParentView() != nullptr;
    const vstgui::CCoord room = globalSearchPane->getViewSize().getWidth() + 2 * zoom;
    vstgui::CRect list = presetList->getViewSize();
    if (show) {
        // The filter's text starts the search.
        if (searchField && globalSearchField && !searchField->getText().empty()) {
            globalSearchField->setText(searchField->getText());
            if (clearGlobalSearchButton)
                clearGlobalSearchButton->setVisible(true);
            if (globalSearchDelegate)
                globalSearchDelegate->setSearching();
        }
        // Stored before the worker is queued below, so the text is already in the model when the
        // worker runs.
        model->globalFilterText = globalSearchField ? globalSearchField->getText() : std::string();
        if (!shown) {
            // Same reference balance as in the history pane: the removal further down gives this
            // one back.
            globalSearchPane->remember();
            splitView->addView(globalSearchPane.get());
            list.right -= room;
        }
        if (globalSearchList)
            globalSearchList->recalculateLayout(true);
        globalSearchPane->invalid();
        addIdleWorker(new GlobalSearchDelayWorker(this));
    } else if (shown) {
        splitView->removeView(globalSearchPane.get(), true);
        list.right += room;
    }
    if (show != shown) {
        presetList->setViewSize(list);
        presetList->setMouseableArea(list);
        splitView->layoutViews();
    }
    splitView->invalid();
}

} // namespace orvik

// The preset browser's construction, with the layout of every view, and its teardown.

#include "browser/PresetManager.h"

#include "browser/CDataBrowserDelegateHolder.h"
#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/CMetaDataBrowserDelegate.h"
#include "browser/CGlobalSearchBrowserDelegate.h"
#include "browser/CHistoryBrowserDelegate.h"
#include "browser/FolderActions.h"
#include "browser/IdleWorkerBase.h"
#include "browser/PresetActions.h"
#include "browser/PresetManagerLayout.h"
#include "browser/RescanWorkspaceThread.h"
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "editor/CBitmapView.h"
#include "editor/CKickButtonExt.h"
#include "editor/CSubImageView.h"
#include "editor/MIDIKeyboard.h"
#include "editor/OnlinePresetStoreLink.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"
#include "platform/gui/dialogs/CTextButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/lists/CSplitView.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/gui/text/CTextEdit.h"
#include "platform/gui/text/CTextLabel.h"
#include "presets/Chunk.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

namespace L = browserlayout;

namespace {

constexpr int32_t kTabSwitchId = 901;
constexpr int32_t kTabs = 4;
constexpr int32_t kListBackgroundId = 909;
constexpr int32_t kButtonSheetId = 905;
constexpr int32_t kDefaultIconId = 910;
constexpr int32_t kMenuButtonId = 911;
constexpr int32_t kKeyboardId = 912;
constexpr int32_t kLevelKnobId = 913;
constexpr int32_t kLevelKnobFrames = 63;
constexpr vstgui::CCoord kScrollbarWidth = 9;
// Scroll-view styles of the lists: both bars hiding themselves and no frame (left list);
// row lines, no frame, bars hiding themselves, sideways for the column grid (presets);
// the same without lines (history, search).
constexpr int32_t kLeftListStyle = 47;
constexpr int32_t kPresetListStyle = 301 | vstgui::CScrollView::kHorizontalScrollbar;
constexpr int32_t kSideListStyle = 46;
constexpr int32_t kMenuStyle = 8;
constexpr int32_t kMenuFlagStyle = 2048;
constexpr int32_t kSubmenuToggleStyle = 4096;
constexpr std::size_t kMaxMenuText = 128;

const vstgui::CColor kLabelText{198, 212, 224, 255};
const vstgui::CColor kSearchBack{9, 15, 23, 255};
const vstgui::CColor kGlobalSearchBack{20, 24, 32, 255};
const vstgui::CColor kIconBack{49, 56, 66, 255};
const vstgui::CColor kNameBack{27, 33, 43, 255};
const vstgui::CColor kNameBackHighlighted{64, 74, 85, 255};

// The items stand in the order of exportSelection's format numbers, 0 to 3. The closing blank
// matters in all these texts: addMenuFromText adds an item only when it meets the blank after it,
// so the last one would be lost without it.
constexpr char kExportMenuText[] = "Orvik_workspace_folder_archive_(*.owzip) Quennel_Patches_Archive_(*.voredav.zip) "
                                   "Orvik_Legacy_Presets_Archive_(*.opf.zip) Orvik_Legacy_Bank_(*.obf) ";
constexpr char kDefaultPresetMenuText[] = "Mark_as_default_preset ";
constexpr char kFolderMenuText[] = "Open_Folder_in_File_Explorer ";

} // namespace

// Everything is built inside the constructor, so the virtual methods that build() calls run in
// this class's own version, even when the object is of a derived class.
PresetManager::PresetManager(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                             vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background), guiThread(std::this_thread::get_id()) {
    // Laid over the synthesizer panels, the browser takes every click on it and hides
    // them completely (its picture is opaque), so they are not drawn under it.
    setTransparency(false);
    setOpaque(true);
    folderClipboard.id = -1;
    build();
}

// Layout boxes are kept in unzoomed units and all four edges are scaled: at zoom 1.5 an edge at 10
// lands on 15 and one at 30 on 45.
vstgui::CRect PresetManager::zoomed(const browserlayout::Box& box) const {
    return vstgui::CRect(box.left * zoom, box.top * zoom, box.right * zoom, box.bottom * zoom);
}

vstgui::COnOffButton* PresetManager::addToggle(const browserlayout::SheetToggle& toggle) {
    vstgui::CPoint offset(toggle.stripOffset, toggle.raised ? -1 : 0);
    return addOnOffButton(kButtonSheetId, toggle.at.x, toggle.at.y, toggle.tag, -1, offset,
                          static_cast<int32_t>(toggle.width), static_cast<int32_t>(toggle.stripHeight));
}

CKickButtonExt* PresetManager::addSheetButton(const browserlayout::SheetButton& button, bool raised,
                                              vstgui::CViewContainer* parent) {
    vstgui::CPoint offset(button.stripOffset, raised ? -1 : 0);
    return addKickButtonExt(kButtonSheetId, button.at.x, button.at.y, button.tag, -1, offset,
                            static_cast<int32_t>(button.width), parent);
}

// The order counts. The font and the actions come first, the panes next, and the lists last
// because buildLists puts the preset list into the split view that buildTopBar makes. Only then is
// the model's kept state applied and the bus subscribed.
void PresetManager::build() {
    model = getPresetManagerModel();
    Chunk* chunk = getChunk();
    font = vstgui::makeOwned<vstgui::CFontDesc>(
        "Arial", DataBrowserDelegateBase::fontSizeForScale(chunk ? chunk->getGuiScale() : 1));
    // The model outlives the panel, while the new search fields are given no text. Clearing both
    // filters keeps an old search from narrowing the lists behind an empty field.
    if (model) {
        model->globalFilterText.clear();
        model->filterText.clear();
    }
    buildActions();
    editButtonEnabled.fill(false);

    buildLeftPane();
    buildInfoPane();
    buildTopBar();
    buildLists();

    setEditButtonsEnabled(false);
    addKnob(kLevelKnobId, kLevelKnobFrames, L::kLevelKnob.x, L::kLevelKnob.y, kLevelKnob, kLevelParameter);
    if (vstgui::CAnimKnob* level = getKnob(kLevelKnob))
        level->setValue(getParameter(kLevelParameter));
    // The panel starts hidden; showing it is left to the visibility event subscribed below.
    setVisible(false);

    // A window opened again shows the folder and the tab the model kept.
    if (model && model->selectedFolder.id != -1) {
        // Both folder trees get the same key, since either of them may be the tab that is shown.
        // The keys are handed over before the trees are rebuilt further down.
        const std::string key = CFolderDataBrowserDelegate::keyOf(model->selectedFolder);
        folderDelegate->revealKey(key);
        favoriteFoldersDelegate->revealKey(key);
    }
    // The folder tab is already selected by buildLeftPane, so only tabs 1 to 3 need work, and a
    // number outside the range leaves the folder tab. The switch holds a value from 0 to 1: tab 2
    // becomes 2/3, which currentLeftTab turns back into 2.
    if (model && model->currentTab > kFolderTab && model->currentTab <= kFavouriteFoldersTab) {
        if (vstgui::CHorizontalSwitch* tabs = getHorizontalSwitch(kTabSwitch))
            tabs->setValue(static_cast<float>(model->currentTab) / (kTabs - 1));
        // The switch and the holder each keep a selection of their own, so both are set here to
        // keep the tab and its list in step.
        delegateHolder->select(model->currentTab);
    }
    revealMetadataSelections();
    showMetadataControls(currentLeftTab());
    folderDelegate->rebuildTree(leftBrowser, true, true, true);
    if (currentLeftTab() == kFavouriteFoldersTab)
        favoriteFoldersDelegate->rebuildTree(leftBrowser, true, true, true);
    // Subscribing waits until the views, delegates and actions exist, so no event meets a
    // half-built panel. The bus pointer is kept so that beforeDelete unsubscribes from this same
    // bus; it stays null when there is none.
    if ((subscribedBus = getEventBus()))
        for (int id : {SetPresetManagerVisibilityEvent::kId, PresetListSelectionChangeEvent::kId,
                       ModalDialogClosedEvent::kId, SwitchPresetEvent::kId, EndEditPresetInfoEvent::kId,
                       OnPresetParameterChangedEvent::kId, OnPresetLoadedEvent::kId, OnFrameActivateEvent::kId,
                       ConfigChangedEvent::kId, CheckForUpdateEvent::kId, StartAIRequestEvent::kId,
                       StartFolderPendingAnimationEvent::kId, UpdateFolderPendingAnimationEvent::kId,
                       MessageDialogCloseResultEvent::kId, AIDialogSubmitResultEvent::kId,
                       ReloadChunkEvent::kId})
            subscribedBus->subscribe(id, this);
    if (model && model->showHistory)
        showHistoryPane(true, true);
    // Posted after the subscription, so the panel is itself among the receivers.
    UpdateFolderPendingAnimationEvent pending("");
    postEvent(&pending);
}

void PresetManager::buildLeftPane() {
    addSwitch(kTabSwitchId, kTabs, L::kTabSwitch.x, L::kTabSwitch.y, true, kTabSwitch, -1);
    if (vstgui::CHorizontalSwitch* tabs = getHorizontalSwitch(kTabSwitch))
        tabs->setValue(0.0f);
    vstgui::COptionMenu* exportMenu = addMenuFromText(zoomed(L::kExportMenu), kExportMenuText, kExportMenu, false);
    // Opened by the export button, never by a click of its own.
    exportMenu->setMouseEnabled(false);
    // The empty rectangle gives this menu no place of its own in the panel; it opens at the point
    // handed to openFolderMenu.
    addMenuFromText(vstgui::CRect(), kFolderMenuText, kFolderMenu, false);

    for (const L::SheetButton& b : L::kFolderButtons)
        addSheetButton(b, false, nullptr);
    // The mask is 0 before and after, so the last argument is needed to have it applied at all,
    // and the one before it to disable the commands whose bits are clear. The folder commands
    // therefore start disabled.
    folderButtonMask = 0;
    setFolderButtonMask(0, true, true);

    // Hidden at first because the folder tab shows the export and import buttons in this place;
    // showMetadataControls swaps them for the authors and tags tabs.
    includeFactoryButton = addToggle(L::kIncludeFactoryButton);
    includeFactoryButton->setVisible(false);

    delegateHolder = vstgui::owned(new CDataBrowserDelegateHolder(this));
    folderDelegate = new CFolderDataBrowserDelegate(this, false);
    authorsDelegate = new AuthorsBrowserDelegate(this);
    tagsDelegate = new TagsBrowserDelegate(this);
    favoriteFoldersDelegate = new CFolderDataBrowserDelegate(this, true);
    // Delegates are found by their position in the holder, so they must be added in the order of
    // LeftTab. A different order would show the wrong list under a tab. The raw pointers kept in
    // the members are valid only as long as the holder keeps its delegates.
    delegateHolder->add(folderDelegate);
    delegateHolder->add(authorsDelegate);
    delegateHolder->add(tagsDelegate);
    delegateHolder->add(favoriteFoldersDelegate);
    delegateHolder->select(kFolderTab);
    // One browser serves all four tabs: it is given the holder, not a tab's delegate, and
    // selecting in the holder changes what it lists.
    leftBrowser = addList(zoomed(L::kLeftBrowser),
                          delegateHolder.get(), kLeftListStyle, nullptr);
    addView(leftBrowser);
}

void PresetManager::buildInfoPane() {
    vstgui::CRect keys = zoomed(L::kKeyboard);
    // The keyboard's skin lines up one pixel further left at 150 %.
    if (getChunk() && getChunk()->getGuiScale() == 2)
        keys.left -= 1;
    auto* keyboard = new MIDIKeyboard(getTarget(), keys, getBitmap(kKeyboardId));
    addView(keyboard);

    nameButton = new vstgui::CTextButton(
        zoomed(L::kNameButton), this,
        kNameButton, "");
    nameButton->setFont(font.get());
    nameButton->setTextColor(kLabelText);
    nameButton->setTextColorHighlighted(kLabelText);
    nameButton->setBackColor(kNameBack);
    nameButton->setBackColorHighlighted(kNameBackHighlighted);
    nameButton->setFrameColor(kNameBackHighlighted);
    nameButton->setFrameColorHighlighted(kNameBackHighlighted);
    nameButton->setFrameWidth(1);
    nameButton->setRoundRadius(5);
    addView(nameButton);

    addOptionMenu(kMenuButtonId, kDefaultPresetMenuText, L::kDefaultPresetMenu.x, L::kDefaultPresetMenu.y,
                  kDefaultPresetMenu, 0, false);

    // Makes a transparent, left-aligned label in the panel's shared font and hands it to the view
    // tree. The returned pointer is for later text changes and carries no reference.
    auto label = [&](const L::Box& box) {
        auto* text = new vstgui::CTextLabel(zoomed(box));
        text->setFont(font.get());
        text->setFontColor(kLabelText);
        text->setTransparency(true);
        text->setHoriAlign(vstgui::kLeftText);
        addView(text);
        return text;
    };
    authorVendorLabel = label(L::kAuthorVendorLabel);
    bankLabel = label(L::kBankLabel);
    tagsLabel = label(L::kTagsLabel);
    notesLabel = label(L::kNotesLabel);
    notesLabel->setStyle(vstgui::kMultiLineStyle);
    notesLabel->setMouseEnabled(false);
    keyboard->setNotesLabel(notesLabel);

    // Each pointer holds its own reference to the skin's picture, so giving iconBitmap another
    // picture later leaves defaultIcon intact.
    defaultIcon = getBitmap(kDefaultIconId);
    iconBitmap = defaultIcon;
    iconView = new CBitmapView(zoomed(L::kIconView),
                               iconBitmap.get());
    iconView->setBackgroundColor(kIconBack);
    addView(iconView);
}

void PresetManager::buildTopBar() {
    searchField = addSearchField(L::kSearchField.x, L::kSearchField.y, kSearchField, 16, kSearchBack, nullptr);
    clearSearchButton = addSheetButton(L::kClearFilterButton, true, nullptr);
    clearSearchButton->setVisible(false);
    favoriteButton = addToggle(L::kFavouriteButton);

    storeLink = vstgui::owned(new OnlinePresetStoreLink(
        zoomed(L::kStoreLink),
        vstgui::CPoint(L::kStoreLinkSource.x * zoom, L::kStoreLinkSource.y * zoom), getBitmap(kButtonSheetId)));
    // The view tree takes over one reference with addView, and storeLink holds the one from new.
    // Without this extra reference both would release the same one at teardown.
    storeLink->remember();
    addView(storeLink.get());

    splitView = new vstgui::CSplitView(
        zoomed(L::kSplitView),
        vstgui::CSplitView::kHorizontal, 0);
    splitView->setTransparency(true);
    addView(splitView);

    historyToggle = addToggle(L::kHistoryButton);
    addToggle(L::kSettingsButton);
    addToggle(L::kGenerationButton);
    // Of these buttons only clear-history is taken from the raised strip, and it starts hidden.
    // The loop also keeps pointers to the two buttons that need one later.
    for (const L::SheetButton& b : L::kEditButtons) {
        CKickButtonExt* button = addSheetButton(b, b.tag == kClearHistoryButton, nullptr);
        if (b.tag == kClearHistoryButton) {
            clearHistoryButton = button;
            button->setVisible(false);
        }
        if (b.tag == kEditInfoButton)
            editInfoButton = button;
    }
}

// Needs the split view from buildTopBar. Only the preset list goes into it here; the history list
// and the search pane are built but stay outside until they are shown.
void PresetManager::buildLists() {
    presetListDelegate = vstgui::owned(new CRightDataBrowserDelegate(this));
    presetList = addList(zoomed(L::kPresetList),
                         presetListDelegate.get(), kPresetListStyle, nullptr);
    splitView->addView(presetList);

    historyDelegate = vstgui::owned(new CHistoryBrowserDelegate(this));
    // Not in a view tree yet, so this pointer holds the list's only reference. The search pane
    // below is held in the same way, while its field, button and list belong to the pane.
    historyList = vstgui::owned(addList(
        zoomed(L::kHistoryList),
        historyDelegate.get(), kSideListStyle, getBitmap(kListBackgroundId)));
    // addList makes a list transparent when it gets no picture, so this keeps the history list
    // opaque even if the bitmap is missing.
    historyList->setTransparency(false);

    globalSearchToggle = addToggle(L::kGlobalSearchButton);
    globalSearchDelegate = vstgui::owned(new CGlobalSearchBrowserDelegate(this));
    globalSearchPane = vstgui::owned(new vstgui::CViewContainer(zoomed(L::kGlobalSearchPane)));
    globalSearchPane->setBackground(getBitmap(kListBackgroundId));
    globalSearchPane->addView(new CSubImageView(
        zoomed(L::kGlobalSearchHeader),
        getBitmap(kButtonSheetId), vstgui::CPoint(L::kGlobalSearchHeaderSource.x * zoom, L::kGlobalSearchHeaderSource.y * zoom)));
    globalSearchField = addSearchField(L::kGlobalSearchField.x, L::kGlobalSearchField.y, kGlobalSearchField, 20,
                                       kGlobalSearchBack, globalSearchPane.get());
    clearGlobalSearchButton = addSheetButton(L::kClearGlobalSearchButton, true, globalSearchPane.get());
    clearGlobalSearchButton->setVisible(false);
    globalSearchList = addList(zoomed(L::kGlobalSearchList),
                               globalSearchDelegate.get(), kSideListStyle, nullptr);
    globalSearchPane->addView(globalSearchList);
}

// Reads the text one character at a time in three states: main menu, submenu title and submenu
// items. "#" or "@" at the start of a main item opens a submenu, whose title runs to the next
// blank; "@" at the start of a submenu item closes it. For example "A @B_C x y @D " gives A, a
// submenu "B C" holding x and y, then D. A null text gives an empty menu.
vstgui::COptionMenu* PresetManager::addMenuFromText(const vstgui::CRect& rect, const char* description, int32_t tag,
                                                    bool styleFlag, vstgui::CViewContainer* parent) {
    const int32_t style = kMenuStyle + (styleFlag ? kMenuFlagStyle : 0);
    auto* menu = new vstgui::COptionMenu(rect, this, tag, nullptr, nullptr, style);
    menu->setTransparency(true);
    vstgui::COptionMenu* submenu = nullptr;
    std::string text;
    bool inTitle = false;
    bool toggleSubmenu = false;
    std::string submenuTitle;
    auto append = [&](char c) {
        // The descriptions are the program's own: a longer text is cut, never overrun.
        if (text.size() < kMaxMenuText)
            text.push_back(c == '_' ? ' ' : c);
    };
    for (const char* p = description; p && *p; ++p) {
        const char c = *p;
        // Tabs are dropped in every state, so they neither end an item nor appear in one.
        if (c == '\t')
            continue;
        if (inTitle) {
            if (c == ' ') {
                submenuTitle = text;
                text.clear();
                inTitle = false;
                // The title is complete, so the submenu can be made; it joins the main menu only
                // when it is closed, by "@" or by the end of the text.
                submenu = new vstgui::COptionMenu(rect, this, tag, nullptr, nullptr,
                                                  style + (toggleSubmenu ? kSubmenuToggleStyle : 0));
            } else {
                append(c);
            }
        } else if (submenu) {
            if (c == ' ') {
                submenu->addEntry(text);
                text.clear();
            } else if (c == '@' && text.empty()) {
                menu->addEntry(submenu, submenuTitle);
                // Gives up the reference from new, leaving the submenu to the menu. Setting the
                // pointer to null is what returns the parser to the main menu, so a "D" directly
                // after the "@" starts a main item.
                submenu->forget();
                submenu = nullptr;
            } else {
                append(c);
            }
        } else if (c == ' ') {
            menu->addEntry(text);
            text.clear();
        } else if ((c == '#' || c == '@') && text.empty()) {
            // Inside an item both characters are ordinary text; only the first position gives them
            // a meaning. "#" also adds the toggle style to the submenu.
            inTitle = true;
            toggleSubmenu = c == '#';
        } else {
            append(c);
        }
    }
    // A submenu still open at the end of the text is closed here, so the closing "@" may be left
    // out. An item without its closing blank is not added.
    if (submenu) {
        menu->addEntry(submenu, submenuTitle);
        submenu->forget();
    }
    (parent ? parent : this)->addView(menu);
    optionMenus[tag] = menu;
    return menu;
}

vstgui::CTextEdit* PresetManager::addSearchField(double x, double y, int32_t tag, int32_t maxChars,
                                                 const vstgui::CColor& background, vstgui::CViewContainer* parent) {
    vstgui::CTextEdit* field = addTextEdit(x, y, L::kSearchFieldWidth, L::kSearchFieldHeight, tag, false);
    // Reports each change while the user types, not only the end of editing, so a search can
    // follow the text.
    field->setImmediateTextChange(true);
    field->setMaxChars(maxChars);
    field->setFont(font.get());
    field->setFontColor(vstgui::kWhiteCColor);
    field->setBackColor(background);
    field->setFrameColor(background);
    field->setStyle(vstgui::kNoFrame);
    field->setTextInset(vstgui::CPoint(5, 0));
    (parent ? parent : this)->addView(field);
    return field;
}

vstgui::CDataBrowser* PresetManager::addList(const vstgui::CRect& rect, DataBrowserDelegateBase* delegate,
                                             int32_t style, vstgui::CBitmap* background) {
    // The scroll bar grows with the panel: 9 units become 13.5 at zoom 1.5.
    auto* list = new vstgui::CDataBrowser(rect, delegate, style, kScrollbarWidth * zoom, background);
    // Lists without a picture of their own show the panel's panes through.
    list->setTransparency(background == nullptr);
    return list;
}

// Takes the panel apart from the outside in: idle ticks stop, the bus lets go, the actions and the
// rescan end, queued workers are dropped, and only then do the delegates go that all of these
// could still reach. The lock is optional and is given back before the base class's own teardown.
void PresetManager::beforeDelete() {
    setWantsIdle(false);
    Mutex* lock = getLock();
    if (lock)
        lock->lock();
    // Done before anything is released, so no event is delivered to a panel whose delegates are
    // gone.
    if (subscribedBus) {
        subscribedBus->unsubscribeAll(this);
        subscribedBus = nullptr;
    }
    // A rescan still running is stopped and waited for first (the panel's mutex is not
    // held: its end queues a worker), so the worker it queued is dropped below.
    releaseActions();
    dropIdleWorkers();
    font.reset();
    // The lists and panes out of the view tree go with these references; those in it
    // go with the views below.
    historyList.reset();
    historyDelegate.reset();
    globalSearchPane.reset();
    globalSearchDelegate.reset();
    presetListDelegate.reset();
    delegateHolder.reset();
    storeLink.reset();
    if (lock)
        lock->unlock();
    Section::beforeDelete();
}

void PresetManager::setParameterValue(int32_t index, float value) {
    if (index == kLevelParameter)
        showValue(getKnob(kLevelKnob), value);
}

int32_t PresetManager::currentLeftTab() const {
    vstgui::CHorizontalSwitch* tabs = getHorizontalSwitch(kTabSwitch);
    // The four switch values 0, 1/3, 2/3 and 1 become 0, 1.33, 2.66 and 3.99, cut to 0, 1, 2 and
    // 3. A factor of 4 would turn the last tab into 4, which does not exist. Without a switch the
    // folder tab counts as shown.
    return tabs ? static_cast<int32_t>(tabs->getValue() * 3.99f) : kFolderTab;
}

bool PresetManager::isLocatePending() {
    MutexLock guard(mutex);
    return locatePending;
}

void PresetManager::settleLoadedIndex() {
    if (!model)
        return;
    const auto count = static_cast<int32_t>(model->browseList.size());
    const int32_t at = model->loadedIndex;
    // A position that still holds the loaded preset is kept as it is. This matters when the list
    // holds the same id twice, because the search below would move to the first one.
    if (at >= 0 && at < count && model->browseList[static_cast<std::size_t>(at)].id == model->loadedPreset.id)
        return;
    // The first row with the id wins, and -1 remains when none has it. With ids 7, 9, 4, a loaded
    // preset 4 and an old position of 5, the position is out of range and the search sets it to 2.
    model->loadedIndex = -1;
    for (int32_t i = 0; i < count; ++i)
        if (model->browseList[static_cast<std::size_t>(i)].id == model->loadedPreset.id) {
            model->loadedIndex = i;
            break;
        }
}

} // namespace orvik

/*
 * Turns control moves on this panel into parameter changes and tuning calls, and parameter changes
 * back into knob positions and texts. User edits arrive in valueChanged and leave through send,
 * while setParameterValue updates the picture without sending. Lamps, the undo buttons and scale
 * lists are brought up to date in onIdle from flags that other methods set, so a change can be
 * recorded first and drawn later. The scale lists are also rebuilt just before the menu opens, and
 * the maps filled then turn a chosen item number into a file path. beforeDelete must detach the
 * menu before the base class cleans up.
 */
#include "panels/McrGUI.h"

#include "core/MicrotuningState.h"
#include "core/ScalaDataHolder.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "editor/CKickButtonExt.h"
#include "editor/CSymbolDisplay.h"
#include "panels/McrGUILayout.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/dialogs/ToolkitFileOpsUi.h"
#include "platform/gui/menus/COptionMenu.h"
#include "platform/kit/FileSystem.h"
#include "presets/FileOps.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace orvik {

namespace {

namespace L = mcr_layout;

constexpr int32_t kKnobFrames = 63;
constexpr int32_t kGlyphFrames = 94;
constexpr int32_t kMenuItemsPerColumn = 32;
constexpr int32_t kNotesPerColumn = 12;
// Note 69 is named A4 by tuningMenuString: 69 % 12 = 9 gives A, and 69 / 12 - 1 = 4.
constexpr int32_t kDefaultReferenceNote = 69;
// Counted from 0 in the list of frequencies, choice 4 is 440 Hz.
constexpr int32_t kDefaultA4Choice = 4;
constexpr int32_t kTransposeLimit = 64;
// The parameter holds transpose + 64 in steps of 1/128, so -64 is 0, 0 is 0.5 and +64 is exactly
// 1.
constexpr float kTransposeStep = 0.0078125f; // 1 / 128 per semitone

const char kScaleExtension[] = ".scl";
const char kEqualTempered[] = "Equal Tempered";
const char kNoItem[] = "No item";

// The microtuning menu: scale choice, import, removal, then the 128 reference notes
// (tabs after each octave are for the eye only) and the eight A4 frequencies.
std::string tuningMenuString() {
    static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::string text = "#Select_scale @Import_(.scl) @Remove_scale @#Reference_note ";
    // Item numbers in this list equal the note numbers, running from C-1 (0) to G9 (127);
    // chooseFromTuningMenu passes the item on as the note without converting it.
    for (int32_t note = 0; note < 128; ++note) {
        text += names[note % 12] + std::to_string(note / 12 - 1) + " ";
        if (note % 12 == 11)
            text += std::string(18, '\t');
    }
    text += "@#A4_frequency 432_Hz 434_Hz 436_Hz 438_Hz 440_Hz 442_Hz 444_Hz 446_Hz @";
    return text;
}

// A pixel at 100 % of a spot, as the factories take them.
int32_t px(double v) { return static_cast<int32_t>(v); }

} // namespace

McrGUI::McrGUI(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    const int32_t b = baseParameterIndex;
    for (int32_t i = 0; i < 4; ++i)
        addKnob(L::kMacro[i].picture, kKnobFrames, L::kMacro[i].x, L::kMacro[i].y, kMacro1 + i, b + kMacroOffset + i);
    addKnob(L::kBendWheel.picture, kKnobFrames, L::kBendWheel.x, L::kBendWheel.y, kBendWheel, b + kBendOffset);
    addKnob(L::kModWheel.picture, kKnobFrames, L::kModWheel.x, L::kModWheel.y, kModWheel, b + kModOffset);
    // The lamps take the consecutive tags 6 to 10, in the same order as the routing array, which
    // lets onIdle compute a lamp's tag from its index.
    for (int32_t i = 0; i < kRoutingCount; ++i)
        addMovieBitmap(L::kLamp[i].picture, 2, L::kLamp[i].x, L::kLamp[i].y, kFirstLamp + i);

    tuningMenu = addOptionMenu(L::kTuningMenu.picture, tuningMenuString(), L::kTuningMenu.x, L::kTuningMenu.y,
                               kTuningMenu, kMenuItemsPerColumn, false);
    // The menu gets the same mutex that rebuildScaleMenu hands to fillFileMenu, so both sides lock
    // one object while lists are replaced.
    tuningMenu->setMenuLock(&menuMutex);
    // The tags go to the submenus in the order in which they are met, so this list must keep the
    // order of the texts in tuningMenuString. Import gets no tag here: it is recognised as item 1
    // of the main menu.
    const int32_t submenuTags[4] = {kSelectScale, kRemoveScale, kReferenceNote, kA4Frequency};
    for (int32_t entry = 0, next = 0; entry < tuningMenu->getNbEntries() && next < 4; ++entry)
        if (vstgui::COptionMenu* submenu = tuningMenu->getSubMenu(entry))
            submenu->setTag(submenuTags[next++]);
    for (int32_t entry = 0; entry < tuningMenu->getNbEntries(); ++entry) {
        vstgui::COptionMenu* submenu = tuningMenu->getSubMenu(entry);
        if (submenu && submenu->getTag() == kReferenceNote) {
            submenu->setNbItemsPerColumn(kNotesPerColumn);
            markCurrent(submenu, kDefaultReferenceNote);
        } else if (submenu && submenu->getTag() == kA4Frequency) {
            markCurrent(submenu, kDefaultA4Choice);
        }
    }
    // Registers for the message sent before the popup, which notify answers. The registration has
    // to be undone while the menu still exists.
    tuningMenu->addDependent(this);

    auto display = [this](const L::Spot& spot, int32_t cells, int32_t tag, const char* text) {
        auto shown = std::make_shared<CSymbolDisplay>(this, spot.picture, kGlyphFrames, cells, px(spot.x),
                                                      px(spot.y), 1, zoom);
        shown->setText(text);
        registerSymbolDisplay(tag, std::move(shown));
    };
    display(L::kScaleName, 8, kScaleName, "");
    // The box has a single picture frame, so turning it shows no movement; the number drawn by the
    // display on top is what changes. The start value 0.5 corresponds to a transpose of 0.
    addKnob(L::kTransposeBox.picture, 1, L::kTransposeBox.x, L::kTransposeBox.y, kTransposeKnob,
            b + kTransposeOffset, 0.5f);
    display(L::kTransposeText, 3, kTransposeText, " 0 ");
    addKnob(L::kFineBox.picture, 1, L::kFineBox.x, L::kFineBox.y, kFineKnob, b + kFineOffset, 0.5f);
    display(L::kFineText, 3, kFineText, " 0 ");
    // The rocker is tied to the same parameter as the transpose knob. The two are told apart by
    // their tags in valueChanged.
    addRockerSwitch(L::kOctaveRocker.picture, L::kOctaveRocker.x, L::kOctaveRocker.y, kOctaveRocker,
                    b + kTransposeOffset);
    vstgui::CPoint noOffset;
    undoButton = addKickButtonExt(L::kUndo.picture, L::kUndo.x, L::kUndo.y, kUndo, -1, noOffset);
    // The offset is set to zero again so that the second button does not depend on what the first
    // call left in it.
    noOffset = vstgui::CPoint();
    redoButton = addKickButtonExt(L::kRedo.picture, L::kRedo.x, L::kRedo.y, kRedo, -1, noOffset);

    syncUndoRedo();
    menuRebuild = true;
    setWantsIdle(true);
}

McrGUI::~McrGUI() {
    // Normally beforeDelete has let go of the menu already.
    if (tuningMenu)
        tuningMenu->removeDependent(this);
}

// Idle calls are switched off first, then the menu is released under the lock that onIdle also
// takes. Setting the pointer to null makes the later checks in the destructor, rebuildScaleMenu
// and chooseFromTuningMenu skip the menu.
void McrGUI::beforeDelete() {
    setWantsIdle(false);
    {
        MutexLock guard(*getLock());
        if (tuningMenu)
            tuningMenu->removeDependent(this);
        tuningMenu = nullptr;
    }
    Section::beforeDelete();
}

void McrGUI::send(int32_t offset, float value) {
    setParameterFromGui(baseParameterIndex + offset, value);
    showParameter(baseParameterIndex + offset);
}

void McrGUI::showTranspose() {
    if (CSymbolDisplay* text = getSymbolDisplay(kTransposeText)) {
        showSignedNumber(text, transpose);
        text->invalidate();
    }
}

void McrGUI::showFine() {
    if (CSymbolDisplay* text = getSymbolDisplay(kFineText)) {
        showSignedNumber(text, fine);
        text->invalidate();
    }
}

// Dispatches on the control's tag. The transpose and fine cases update the stored number and its
// text before sending, so the read-out follows the hand directly.
void McrGUI::valueChanged(vstgui::CControl* control) {
    const float v = control->getValue();
    switch (control->getTag()) {
    case 0:
    case 1:
    case 2:
    case 3:
        // The macro tags 0 to 3 double as parameter offsets, which holds as long as kMacro1 and
        // kMacroOffset are both 0.
        send(kMacroOffset + control->getTag(), v);
        break;
    case kBendWheel:
        send(kBendOffset, v);
        break;
    case kModWheel:
        send(kModOffset, v);
        break;
    case kOctaveRocker:
        // The rocker reports 1 or -1 for its two sides, and other values change nothing. Steps are
        // an octave but stop at the limit: from 60, going up gives 64, not 72.
        if (v == 1.0f)
            transpose = std::min(transpose + 12, kTransposeLimit);
        else if (v == -1.0f)
            transpose = std::max(transpose - 12, -kTransposeLimit);
        else
            break;
        showTranspose();
        // For a transpose of 12 this sends 76 / 128 = 0.59375. Reading it back gives 128.99 *
        // 0.59375 = 76.59, cut to 76, less 64 = 12, so the value survives the round trip.
        send(kTransposeOffset, static_cast<float>(transpose + kTransposeLimit) * kTransposeStep);
        break;
    case kTransposeKnob:
        // Spreads 0..1 over the 129 whole numbers from -64 to 64. The factor stays just below 129
        // so that 1.0 gives 128 before the shift and not 129.
        transpose = static_cast<int32_t>(128.99f * v) - kTransposeLimit;
        showTranspose();
        send(kTransposeOffset, v);
        break;
    case kFineKnob:
        // The same scheme for the 199 values from -99 to 99: 0.5 gives 99.495, cut to 99, hence 0.
        fine = static_cast<int32_t>(198.99f * v) - 99;
        showFine();
        send(kFineOffset, v);
        break;
    case kUndo:
    case kRedo:
        // A value of 0 is the button coming up again; acting on it too would undo or redo twice
        // per click.
        if (v == 0.0f)
            break;
        if (control->getTag() == kUndo)
            undo();
        else
            redo();
        syncUndoRedo();
        if (vstgui::CFrame* window = getFrame())
            window->invalid();
        break;
    case kTuningMenu:
        chooseFromTuningMenu();
        break;
    default:
        break;
    }
}

// Asks the menu which submenu the last choice came from and what its item number was. The number
// means something different in each list, so the submenu's tag decides how it is used.
void McrGUI::chooseFromTuningMenu() {
    int32_t item = -1;
    vstgui::COptionMenu* holder = tuningMenu ? tuningMenu->getLastItemMenu(item) : nullptr;
    if (!holder)
        return;
    switch (holder->getTag()) {
    case kSelectScale:
        if (loadScale(item)) {
            // The mark is set before the disabled first entry is removed, because the removal
            // moves the following entries up and item would then point at the wrong one.
            checkMenuItem(holder, item);
            if (holder->getNbEntries() > 0 && !holder->getEntry(0)->isEnabled())
                holder->removeEntry(0);
            menuRebuild = true;
        }
        break;
    case kRemoveScale: {
        // Items without a path in the map, such as a placeholder line, delete nothing.
        auto it = removeMap.find(item);
        if (it != removeMap.end()) {
            vstgui::ToolkitFileOpsUi dialogs(getFrame(), zoom);
            FileOps(fileOpsUi ? *fileOpsUi : dialogs).deleteFile(it->second);
        }
        menuRebuild = true;
        break;
    }
    case kTuningMenu:
        if (item == 1) {
            // This holder is the scale data object and hides the menu pointer of the same name
            // from the outer scope.
            ScalaDataHolder holder(getMicrotuning());
            vstgui::ToolkitFileOpsUi dialogs(getFrame(), zoom);
            menuRebuild = FileOps(fileOpsUi ? *fileOpsUi : dialogs).importFilesIntoFolder(holder) > 0;
        }
        break;
    case kReferenceNote:
        checkMenuItem(holder, item);
        setTuningRefNote(item);
        break;
    case kA4Frequency:
        checkMenuItem(holder, item);
        setTuningA4Freq(item);
        break;
    default:
        break;
    }
}

// Acts on the bend wheel alone, and not if it already rests at 0.5. The parameter is sent first,
// then the knob itself is moved and redrawn.
void McrGUI::controlEndEdit(vstgui::CControl* control) {
    if (control != getKnob(kBendWheel) || control->getValue() == 0.5f)
        return;
    send(kBendOffset, 0.5f);
    control->setValue(0.5f);
    control->invalid();
}

// The way in for values that come from outside the panel's controls. It uses the same formulas as
// valueChanged, so both directions show the same number, and it does not send anything back.
void McrGUI::setParameterValue(int32_t index, float value) {
    const int32_t offset = index - baseParameterIndex;
    switch (offset) {
    case 0:
    case 1:
    case 2:
    case 3:
        showValue(getKnob(kMacro1 + offset), value);
        break;
    case kBendOffset:
        showValue(getKnob(kBendWheel), value);
        break;
    case kModOffset:
        showValue(getKnob(kModWheel), value);
        break;
    case kTransposeOffset:
        showValue(getKnob(kTransposeKnob), value);
        transpose = static_cast<int32_t>(128.99f * value) - kTransposeLimit;
        showTranspose();
        // Asks for one more redraw of the text at the next idle, in addition to the one
        // showTranspose has just requested.
        transposeTextDirty = true;
        break;
    case kFineOffset:
        showValue(getKnob(kFineKnob), value);
        fine = static_cast<int32_t>(198.99f * value) - 99;
        showFine();
        fineTextDirty = true;
        break;
    default:
        break;
    }
}

void McrGUI::setLamp(int32_t tag, int32_t value) {
    vstgui::CMovieBitmap* lamp = getMovieBitmap(tag);
    if (!lamp || lamp->getValue() == static_cast<float>(value))
        return;
    lamp->setValue(static_cast<float>(value));
    lamp->invalid();
}

// Stores the values and raises a flag without touching any control; onIdle sets the lamps. Equal
// values return early and cause no work.
void McrGUI::setRoutingValues(const int32_t values[kRoutingCount]) {
    if (std::equal(values, values + kRoutingCount, routing))
        return;
    std::copy(values, values + kRoutingCount, routing);
    routingChanged = true;
}

vstgui::CMessageResult McrGUI::notify(vstgui::CBaseObject* sender, vstgui::IdStringPtr message) {
    if (sender == tuningMenu && vstgui::isMessage(message, vstgui::COptionMenu::kMsgBeforePopup))
        rebuildScaleMenu();
    return Section::notify(sender, message);
}

void McrGUI::onIdle() {
    MutexLock guard(*getLock());
    // Entries under an open list stay until it closes.
    if (menuRebuild && !(tuningMenu && tuningMenu->isPopupOpen())) {
        rebuildScaleMenu();
        // Cleared after the rebuild, not before: rebuildScaleMenu calls showScaleName, which
        // raises this flag again. In the other order the lists would be rebuilt at each idle.
        menuRebuild = false;
    }
    if (routingChanged) {
        routingChanged = false;
        for (int32_t i = 0; i < kRoutingCount; ++i)
            setLamp(kFirstLamp + i, routing[i]);
    }
    syncUndoRedo();
    if (transposeTextDirty) {
        if (CSymbolDisplay* text = getSymbolDisplay(kTransposeText)) {
            text->invalidate();
            // The flag drops only once the display was found, so a request made without one stays
            // pending.
            transposeTextDirty = false;
        }
    }
    if (fineTextDirty) {
        if (CSymbolDisplay* text = getSymbolDisplay(kFineText)) {
            text->invalidate();
            fineTextDirty = false;
        }
    }
}

// Runs at each idle, so a button is touched only when its enabled state differs from what the
// history allows.
void McrGUI::syncUndoRedo() {
    if (undoButton && undoButton->getMouseEnabled() != canUndo())
        undoButton->setMouseEnabled(canUndo());
    if (redoButton && redoButton->getMouseEnabled() != canRedo())
        redoButton->setMouseEnabled(canRedo());
}

void McrGUI::markCurrent(vstgui::COptionMenu* submenu, int32_t item) {
    // Setting a toggle-style submenu's current entry flips its mark: check it alone after.
    submenu->setCurrent(item);
    checkMenuItem(submenu, item);
}

// Reads the active scale from the tuning state, shows its name, refills the select and remove
// lists together with their maps, then marks the note and frequency. Without a menu or a state it
// leaves things as they are.
void McrGUI::rebuildScaleMenu() {
    if (!tuningMenu)
        return;
    MicrotuningState* state = getMicrotuning();
    if (!state)
        return;
    ScalaDataHolder holder(state);
    std::string current;
    if (!state->selectedFile.empty()) {
        showScaleName(state->selectedFile, kScaleExtension);
        current = state->selectedFile;
    } else {
        // The extension is added because showScaleName cuts four characters off: "Equal.scl"
        // becomes "Equal". The list uses the longer name "Equal Tempered.scl" to find the entry to
        // check.
        showScaleName(std::string("Equal") + kScaleExtension, kScaleExtension);
        current = std::string(kEqualTempered) + kScaleExtension;
    }
    vstgui::COptionMenu* select = nullptr;
    vstgui::COptionMenu* remove = nullptr;
    vstgui::COptionMenu* notes = nullptr;
    vstgui::COptionMenu* a4 = nullptr;
    for (int32_t entry = 0; entry < tuningMenu->getNbEntries(); ++entry)
        if (vstgui::COptionMenu* submenu = tuningMenu->getSubMenu(entry)) {
            switch (submenu->getTag()) {
            case kSelectScale: select = submenu; break;
            case kRemoveScale: remove = submenu; break;
            case kReferenceNote: notes = submenu; break;
            case kA4Frequency: a4 = submenu; break;
            default: break;
            }
        }
    if (select)
        FileOps::fillFileMenu(selectMap, removeMap, current, "", holder.importFolder(), kNoItem, select, remove,
                              menuMutex, kScaleExtension, kEqualTempered);
    if (notes)
        markCurrent(notes, state->refNote);
    if (a4)
        markCurrent(a4, state->a4Freq);
}

bool McrGUI::loadScale(int32_t item) {
    auto it = selectMap.find(item);
    if (it == selectMap.end())
        return false;
    // A copy, so the path stays valid even if the map is refilled afterwards.
    const std::string path = it->second;
    MicrotuningState* state = getMicrotuning();
    if (item == 0) {
        scalePath = path;
        state->selectedFile = path;
        showScaleName(std::string("Equal") + kScaleExtension, kScaleExtension);
        state->setSteps({});
        requestEditorRefresh();
        clearMicrotuning();
        // False here means that no file was read, not that the choice failed. The caller then
        // leaves the check marks alone, and the rebuild requested by showScaleName updates them.
        return false;
    }
    const auto bytes = kit::readFile(path);
    ScalaDataHolder holder(state);
    // An unreadable file gives no bytes and the parser is not called; this case and a failed parse
    // both end in the error message below.
    if (bytes && holder.parse(bytes->data(), bytes->size(), 0, 1, path)) {
        scalePath = path;
        state->selectedFile = path;
        showScaleName(path, kScaleExtension);
        requestEditorRefresh();
        // The core hands the new table to the processing thread at its next block.
        applyMicrotuning();
        return true;
    }
    // The event lives on the stack, so a receiver must not keep its address after post returns.
    // Without a bus no message appears.
    ShowMessageOkDialogEvent error("Error: Invalid scl file '" + path + "'", "", nullptr);
    if (IEventBus* bus = getEventBus())
        bus->post(&error);
    return false;
}

void McrGUI::showScaleName(const std::string& path, const std::string& extension) {
    std::string name = kit::fileNameOf(path);
    // The cut is by length: a name that does not end in the extension loses as much.
    if (name.size() > extension.size())
        name.resize(name.size() - extension.size());
    if (CSymbolDisplay* display = getSymbolDisplay(kScaleName)) {
        display->setText(name);
        display->invalidate();
    }
    // The lists have to follow the new name, so a rebuild is requested for the next idle.
    menuRebuild = true;
}

} // namespace orvik

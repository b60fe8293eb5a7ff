/*
 * Shows one page of each lower group, or one matrix page in their place, by changing the
 * visibility of sections in the editor's table. The chosen page numbers and the mode are reached
 * through pointers to the editor's fields, so attachPages has to run before the tabs have an
 * effect. Clicks arrive in valueChanged, which turns a tab position into a page number or a button
 * press into a copy or paste. For those, the shown page is translated into a block of parameters
 * by blockOfA or blockOfB.
 */
#include "panels/ModLSelector.h"

#include "editor/EditorBase.h"
#include "panels/ModLSelectorLayout.h"
#include "platform/gui/controls/CKickButton.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/controls/CSwitchBase.h"

namespace orvik {

namespace {

namespace L = modllayout;

// The parameter blocks copy and paste move: first parameter of envelope 1, LFO 1 and the
// two step sequencers and the arpeggiator; envelopes and LFOs follow each other 16 apart.
constexpr int32_t kFirstEnvelope = 113;
// Four envelopes of 16 parameters precede the LFOs: 113 + 4 * 16 = 177.
constexpr int32_t kFirstLfo = 177;
constexpr int32_t kBlockStride = 16;
constexpr int32_t kStepSequencer1 = 442;
// The long blocks adjoin: 442 + 104 = 546 and 546 + 104 = 650. A changed count would therefore
// shift the starts that follow.
constexpr int32_t kStepSequencer2 = 546;
constexpr int32_t kArpeggiator = 650;
constexpr int32_t kStepSequencerCount = 104;
constexpr int32_t kArpeggiatorCount = 56;

// The controls that disappear in matrix mode. The mode button is left out because it must stay
// reachable to switch back.
constexpr int32_t kSelectorTags[] = {ModLSelector::kPagesA, ModLSelector::kCopyA, ModLSelector::kPasteA,
                                     ModLSelector::kPagesB, ModLSelector::kCopyB, ModLSelector::kPasteB};

} // namespace

ModLSelector::ModLSelector(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                           vstgui::CFrame* frame, vstgui::CBitmap* background)
    : Section(effect, slot, baseParameterIndex, rect, frame, background) {
    addSwitch(102, countA, L::kPagesA.x, L::kPagesA.y, true, kPagesA, -1);
    addKickButton(402, L::kCopyA.x, L::kCopyA.y, kCopyA, -1);
    addKickButton(403, L::kPasteA.x, L::kPasteA.y, kPasteA, -1);
    addSwitch(103, countB, L::kPagesB.x, L::kPagesB.y, true, kPagesB, -1);
    addKickButton(402, L::kCopyB.x, L::kCopyB.y, kCopyB, -1);
    addKickButton(403, L::kPasteB.x, L::kPasteB.y, kPasteB, -1);
    vstgui::CPoint offset(0, 0);
    addOnOffButton(408, L::kMatrixMode.x, L::kMatrixMode.y, kMatrixMode, -1, offset, 0, 0);
    addSwitch(106, countMatrix, L::kMatrixPages.x, L::kMatrixPages.y, true, kMatrixPages, -1);
    // The panel starts in normal mode, so the matrix tabs are hidden until
    // layoutModulationSelector or setMatrixMode shows them.
    if (vstgui::CHorizontalSwitch* matrixPages = getHorizontalSwitch(kMatrixPages))
        matrixPages->setVisible(false);
}

void ModLSelector::attachPages(EditorBase& editor) {
    clipboard = editor.lowerPageClipboardField();
    // The counts fit the slot ranges: A takes 9 to 13, B 14 to 19 and the matrix pages 20 to 24.
    // Another page in A or B would run into the next group's first slot.
    layoutModulationSelector(editor.sectionTable(), editor.lowerPageAField(), editor.lowerPageBField(),
                             editor.matrixModeField(), editor.matrixPageField(), 5, 6, 5);
}

// Keeps the pointers, not the values, so later page changes are written straight to the caller's
// fields. The four field pointers are read here without a check and must not be null.
void ModLSelector::layoutModulationSelector(Section** table, int32_t* pagesA, int32_t* pagesB, bool* mode,
                                            int32_t* pagesMatrix, int32_t newCountA, int32_t newCountB,
                                            int32_t newCountMatrix) {
    sections = table;
    pageA = pagesA;
    pageB = pagesB;
    matrixMode = mode;
    matrixPage = pagesMatrix;
    countA = newCountA;
    countB = newCountB;
    countMatrix = newCountMatrix;
    setSwitch(kPagesA, *pageA, countA);
    setSwitch(kPagesB, *pageB, countB);
    setSwitch(kMatrixPages, *matrixPage, countMatrix);
    if (*matrixMode) {
        if (vstgui::COnOffButton* button = getOnOffButton(kMatrixMode))
            button->setValue(1.0f);
        showMatrixControls();
    }
}

void ModLSelector::setSwitch(int32_t tag, int32_t page, int32_t count) {
    // Places the tabs evenly over 0..1: page 2 of 5 becomes 2 / 4 = 0.5. A single page gets 0,
    // which avoids dividing by zero.
    if (vstgui::CHorizontalSwitch* control = getHorizontalSwitch(tag))
        control->setValue(count > 1 ? static_cast<float>(page) / static_cast<float>(count - 1) : 0.0f);
}

void ModLSelector::showMatrixControls() { showPageControls(true); }

void ModLSelector::showPageControls(bool matrix) {
    // Each tag belongs to either a switch or a kick button, so both lookups are tried and the one
    // that finds nothing is skipped.
    for (int32_t tag : kSelectorTags) {
        if (vstgui::CControl* control = getHorizontalSwitch(tag))
            control->setVisible(!matrix);
        if (vstgui::CControl* control = getKickButton(tag))
            control->setVisible(!matrix);
    }
    if (vstgui::CHorizontalSwitch* matrixPages = getHorizontalSwitch(kMatrixPages))
        matrixPages->setVisible(matrix);
    invalid();
}

// Gives null before the table is attached, for a slot outside it or for an empty entry, so callers
// test the result.
Section* ModLSelector::page(int32_t slot) const {
    return sections && slot >= 0 && slot < EditorBase::kSectionCount ? sections[slot] : nullptr;
}

// The old page is hidden while the field still holds its number; storing the new number first
// would leave the old section visible.
void ModLSelector::switchPage(int32_t firstSlot, int32_t* field, int32_t newPage) {
    if (!field)
        return;
    if (Section* shown = page(firstSlot + *field))
        shown->setVisible(false);
    *field = newPage;
    if (Section* next = page(firstSlot + *field))
        next->setVisible(true);
}

ModLSelector::Block ModLSelector::blockOfA(int32_t shown) {
    switch (shown) {
    case 0:
    case 1:
        return {kEnvelope, kFirstEnvelope + kBlockStride * shown, kBlockStride};
    case 2:
    case 3:
        // Page 3 is the second LFO: 177 + 16 * (3 - 2) = 193.
        return {kLfo, kFirstLfo + kBlockStride * (shown - 2), kBlockStride};
    case 4:
        return {kStepSequencer, kStepSequencer1, kStepSequencerCount};
    default:
        return {};
    }
}

ModLSelector::Block ModLSelector::blockOfB(int32_t shown) {
    switch (shown) {
    case 0:
    case 1:
    case 2:
    case 3: {
        // Group B holds the envelopes and LFOs 3 and 4: two blocks after those of A.
        Block block = blockOfA(shown);
        // Page 0 of B becomes 113 + 32 = 145, the third envelope, and page 2 becomes 177 + 32 =
        // 209, the third LFO.
        block.first += 2 * kBlockStride;
        return block;
    }
    case 4:
        return {kStepSequencer, kStepSequencer2, kStepSequencerCount};
    case 5:
        return {kArpeggiator, kArpeggiator, kArpeggiatorCount};
    default:
        return {};
    }
}

void ModLSelector::copy(const Block& block) {
    if (block.kind == kEmpty)
        return;
    clipboard->kind = block.kind;
    // The size is set first because copyParameters receives no count apart from the vector itself.
    clipboard->values.resize(static_cast<std::size_t>(block.count));
    copyParameters(block.first, clipboard->values);
}

void ModLSelector::paste(const Block& block, int32_t slot) {
    // Kind and count are both passed: an envelope and an LFO have 16 parameters each, so the
    // length alone could not tell them apart.
    if (!clipboard->holds(block.kind, static_cast<std::size_t>(block.count)))
        return;
    pasteParameters(block.first, clipboard->values);
    if (Section* shown = page(slot))
        shown->invalid();
}

// Does nothing before the pages are attached or when the mode is already the wanted one. The page
// numbers are left unchanged, so leaving matrix mode brings back the same pages of A and B.
void ModLSelector::setMatrixMode(bool on) {
    if (!matrixMode || !pageA || !pageB || !matrixPage || *matrixMode == on)
        return;
    auto show = [this](int32_t slot, bool visible) {
        if (Section* section = page(slot))
            section->setVisible(visible);
    };
    show(kFirstMatrixSlot + *matrixPage, on);
    show(kFirstSlotA + *pageA, !on);
    show(kFirstSlotB + *pageB, !on);
    showPageControls(on);
    *matrixMode = on;
}

void ModLSelector::valueChanged(vstgui::CControl* control) {
    const float v = control->getValue();
    // Kick buttons also report their release, with 0; copy and paste react to the press alone.
    const bool press = v != 0.0f;
    // Reverses setSwitch. With 5 pages, 0.5 * 4.99 = 2.495 gives page 2, and 1.0 gives 4.99, so
    // page 4; without the 0.01 the right end would give page 5, which does not exist.
    auto pageOf = [v](int32_t count) { return static_cast<int32_t>(v * (static_cast<float>(count) - 0.01f)); };
    switch (control->getTag()) {
    case kPagesA:
        switchPage(kFirstSlotA, pageA, pageOf(countA));
        break;
    case kPagesB:
        switchPage(kFirstSlotB, pageB, pageOf(countB));
        break;
    case kMatrixPages:
        switchPage(kFirstMatrixSlot, matrixPage, pageOf(countMatrix));
        break;
    case kCopyA:
        if (press && pageA)
            copy(blockOfA(*pageA));
        break;
    case kCopyB:
        if (press && pageB)
            copy(blockOfB(*pageB));
        break;
    case kPasteA:
        if (press && pageA)
            paste(blockOfA(*pageA), kFirstSlotA + *pageA);
        break;
    case kPasteB:
        if (press && pageB)
            paste(blockOfB(*pageB), kFirstSlotB + *pageB);
        break;
    case kMatrixMode:
        setMatrixMode(static_cast<int32_t>(v) != 0);
        break;
    default:
        break;
    }
}

} // namespace orvik

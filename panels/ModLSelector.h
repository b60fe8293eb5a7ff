#pragma once

#include "editor/ParameterClipboard.h"
#include "editor/Section.h"

#include <cstdint>
#include <vector>

namespace orvik {

// The strip under the lower half of the window: the page tabs of the lower groups A
// (envelopes 1 and 2, LFOs 1 and 2, step sequencer 1) and B (envelopes 3 and 4, LFOs 3
// and 4, step sequencer 2, arpeggiator), copy and paste of the shown pages' settings, and
// the matrix mode, in which the tabs choose one of the five modulation matrix pages.
class ModLSelector : public Section {
public:
    enum Tag : int32_t {
        kPagesA = 0,
        kCopyA = 1,
        kPasteA = 2,
        kPagesB = 3,
        kCopyB = 4,
        kPasteB = 5,
        kMatrixMode = 6,
        kMatrixPages = 7,
    };
    // What the clipboard holds.
    enum Clip : int32_t { kEmpty = 0, kEnvelope = 1, kLfo = 2, kStepSequencer = 3, kArpeggiator = 4 };
    // The section slots of the first page of each group.
    static constexpr int32_t kFirstSlotA = 9;
    static constexpr int32_t kFirstSlotB = 14;
    static constexpr int32_t kFirstMatrixSlot = 20;

    ModLSelector(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                 vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void attachPages(EditorBase& editor) override;

    // Keeps the section table and the page choices that outlive a rebuild and sets the
    // switches and the mode button from them; the build shows the chosen pages.
    void layoutModulationSelector(Section** table, int32_t* pageA, int32_t* pageB, bool* matrixMode,
                                  int32_t* matrixPage, int32_t countA, int32_t countB, int32_t countMatrix);
    // Matrix mode: the page tabs of A and B and the copy and paste buttons give way to
    // the matrix page tabs.
    void showMatrixControls();

    int32_t clipboardKind() const { return clipboard->kind; }

private:
    // A shown page's block of parameters and what it holds.
    struct Block {
        Clip kind = kEmpty;
        int32_t first = 0;
        int32_t count = 0;
    };
    static Block blockOfA(int32_t page);
    static Block blockOfB(int32_t page);

    void switchPage(int32_t firstSlot, int32_t* page, int32_t newPage);
    void copy(const Block& block);
    void paste(const Block& block, int32_t slot);
    void setMatrixMode(bool on);
    // The tabs and buttons of A and B, or the matrix page tabs.
    void showPageControls(bool matrix);
    void setSwitch(int32_t tag, int32_t page, int32_t count);
    Section* page(int32_t slot) const;

    // The editor's section table and page fields; null until the pages are attached.
    Section** sections = nullptr;
    int32_t* pageA = nullptr;
    int32_t* pageB = nullptr;
    bool* matrixMode = nullptr;
    int32_t* matrixPage = nullptr;
    int32_t countA = 5;
    int32_t countB = 6;
    int32_t countMatrix = 5;
    // One clipboard for both groups, so a page's settings can go to its twin in the other:
    // the editor's once the pages are attached, until then one of its own.
    ParameterClipboard ownClipboard;
    ParameterClipboard* clipboard = &ownClipboard;
};

} // namespace orvik

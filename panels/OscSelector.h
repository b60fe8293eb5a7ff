#pragma once

#include "editor/ParameterClipboard.h"
#include "editor/Section.h"

#include <cstdint>

namespace orvik {

// The oscillator tabs: which of the four oscillator pages is visible, and copy and paste
// of all settings of the shown oscillator. GUI thread only.
class OscSelector : public Section {
public:
    static constexpr int32_t kTabsTag = 0;
    static constexpr int32_t kCopyTag = 1;
    static constexpr int32_t kPasteTag = 2;
    static constexpr int32_t kFirstPageSlot = 3;
    static constexpr int32_t kPageCount = 4;
    static constexpr int32_t kFirstOscParameter = 25;
    static constexpr int32_t kOscParameterCount = 19;

    OscSelector(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void attachPages(EditorBase& editor) override;

    // Shows oscillator page 0 to 3 alone and remembers it in the editor; other pages, or
    // a selector not yet handed its pages, change nothing.
    void selectPage(int32_t page);

    int32_t shownPage() const { return pageField ? *pageField : 0; }
    bool hasClipboard() const { return clipboard->kind != 0; }

private:
    void copyShownOscillator();
    void pasteIntoShownOscillator();

    // The editor's section table and selected page: they outlive this section's views.
    Section** sectionTable = nullptr;
    int32_t* pageField = nullptr;
    // The editor's clipboard once the pages are attached; until then one of its own.
    ParameterClipboard ownClipboard;
    ParameterClipboard* clipboard = &ownClipboard;
};

} // namespace orvik

#pragma once

#include "editor/Section.h"

namespace orvik {

// The strip over the effect pages: a five-position switch that shows one of the shaper,
// phaser, chorus, delay and reverb pages, and a power button for each effect.
class FxSelector : public Section {
public:
    static constexpr int32_t kFirstPageSlot = 26;

    FxSelector(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
               vstgui::CFrame* frame, vstgui::CBitmap* background);

    void valueChanged(vstgui::CControl* control) override;
    void setParameterValue(int32_t index, float value) override;
    // Keeps the editor's section table and selected effect page; the switch shows the page.
    void attachPages(EditorBase& editor) override;

private:
    // Set by attachPages; the editor outlives its sections. GUI thread.
    Section** sections = nullptr;
    int32_t* selectedPage = nullptr;
};

} // namespace orvik

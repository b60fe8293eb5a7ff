#pragma once

#include "platform/gui/CRect.h"

#include <cstdint>

namespace vstgui {
class CBitmap;
class CFrame;
} // namespace vstgui

namespace orvik {

class EditorBase;
class EffectBase;
class Section;

// The synthesizer panel or the preset browser a section slot shows, on its zoomed
// rectangle; null for the dialog slots and those whose panel does not exist. The editor build
// files it in the section table and wires the page selectors afterwards.
Section* createPanel(EditorBase& editor, EffectBase* effect, int32_t slot, int32_t baseTag, const vstgui::CRect& rect,
                     vstgui::CFrame* frame, vstgui::CBitmap* background);

} // namespace orvik

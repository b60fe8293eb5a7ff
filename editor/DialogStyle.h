#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CRect.h"

#include <cstdint>

namespace vstgui {
class CFrame;
class CView;
class CViewContainer;
} // namespace vstgui

namespace orvik {

class EffectBase;

// What the editor's dialogs share: their font, colours and the button sheet's strips.
namespace dialogstyle {

constexpr vstgui::CColor kDim{32, 32, 32, 192};
constexpr vstgui::CColor kPanel{60, 68, 80, 245};
constexpr vstgui::CColor kText{206, 221, 230, 255};
constexpr vstgui::CColor kError{255, 128, 128, 255};
constexpr vstgui::CColor kField{36, 42, 52, 255};

// Skin pictures: the button sheet, the message panel, the check box, the default icon.
constexpr int32_t kButtonSheet = 905;
constexpr int32_t kBrowseButton = 906;
constexpr int32_t kCheckBox = 907;
constexpr int32_t kMessagePanel = 908;
constexpr int32_t kDefaultIcon = 910;

// The dialog font: Arial 12 at GUI scale 1, 18 at 2, 24 at 3. One reference for the caller.
vstgui::CFontDesc* newDialogFont(EffectBase* effect);

// r (at 100 %) times the zoom.
inline vstgui::CRect zoomed(const vstgui::CRect& r, double zoom) {
    return vstgui::CRect(r.left * zoom, r.top * zoom, r.right * zoom, r.bottom * zoom);
}

// The dialog's visible box: width x height (at 100 %) times the zoom, centred in the
// dialog's rectangle on whole pixels, filled with colour; added to the dialog.
vstgui::CViewContainer* addCentredPanel(vstgui::CViewContainer* dialog, double width, double height, double zoom,
                                        const vstgui::CColor& colour);

// Makes a shown dialog the frame's modal view (unless another dialog holds it, which
// then asks through this one) and gives focus the keys.
void holdFrame(vstgui::CFrame* frame, vstgui::CViewContainer* dialog, vstgui::CView* focus);
// Gives back the keyboard focus (when a view of the dialog has it) and the modal state
// (when the dialog holds it), and redraws the window.
void releaseFrame(vstgui::CFrame* frame, vstgui::CViewContainer* dialog);

} // namespace dialogstyle
} // namespace orvik

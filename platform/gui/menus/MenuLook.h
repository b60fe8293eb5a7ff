#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CRect.h"

#include <cstdint>

namespace vstgui {

class CFrame;

// How the open lists of option menus look: colours, the text size at 100 % and the zoom
// of the editor they open in. An editor gives its frame the look of its theme once after
// building the views; lists in frames without one take the first theme's look.
struct MenuLook {
    CColor panel;         // behind the entries
    CColor edge;          // panel outline
    CColor text;
    CColor dimText;       // disabled entries and section titles
    CColor highlight;     // behind the entry under the pointer or the keys
    CColor highlightText;
    CColor check;         // check marks on unlit entries
    CColor separator;     // separator lines and column dividers
    CCoord fontSize = 12; // points at 100 %
    // 1, 1.5 or 2 for the editor's three sizes; 0 takes it from the frame's height, as the
    // toolkit's dialogs do.
    double zoom = 0;

    // The look of the editor's themes 0 to 4 (a number out of range gives theme 0's).
    static MenuLook forTheme(int32_t theme);

    // The look lists take in a frame until it is cleared (which the editor does before it
    // releases the frame); the zoom is resolved.
    static void setForFrame(const CFrame* frame, const MenuLook& look);
    static void clearForFrame(const CFrame* frame);
    static MenuLook ofFrame(const CFrame* frame);
};

} // namespace vstgui

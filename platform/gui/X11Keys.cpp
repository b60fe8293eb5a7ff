/*
 * Translates an X11 keysym, modifier state and typed text into the toolkit's key code. The keysym
 * is first looked up as a virtual key; the result then decides whether a character is looked for,
 * so apart from space an event carries at most one of the two. Nothing is kept between calls.
 */
#include "platform/gui/X11Keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace vstgui {

namespace {

// Zero means no virtual key, which the caller takes as the sign to look for a character. Keypad
// navigation keys share the codes of their main-block twins.
unsigned char virtualKey(unsigned long k) {
    // F keys and keypad digits are consecutive in both numberings, so an offset is enough: F5
    // becomes 40 + 4 = 44, keypad 3 becomes 24 + 3 = 27.
    if (k >= XK_F1 && k <= XK_F12)
        return static_cast<unsigned char>(VKEY_F1 + (k - XK_F1));
    if (k >= XK_KP_0 && k <= XK_KP_9)
        return static_cast<unsigned char>(VKEY_NUMPAD0 + (k - XK_KP_0));
    switch (k) {
        case XK_BackSpace: return VKEY_BACK;
        case XK_Tab:
        case XK_ISO_Left_Tab: return VKEY_TAB;
        case XK_Clear: return VKEY_CLEAR;
        case XK_Return: return VKEY_RETURN;
        case XK_Pause: return VKEY_PAUSE;
        case XK_Escape: return VKEY_ESCAPE;
        case XK_space: return VKEY_SPACE;
        case XK_End:
        case XK_KP_End: return VKEY_END;
        case XK_Home:
        case XK_KP_Home: return VKEY_HOME;
        case XK_Left:
        case XK_KP_Left: return VKEY_LEFT;
        case XK_Up:
        case XK_KP_Up: return VKEY_UP;
        case XK_Right:
        case XK_KP_Right: return VKEY_RIGHT;
        case XK_Down:
        case XK_KP_Down: return VKEY_DOWN;
        case XK_Page_Up:
        case XK_KP_Page_Up: return VKEY_PAGEUP;
        case XK_Page_Down:
        case XK_KP_Page_Down: return VKEY_PAGEDOWN;
        case XK_Select: return VKEY_SELECT;
        case XK_Print: return VKEY_PRINT;
        case XK_KP_Enter: return VKEY_ENTER;
        case XK_Insert:
        case XK_KP_Insert: return VKEY_INSERT;
        case XK_Delete:
        case XK_KP_Delete: return VKEY_DELETE;
        case XK_Help: return VKEY_HELP;
        case XK_KP_Multiply: return VKEY_MULTIPLY;
        case XK_KP_Add: return VKEY_ADD;
        case XK_KP_Separator: return VKEY_SEPARATOR;
        case XK_KP_Subtract: return VKEY_SUBTRACT;
        case XK_KP_Decimal: return VKEY_DECIMAL;
        case XK_KP_Divide: return VKEY_DIVIDE;
        case XK_Num_Lock: return VKEY_NUMLOCK;
        case XK_Scroll_Lock: return VKEY_SCROLL;
        case XK_Shift_L:
        case XK_Shift_R: return VKEY_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VKEY_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R: return VKEY_ALT;
        case XK_KP_Equal: return VKEY_EQUALS;
        default: return 0;
    }
}

} // namespace

VstKeyCode keyCodeFromX11(unsigned long keysym, unsigned int state, const char* text, int textLength) {
    VstKeyCode code;
    code.virt = virtualKey(keysym);
    // X11 reports the state from before the event, so pressing Shift alone gives VKEY_SHIFT
    // without the shift bit.
    if (state & ShiftMask)
        code.modifier |= MODIFIER_SHIFT;
    if (state & Mod1Mask)
        code.modifier |= MODIFIER_ALTERNATE;
    if (state & ControlMask)
        code.modifier |= MODIFIER_CONTROL;
    if (code.virt == VKEY_SPACE) {
        code.character = ' ';
    } else if (code.virt == 0) {
        // The keysym goes before the text because Control turns the text into a control code:
        // Ctrl+A has keysym 0x61 and text 0x01, and yields 'a'. A Unicode keysym such as
        // 0x010020AC yields 0x20AC.
        if (keysym >= 0x20 && keysym <= 0xFF && keysym != 0x7F)
            code.character = int32_t(keysym); // Latin-1 keysyms are their characters
        else if ((keysym & 0xFF000000ul) == 0x01000000ul)
            code.character = int32_t(keysym & 0x00FFFFFFul); // Unicode keysyms
        else if (text && textLength == 1 && static_cast<unsigned char>(text[0]) >= 0x20)
            code.character = static_cast<unsigned char>(text[0]);
    }
    return code;
}

} // namespace vstgui

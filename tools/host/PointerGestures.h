#pragma once

#include <functional>
#include <string>

typedef struct _XDisplay Display;

namespace orvik::host {

// What `orvik-host editor` does with the pointer, in the order the options are given:
// --click X,Y and --right-click X,Y press and release a button at a window pixel;
// --drag X0,Y0,X1,Y1 presses the left button at the first point, moves the pointer to
// the second in small steps and lets go there, as a user's hand would.
struct PointerGesture {
    enum Kind { kClick, kRightClick, kDrag };
    Kind kind = kClick;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// Reads the option's value ("X,Y", or "X0,Y0,X1,Y1" for a drag); a malformed value is a
// usage error naming the option.
PointerGesture parsePointerGesture(PointerGesture::Kind kind, const std::string& option, const std::string& text);

// Performs a gesture on the window (its pixels). Clicks go as button events to the
// innermost window under the point; a drag moves the real pointer through the X server's
// test extension, so the press, the motion and the release arrive as the server makes
// them for a user (the pressed window keeps the pointer while it moves). `run` serves
// the plug-in's run loop for the given milliseconds between the steps.
void performPointerGesture(Display* display, unsigned long window, const PointerGesture& gesture,
                           const std::function<void(int ms)>& run);

} // namespace orvik::host

#pragma once

#include "tools/skins/Catalogue.h"
#include "tools/skins/Painter.h"

#include <string>

namespace orvik::skins {

// Draws one frame of a control picture into cell (design units, frame offset and
// glow margin included). Backgrounds and sheets draw once with frame 0.
void drawControl(Painter& p, const PictureSpec& spec, const Palette& pal, int frame, Rect cell,
                 int margin);

// Window and section backgrounds, and the browser's and dialogs' pictures.
void drawBackground(Painter& p, const PictureSpec& spec, const Palette& pal);
void drawBrowserPicture(Painter& p, const PictureSpec& spec, const Palette& pal, int frame,
                        Rect cell);

// Shared by both: the colour that reads best on a fill (near black or near white), the
// preferred colour when it reads (4.5:1) and else that one, and a caption drawn so.
Rgb textOn(Rgb fill);
Rgb captionOn(Rgb fill, Rgb preferred);
void captionIn(Painter& p, const std::string& s, Rect box, Rgb fill, Rgb preferred, double size);

// How far down a control's picture shows anything, at 100 %: a knob's open ring ends
// well above its square's bottom; other pictures fill their frame.
double visibleBottom(const PictureSpec& spec);

// A push button in one of its states: 0 normal, 1 pressed, 2 disabled, 3 hovered.
void stateButton(Painter& p, const Palette& pal, Rect r, const std::string& text, int state,
                 double textSize);

// Text sizes at 100 %; nothing a user reads is smaller than 9 pixels.
constexpr double kCaptionSize = 9;
constexpr double kTitleSize = 10;

} // namespace orvik::skins

#pragma once

#include "tools/skins/Catalogue.h"
#include "tools/skins/Painter.h"

namespace orvik::skins {

// Draws one frame of a control picture into cell (design units, frame offset and
// glow margin included). Backgrounds and sheets draw once with frame 0.
void drawControl(Painter& p, const PictureSpec& spec, const Palette& pal, int frame, Rect cell,
                 int margin);

// Window and section backgrounds, and the browser's and dialogs' pictures.
void drawBackground(Painter& p, const PictureSpec& spec, const Palette& pal);
void drawBrowserPicture(Painter& p, const PictureSpec& spec, const Palette& pal, int frame,
                        Rect cell);

// Shared by both: the colour that reads best on a fill (near black or near white).
Rgb textOn(Rgb fill);

// Text sizes at 100 %; nothing a user reads is smaller than 9 pixels.
constexpr double kCaptionSize = 9;
constexpr double kTitleSize = 10;

} // namespace orvik::skins

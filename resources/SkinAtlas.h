#pragma once

// Where the skin pictures that hold several images keep each one, at 100 % (multiply
// by the zoom). Offsets the browser and dialogs name themselves (the button sheet's
// 64-pixel buttons, its toggles) are theirs; these are the ones the skins chose.

namespace orvik::resources::atlas {

struct SheetPart {
    int x;
    int y;
    int width;
    int height;
};

// Kick buttons with the extended bitmap stack four states: normal, pressed, disabled,
// hovered; on the button sheet (905) and the generation sheet (914) each is 24 high.
constexpr int kSheetStateHeight = 24;

// Button sheet 905: the generation dialog's close button (a kick button, four states)
// and the favourite star the preset list cuts out for favourite rows.
constexpr SheetPart kDialogClose{1910, 0, 20, 24};
constexpr SheetPart kFavouriteStar{1544, 1, 16, 18};

// Generation sheet 914: the dice button (a kick button, four states stacked from the
// top), the logo, the round badge behind the row numbers and the ornament line.
constexpr SheetPart kDice{0, 0, 24, 24};
constexpr SheetPart kGenerationLogo{28, 0, 30, 12};
constexpr SheetPart kRowBadge{62, 0, 36, 36};
constexpr SheetPart kOrnament{102, 0, 74, 8};

// Rocker switches (401, 413): image 0 shows the right (+, next) half pressed, image 1
// the rocker at rest, image 2 the left (-, previous) half pressed.
constexpr int kRockerRightPressed = 0;
constexpr int kRockerAtRest = 1;
constexpr int kRockerLeftPressed = 2;

// The lamps of themes 3 and 4 carry this margin on every side at 100 %, which the
// editor's control offsets for 601 and 602 take back.
constexpr int kLampGlowMargin = 8;

} // namespace orvik::resources::atlas

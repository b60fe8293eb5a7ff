#pragma once

#include "platform/gui/CBitmap.h"

#include <array>
#include <cstdint>
#include <string>

namespace vstgui {
class CMovieBitmap;
}

namespace orvik {

class Section;

// A row of character cells that shows text in a skin's glyph strip: the glyph of
// character code c is frame c - 32 of the strip, and "_" shows as a blank, so menu item
// names show with their blanks. It is no view itself: its cells are movie bitmaps in the
// section's container, and the section owns the display.
class CSymbolDisplay {
public:
    static constexpr int32_t kMaxCells = 256;

    // x, y and spacing are pixels at 100 % relative to the section; cellCount is capped
    // at 256. Without the strip in the editor's cache the display has no cells.
    CSymbolDisplay(Section* section, int32_t bitmapId, int32_t frameCount, int32_t cellCount, int32_t x, int32_t y,
                   int32_t spacing, float zoom);
    virtual ~CSymbolDisplay();
    CSymbolDisplay(const CSymbolDisplay&) = delete;
    CSymbolDisplay& operator=(const CSymbolDisplay&) = delete;

    // Blanks every cell, then shows the text from the first cell, or ending at the last
    // one when right-aligned (a text longer than the cells shows its first characters).
    void setText(const std::string& text, bool rightAligned = false);
    // Redraws every cell at once.
    void invalidate();

    const std::string& getText() const { return text; }
    int32_t getCellCount() const { return cellCount; }
    int32_t getFrameCount() const { return frameCount; }
    vstgui::CMovieBitmap* getCell(int32_t index) const;

private:
    Section* section;
    int32_t frameCount;
    int32_t cellCount;
    std::array<vstgui::CMovieBitmap*, kMaxCells> cells{};
    std::string text;
};

// Shows a whole number with its sign, right-aligned: +5, 0, -3.
void showSignedNumber(CSymbolDisplay* display, long n);

} // namespace orvik

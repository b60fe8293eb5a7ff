/*
 * Shows text by giving each character cell a value that selects a glyph frame. The constructor
 * lays the cells out from left to right and adds them to the section; setText then only changes
 * their values. cellCount bounds each loop over the cells, so a display without cells accepts the
 * same calls and does nothing visible.
 */
#include "editor/CSymbolDisplay.h"

#include "editor/Section.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "presets/Chunk.h"

#include <algorithm>
#include <cstdio>

namespace orvik {

CSymbolDisplay::CSymbolDisplay(Section* section, int32_t bitmapId, int32_t frameCount, int32_t cellCount, int32_t x,
                               int32_t y, int32_t spacing, float zoom)
    : section(section), frameCount(frameCount), cellCount(std::clamp(cellCount, 0, kMaxCells)) {
    vstgui::CBitmap* strip = section->getBitmap(bitmapId);
    // Also keeps a frame count of 0 out of the division below.
    if (!strip || frameCount < 1) {
        this->cellCount = 0;
        return;
    }
    const vstgui::CCoord cellWidth = strip->getWidth();
    const auto cellHeight = static_cast<int32_t>(strip->getHeight() / frameCount);
    const int32_t scale = section->getChunk()->getGuiScale();
    const int32_t theme = section->getTheme();
    // The gap is rounded while positions are truncated: at zoom 1.5, spacing 3 gives 5 but x 5
    // gives 7.
    const auto gap = static_cast<int32_t>(zoom * spacing + 0.5f);
    auto cellX = static_cast<int32_t>(zoom * x);
    const auto cellY = static_cast<int32_t>(zoom * y);
    for (int32_t i = 0; i < this->cellCount; ++i) {
        vstgui::CRect rect(0, 0, cellWidth, cellHeight);
        rect.offset(section->getControlOffset(bitmapId, scale, cellX, cellY, theme));
        auto* cell = new vstgui::CMovieBitmap(rect, section, 0, -1, strip, frameCount, cellHeight);
        cell->setMouseEnabled(false);
        section->addView(cell);
        cells[i] = cell;
        cellX += static_cast<int32_t>(rect.getWidth()) + gap;
    }
}

// Deletes no cells, as they belong to the section's container.
CSymbolDisplay::~CSymbolDisplay() = default;

vstgui::CMovieBitmap* CSymbolDisplay::getCell(int32_t index) const {
    return index >= 0 && index < cellCount ? cells[index] : nullptr;
}

void CSymbolDisplay::setText(const std::string& newText, bool rightAligned) {
    const auto length = static_cast<int32_t>(newText.size());
    // With 8 cells, "+5" starts at cell 6; a text longer than the row starts at 0.
    const int32_t start = rightAligned ? std::max(0, cellCount - length) : 0;
    for (int32_t i = 0; i < cellCount; ++i) {
        // Value 0 is frame 0, the blank, which clears what a longer earlier text left behind.
        cells[i]->setValue(0.f);
        cells[i]->setDirty(true);
    }
    // Codes outside the strip fall outside 0 to 1 and the cell clips them; bytes above
    // 127 count as negative, so they show a blank.
    const float last = static_cast<float>(frameCount > 1 ? frameCount - 1 : 1);
    for (int32_t j = 0; j < length && j < cellCount - start && newText[j] != '\0'; ++j) {
        int32_t code = static_cast<signed char>(newText[j]);
        if (code == '_')
            code = ' ';
        // With 96 frames, "A" (65) becomes 33 / 95, the position of frame 33.
        cells[start + j]->setValue(static_cast<float>(code - 32) / last);
        cells[start + j]->setDirty(true);
    }
    // Keeps the text as passed, including underscores and characters that found no cell.
    text = newText;
}

void CSymbolDisplay::invalidate() {
    for (int32_t i = 0; i < cellCount; ++i)
        cells[i]->invalid();
}

void showSignedNumber(CSymbolDisplay* display, long n) {
    char buffer[32];
    // %ld writes the minus itself, so only numbers above 0 need the plus added.
    std::snprintf(buffer, sizeof buffer, n > 0 ? "+%ld" : "%ld", n);
    display->setText(buffer, true);
}

} // namespace orvik

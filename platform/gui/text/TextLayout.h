#pragma once

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFontDesc.h"

#include <string>
#include <vector>

namespace vstgui {

// Measuring and placing text for the text views: metrics of a font, line breaking for
// multi-line views and cutting a line to a width. Every text here is well-formed UTF-8.
namespace text {

struct FontExtents {
    CCoord ascent = 0;
    CCoord descent = 0;
    CCoord lineHeight = 0; // distance between baselines of consecutive lines
};
FontExtents fontExtents(CFontRef font);
CCoord stringWidth(CFontRef font, const std::string& text);

// A line of a broken text: its byte range in the whole text (without the line feed).
struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};
// Breaks at line feeds and, with a width above 0, between words (a word wider than the
// width is broken between characters). Always at least one line.
std::vector<LineRange> breakLines(CFontRef font, const std::string& text, CCoord width);

// Where text is cut when it does not fit its view.
enum class Truncate { kNone, kHead, kTail };
// The text, or its head or tail with "..." in place of what does not fit in width.
std::string truncate(CFontRef font, const std::string& text, CCoord width, Truncate mode);

// Byte offset of the character boundary nearest to x (measured from the line's start).
std::size_t offsetAtX(CFontRef font, const std::string& line, CCoord x);

// A filled or stroked rectangle with rounded corners in the context's colours, for the
// shapes the drawing context has no call for.
void drawRoundRect(CDrawContext* context, const CRect& rect, CCoord radius, CDrawStyle style);

} // namespace text
} // namespace vstgui

#pragma once

#include "platform/gui/CBaseObject.h"

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace vstgui {

enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

// A font by family name, size in pixels and face bits. The families the editor names
// are drawn with their metric-compatible Liberation twins ("Arial" is Liberation Sans),
// so text widths and row heights match the layouts.
class CFontDesc : public CBaseObject {
public:
    explicit CFontDesc(std::string name = "Arial", CCoord size = 12, int32_t style = kNormalFace);

    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    CCoord getSize() const { return size_; }
    void setSize(CCoord size) { size_ = size; }
    int32_t getStyle() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }

    // The family handed to the font matcher.
    std::string getPlatformFamily() const;
    // The cairo face of family and face bits, shared by every font of the same pair.
    cairo_font_face_t* getFontFace() const;
    // Whether a face could be made; false leaves width measurements at 0.
    bool hasPlatformFont() const { return getFontFace() != nullptr; }
    // Advance width of UTF-8 text at this font's size.
    CCoord getStringWidth(const std::string& text) const;

private:
    std::string name_;
    CCoord size_;
    int32_t style_;
};

using CFontRef = CFontDesc*;

// Gives up the shared font faces (they are made again when needed). For the end of a
// process that wants every library cache emptied, as leak checks do.
void releaseFontFaces();

// The toolkit's standard fonts (static objects: remember and forget them freely).
extern const CFontRef kSystemFont;          // Arial 12
extern const CFontRef kNormalFontVeryBig;   // Arial 18
extern const CFontRef kNormalFontBig;       // Arial 14
extern const CFontRef kNormalFont;          // Arial 12
extern const CFontRef kNormalFontSmall;     // Arial 11
extern const CFontRef kNormalFontSmaller;   // Arial 10
extern const CFontRef kNormalFontVerySmall; // Arial 9
extern const CFontRef kSymbolFont;          // Symbol 12

} // namespace vstgui

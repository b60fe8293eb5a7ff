/*
 * Paints the pictures of the preset browser and its dialogs through a Painter, whose cairo context
 * the helpers also use directly for their own paths. drawBrowserPicture picks the drawing by the
 * picture's kind. Pictures made of frames are painted one frame per call into the cell c, and the
 * frame number selects the look. The two sheets ignore frame and cell: one call lays out their
 * states at sheet positions, so the painter's origin must be the sheet's top left corner. Later
 * shapes cover earlier ones, so the order of calls is also the depth.
 */
#include "tools/skins/Drawing.h"

#include "resources/SkinAtlas.h"

#include <cmath>
#include <string>

namespace orvik::skins {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kWhite = rgb(0xffffff);
const Rgb kBlack = rgb(0x000000);

// The dialogs' own panel colours, which the pictures under them continue.
const Rgb kDialogPanel = rgb(0x3c4450);
const Rgb kDialogBand = rgb(0x2c333d);
const Rgb kPaneFill = rgb(0x141820);
const Rgb kKeyWhite = rgb(0xe4e8ec);
const Rgb kKeyBlack = rgb(0x1a1f26);

// The arms follow the shorter side, so the cross stays square in a narrow face: in one 7 wide and
// 22 high they reach 1.96 from the middle.
void cross(Painter& p, Rect r, Rgb c)
{
    double s = std::min(r.w, r.h) * 0.28;
    double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    p.line(cx - s, cy - s, cx + s, cy + s, c, 1.5);
    p.line(cx - s, cy + s, cx + s, cy - s, c, 1.5);
}

void magnifier(Painter& p, double cx, double cy, Rgb c)
{
    // The handle starts about 3.4 from the ring's middle, just past its radius of 3.2, so the two
    // parts join without the handle crossing the lens.
    p.ring(cx - 1.2, cy - 1.2, 3.2, c, 1.4);
    p.line(cx + 1.2, cy + 1.2, cx + 4, cy + 4, c, 1.6);
}

void star(Painter& p, double cx, double cy, double r, Rgb c)
{
    cairo_t* cr = p.cr();
    p.colour(c);
    // Ten corners 36 degrees apart alternate between the tips at r and the notches at 0.45 r. The
    // start angle of minus 90 degrees points up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        double a = -kPi / 2 + i * kPi / 5;
        double rr = i % 2 ? r * 0.45 : r;
        double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// One cycle of a fading wave from (x, y) over width: the instrument's mark.
void waveMark(Painter& p, double x, double y, double width, double height, Rgb c, double alpha,
              double lineWidth)
{
    cairo_t* cr = p.cr();
    p.colour(c, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i <= 40; ++i) {
        double px = x + i * width / 40;
        // Subtracting the sine puts the first half of the cycle above y. The last factor falls
        // from 1 to 0.5 along the wave: with a height of 7 the curve is 6.1 above the line at i =
        // 10 and 4.4 below it at i = 30.
        double py = y - std::sin(i / 40.0 * 2 * kPi) * height * (1 - i / 80.0);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
}

// On/off face of the sheet: the off image and the on image below it, each rows high.
void sheetToggle(Painter& p, const Palette& pal, Rect off, double pitch, const std::string& text)
{
    for (int state = 0; state < 2; ++state) {
        // The pitch counts from top to top, not from edge to edge: a face 21 high at pitch 22 has
        // its on image at row 22 and leaves row 21 empty, while at pitch 21 the two images touch.
        Rect r = off.moved(0, state * pitch);
        Rgb fill = state ? pal.accent : pal.face;
        p.fillRound(r, 3, fill);
        if (!state)
            p.strokeRound(r, 3, pal.faceEdge, 1);
        // An empty text leaves the face bare, for a caller that draws its own sign on it
        // afterwards.
        if (!text.empty())
            captionIn(p, text, r.inset(2, 0), fill, state ? pal.accentText : pal.faceText,
                      kCaptionSize);
    }
}

// The browser's button sheet. Kick buttons have four 24-pixel states stacked; on/off
// buttons two states of 21 or 22 rows (those drawn with a back offset of -1 leave
// their first row empty). The offsets are those the browser and dialogs name.
void buttonSheet(Painter& p, const Palette& pal)
{
    struct Kick {
        double x;
        double w;
        const char* text;
    };
    // Left edge, width and word of each button. The height is not listed because the loop below
    // gives them 24 rows per state, at 0, 24, 48 and 72.
    const Kick kicks[] = {
        {1, 64, "NEW"},      {68, 64, "RENAME"},  {135, 64, "COPY"},   {202, 64, "PASTE"},
        {269, 64, "EXPORT"}, {336, 64, "IMPORT"}, {403, 64, "SAVE"},   {470, 64, "INFO"},
        {537, 64, "DELETE"}, {604, 64, "RESCAN"}, {671, 64, "CANCEL"}, {805, 64, "SAVE AS"},
        {872, 64, "YES"},    {939, 64, "NO"},     {1007, 63, "OK"},    {1073, 64, "RETRY"},
        {1442, 100, "OPEN WEB PAGE"},
    };
    // The state number is both the row in the sheet and the look that stateButton draws, so the
    // two orders have to stay the same.
    for (const Kick& k : kicks)
        for (int state = 0; state < 4; ++state)
            stateButton(p, pal, {k.x, 24.0 * state, k.w, 24}, k.text, state, kCaptionSize + 1);

    // Include factory presets: the browser shows the face alone, 100 wide.
    sheetToggle(p, pal, {1340, 0, 100, 21}, 21, "FACTORY");
    // Favourite: the star stands on its own left of the face; the preset list cuts it
    // out from (1544, 1) for favourite rows.
    const auto& fav = resources::atlas::kFavouriteStar;
    // The star is drawn here rather than by sheetToggle, so its step of 22 rows must match the
    // pitch of the FAVOURITE face beside it.
    for (int state = 0; state < 2; ++state)
        star(p, fav.x + fav.width / 2.0, fav.y + 9 + 22 * state, 7,
             state ? pal.accent2 : mix(pal.accent2, pal.panel, 0.15));
    sheetToggle(p, pal, {1562, 0, 91, 21}, 22, "FAVOURITE");
    // The settings button is 21 rows high and drawn one row up: faces of 20 rows, 21 apart.
    sheetToggle(p, pal, {1653, 0, 55, 20}, 21, "SETUP");
    sheetToggle(p, pal, {1710, 0, 41, 21}, 22, "HISTORY");
    // No word here: the loop that follows puts a magnifier on both images, so it has to run after
    // this call or the faces would cover it.
    sheetToggle(p, pal, {1840, 0, 16, 21}, 22, "");
    for (int state = 0; state < 2; ++state) {
        // Picks the same fill as sheetToggle does for this state, so that textOn chooses an ink
        // that shows on the face really there. The sign sits at 1848, the middle of the face from
        // 1840 to 1856, and half way down its 21 rows.
        Rgb fill = state ? pal.accent : pal.face;
        magnifier(p, 1848, 10.5 + 22 * state, textOn(fill));
    }
    sheetToggle(p, pal, {1870, 0, 37, 21}, 21, "AI");

    // Small clear buttons (back offset -1) and the dialog close button.
    for (int state = 0; state < 4; ++state) {
        // The history button (1710, 45 wide) ends over the clear button's first three
        // columns, so that one's face keeps to the rest.
        for (double x : {1755.0, 1858.0}) {
            // Both widths end where the next face begins: 1755 + 7 is 1762, the store link, and
            // 1858 + 12 is 1870, the AI button. A wider face would run under that neighbour.
            double w = x == 1755 ? 7 : 12;
            Rect r{x, 24.0 * state, w, 22};
            // The same four looks as in stateButton: 1 is filled with the accent, 2 has a dimmed
            // sign, 3 a lighter face, and 0 is plain.
            Rgb fill = state == 1 ? pal.accent : state == 3 ? mix(pal.face, kWhite, 0.1) : pal.face;
            p.fillRound(r, 2, fill);
            cross(p, r, state == 2 ? mix(pal.faceText, fill, 0.6) : textOn(fill));
        }
        const auto& c = resources::atlas::kDialogClose;
        // The close button's states are stacked by its own height from the atlas, not by the 24
        // rows of the buttons above.
        Rect close{double(c.x), double(c.y + c.height * state), double(c.width), double(c.height)};
        Rgb fill = state == 1 ? pal.accent : state == 3 ? mix(pal.face, kWhite, 0.1) : pal.face;
        // The face is one pixel smaller than its cell on each side, which keeps stacked states
        // apart. The cross is measured from the whole cell and has the same middle.
        p.fillRound(close.inset(1), 3, fill);
        cross(p, close, state == 2 ? mix(pal.faceText, fill, 0.6) : textOn(fill));
    }

    // The online store link (an icon, no states).
    p.fillRound({1762, 0, 76, 22}, 3, pal.accent2);
    // Black is a preference: captionIn takes another ink if the theme's second accent is too dark
    // for it.
    captionIn(p, "PRESET STORE", {1764, 0, 72, 22}, pal.accent2, kBlack, kCaptionSize);

    // The global search pane's header behind its field.
    Rect field{1544, 67, 182, 22};
    p.fillRound(field, 4, rgb(0x141820));
    p.strokeRound(field, 4, pal.faceEdge, 1);
    magnifier(p, 1717, 77.5, pal.faceText);
}

void keyboard(Painter& p, Rect c)
{
    p.fill(c, rgb(0x0b0f14));
    // White keys are 13 wide at a pitch of 14, so one column of the dark ground separates them.
    // Three octaves of seven keys and one closing key make 22, ending 309 from the left edge.
    for (int k = 0; k < 22; ++k) {
        Rect key{c.x + 2 + 14 * k, c.y, 13, 61};
        p.fillRoundGradient(key, 1.5, kKeyWhite, mix(kKeyWhite, kBlack, 0.12));
    }
    // Offsets within an octave of 7 * 14 = 98. Each black key is centred on the gap between two
    // white ones: 9 + 4.5 is 13.5, the middle of the gap from 13 to 14. There is none at 37,
    // between the third and fourth white keys.
    const double blacks[5] = {9, 23, 51, 65, 79};
    // The black keys come after all white ones because they lie over them.
    for (int o = 0; o < 3; ++o) {
        for (double off : blacks) {
            Rect key{c.x + 2 + 98 * o + off, c.y, 9, 38};
            p.fillRoundGradient(key, 1.2, mix(kKeyBlack, kWhite, 0.12), kKeyBlack);
        }
    }
}

void stateIcon(Painter& p, const Palette& pal, int frame, Rect c)
{
    // The frame number packs three facts. From 4 up the row is selected; within each four, the
    // first two can expand; even frames are expanded. Frame 5 is thus selected, expandable and
    // collapsed, and gets an arrow to the right. Frames 2 and 3 look alike, as do 6 and 7, because
    // the expanded state shows only together with the arrow.
    bool selected = frame >= 4;
    bool expandable = (frame / 2) % 2 == 0;
    bool expanded = frame % 2 == 0;
    Rgb ink = selected ? pal.accent : mix(pal.label, pal.panel, 0.25);
    cairo_t* cr = p.cr();
    if (expandable) {
        double cx = c.x + 5, cy = c.y + c.h / 2;
        p.colour(ink);
        if (expanded) {
            cairo_move_to(cr, cx - 3.5, cy - 2);
            cairo_line_to(cr, cx + 3.5, cy - 2);
            cairo_line_to(cr, cx, cy + 2.5);
        } else {
            cairo_move_to(cr, cx - 2, cy - 3.5);
            cairo_line_to(cr, cx + 2.5, cy);
            cairo_line_to(cr, cx - 2, cy + 3.5);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // The body keeps its place when there is no arrow, so icons in a list line up. The tab above
    // it overlaps by one row, which leaves no seam.
    Rect body{c.x + 11, c.y + 3, 14, 10};
    p.fillRound({body.x, body.y - 2, 6, 3}, 1, ink);
    p.fillRound(body, 1.5, ink);
    if (expanded && expandable)
        p.fillRound({body.x + 1.5, body.y + 3, body.w - 3, body.h - 4.5}, 1,
                    mix(ink, kWhite, 0.35));
}

void leafIcon(Painter& p, const Palette& pal, int frame, Rect c)
{
    Rgb ink = frame ? pal.accent : mix(pal.label, pal.panel, 0.25);
    // Back to front: the sheet at i = 0 is the upper left one and must be painted last to lie on
    // top. Those behind it take more of the panel colour.
    for (int i = 2; i >= 0; --i)
        p.fillRound({c.x + 2 + i * 1.5, c.y + 2 + i * 2.5, 9, 7}, 1.2,
                    i == 0 ? ink : mix(ink, pal.panel, 0.2 * i));
}

void spinner(Painter& p, const Palette& pal, int frame, Rect c)
{
    double cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    for (int j = 0; j < 8; ++j) {
        // How many steps dot j trails the brightest one. Adding 8 keeps the remainder from going
        // negative: for frame 0 and j = 7 it is 1, the dot just passed. Dots run clockwise from
        // the top, so rising frames turn clockwise.
        int behind = (frame - j + 8) % 8;
        double a = -kPi / 2 + j * kPi / 4;
        // Gives 1, 0.68, 0.51 and 0.34 for the first four dots; from the fourth step behind, the
        // floor of 0.18 holds so the circle stays complete.
        double alpha = behind == 0 ? 1.0 : std::max(0.18, 0.85 - behind * 0.17);
        p.circle(cx + std::cos(a) * 5.5, cy + std::sin(a) * 5.5, 1.5, pal.accent, alpha);
    }
}

Rect part(const resources::atlas::SheetPart& s)
{
    return {double(s.x), double(s.y), double(s.width), double(s.height)};
}

void generationSheet(Painter& p, const Palette& pal)
{
    using namespace resources::atlas;
    // The dice is the one part here with states; logo, badge and ornament are drawn once, after
    // the loop.
    for (int state = 0; state < 4; ++state) {
        Rect dice = part(kDice).moved(0, kSheetStateHeight * state);
        Rect r = dice.inset(1);
        Rgb fill = state == 1 ? pal.accent : state == 3 ? mix(pal.face, kWhite, 0.1) : pal.face;
        p.fillRound(r, 4, fill);
        if (state != 1)
            p.strokeRound(r, 4, state == 3 ? pal.accent : pal.faceEdge, 1);
        Rgb pip = state == 2 ? mix(pal.faceText, fill, 0.6) : textOn(fill);
        const double pips[5][2] = {{-5, -5}, {5, -5}, {0, 0}, {-5, 5}, {5, 5}};
        for (const auto& d : pips)
            p.circle(dice.x + dice.w / 2 + d[0], dice.y + dice.h / 2 + d[1], 1.8, pip);
    }
    Rect logo = part(kGenerationLogo);
    p.text("AI", {logo.x, logo.y, 16, logo.h}, Font::SansBold, 11, pal.accent, Align::Left,
           pal.panel);
    // Three dots, the middle one raised, 4 apart. The two lines below repeat these offsets and
    // have to change with them.
    double nx = logo.x + 20, ny = logo.y + logo.h / 2;
    for (int i = 0; i < 3; ++i)
        p.circle(nx + 4 * i, ny + (i == 1 ? -2.5 : 2.5), 1.5, pal.accent2);
    p.line(nx, ny + 2.5, nx + 4, ny - 2.5, pal.accent2, 0.8);
    p.line(nx + 4, ny - 2.5, nx + 8, ny + 2.5, pal.accent2, 0.8);
    Rect badge = part(kRowBadge);
    double bx = badge.x + badge.w / 2, by = badge.y + badge.h / 2;
    p.circle(bx, by, badge.w / 2 - 3, mix(pal.panel, pal.accent, 0.15));
    p.ring(bx, by, badge.w / 2 - 3, pal.accent, 2);
    p.ring(bx, by, badge.w / 2 - 8, pal.accent, 1, 0.5);
    Rect ornament = part(kOrnament);
    // Twelve dashes at a pitch of 6. Odd ones start a row lower and are 2 high instead of 4, so
    // both sorts share the same middle line. The opacity climbs from 0.35 to 0.9.
    for (int i = 0; i < 12; ++i)
        p.fillRound({ornament.x + 2 + 6 * i, ornament.y + 2.0 + (i % 2), 4, 4 - (i % 2) * 2.0},
                    1.5, pal.accent, 0.35 + 0.05 * i);
}

} // namespace

// The background, dialog and icon drawings mix c with coordinates counted from 0, so for them c
// must start at the origin. A kind that is not listed draws nothing.
void drawBrowserPicture(Painter& p, const PictureSpec& spec, const Palette& pal, int frame,
                        Rect c)
{
    switch (spec.kind) {
    case Kind::BrowserBackground: {
        // Opaque to its corners: the browser hides the panels under it, which are then
        // not drawn at all.
        p.fill(c, pal.background);
        p.fillRound(c, 5, pal.panel);
        p.strokeRound(c, 5, pal.panelEdge, 1);
        p.fillRound({1, 1, c.w - 2, 26}, 4, pal.panelShade);
        p.line(1, 27, c.w - 1, 27, pal.panelEdge, 1);
        Rect left{8, 30, 254, 399};
        p.fillRound(left, 3, pal.screen);
        p.strokeRound(left, 3, pal.panelEdge, 1);
        // The preset list's split view lays the list out from its own left edge (275)
        // to the panel's right; the pane frames it there.
        Rect list{274, 27, 625, 345};
        p.fillRound(list, 3, pal.screen);
        p.strokeRound(list, 3, pal.panelEdge, 1);
        p.line(272, 375, 894, 375, pal.panelEdge, 1);
        p.line(268, 32, 268, 480, pal.panelEdge, 1);
        p.fillRound({271, 377, 106, 106}, 3, rgb(0x313842));
        p.fillRound({585, 380, 309, 62}, 3, pal.screen);
        p.text("LEVEL", {785, 444, 48, 12}, Font::SansBold, kCaptionSize, pal.label,
               Align::Centre, pal.panel);
        break;
    }
    case Kind::DialogPanel:
        p.fill(c, kDialogPanel);
        p.fill({0, 0, c.w, 40}, kDialogBand);
        p.line(0, 40, c.w, 40, pal.accent, 1, 0.8);
        p.fill({0, c.h - 44, c.w, 44}, mix(kDialogPanel, kBlack, 0.12));
        // The instrument's mark, not a sign: the one panel informs, warns and asks.
        waveMark(p, 14, 21, 22, 7, pal.accent, 1, 2);
        // Drawn last so that the outline also runs over the title band and the footer.
        p.strokeRound(c, 0, pal.faceEdge, 1);
        break;
    case Kind::ListPane:
        p.fillRound(c, 3, kPaneFill);
        p.strokeRound(c, 3, pal.panelEdge, 1);
        break;
    case Kind::DefaultIcon: {
        Rect r = c.inset(2);
        p.fillRoundGradient(r, 16, mix(pal.accent, kWhite, 0.1), mix(pal.accent, kBlack, 0.5));
        // The wave spans 18 to 82 around a height of 50, so it is centred in a picture 100 pixels
        // square; it does not scale with c.
        waveMark(p, 18, 50, 64, 22, kWhite, 0.95, 5);
        break;
    }
    case Kind::MenuDots:
        p.fillRound(c, 3, pal.face);
        p.strokeRound(c, 3, pal.faceEdge, 1);
        for (int i = -1; i <= 1; ++i)
            p.circle(c.x + c.w / 2, c.y + c.h / 2 + 5 * i, 1.6, pal.faceText);
        break;
    case Kind::Keyboard: keyboard(p, c); break;
    case Kind::Spinner: spinner(p, pal, frame, c); break;
    case Kind::StateIcons: stateIcon(p, pal, frame, c); break;
    case Kind::LeafIcons: leafIcon(p, pal, frame, c); break;
    case Kind::CheckBox: {
        Rect r = c.inset(1.5);
        if (frame) {
            p.fillRound(r, 2.5, pal.accent);
            Rgb ink = textOn(pal.accent);
            // The two strokes of the tick share their low point at 42 % of the width; move it in
            // both lines.
            p.line(r.x + 3, r.y + r.h / 2, r.x + r.w * 0.42, r.bottom() - 3.5, ink, 2);
            p.line(r.x + r.w * 0.42, r.bottom() - 3.5, r.right() - 2.5, r.y + 3, ink, 2);
        } else {
            p.fillRound(r, 2.5, pal.screen);
            p.strokeRound(r, 2.5, pal.faceEdge, 1.2);
        }
        break;
    }
    case Kind::ButtonSheet: buttonSheet(p, pal); break;
    case Kind::GenerationSheet: generationSheet(p, pal); break;
    default: break;
    }
}

} // namespace orvik::skins

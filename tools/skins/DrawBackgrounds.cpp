#include "tools/skins/Drawing.h"

#include "tools/skins/Layout.h"

#include <algorithm>
#include <cmath>

namespace orvik::skins {

namespace {

constexpr double kPlateRadius = 5;

bool intersects(Rect a, Rect b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// A page drawn over the window (page non-null) leaves out the separators between the
// pages it replaces, and keeps those along its edges.
void drawPlate(Painter& p, const Palette& pal, const Plate& plate, const Rect* page)
{
    Rect r = p.snap(plate.r);
    p.fillRound(r, kPlateRadius, pal.panel);
    p.strokeRound(r, kPlateRadius, pal.panelEdge, 1);
    for (const Divider& d : plate.dividers)
        if (!page || d.x <= page->x + 1 || d.x >= page->right() - 1)
            p.line(d.x, r.y + kDividerInset, d.x, d.bottom - kDividerInset, pal.panelEdge, 1);
}

void drawDecor(Painter& p, const Palette& pal, const Decor& d)
{
    Rect r = p.snap(d.r);
    switch (d.kind) {
    case DecorKind::Screen:
        p.fillRound(r, 3, pal.screen);
        p.line(r.x + 3, r.y + r.h / 2, r.right() - 3, r.y + r.h / 2, pal.screenGrid, 1);
        for (int i = 1; i < 4; ++i) {
            double x = p.snap(r.x + r.w * i / 4) + 0.5 / p.zoom();
            p.line(x, r.y + 3, x, r.bottom() - 3, pal.screenGrid, 1, 0.6);
        }
        p.strokeRound(r, 3, pal.screenEdge, 1);
        break;
    case DecorKind::ReadOut:
        p.fillRound(r, 2.5, pal.screen);
        p.strokeRound(r, 2.5, pal.screenEdge, 1);
        break;
    case DecorKind::TrackV: {
        double cx = r.x + r.w / 2;
        p.fillRound(p.snap(Rect{cx - 2, r.y + 4, 4, r.h - 8}), 2, pal.groove);
        // Ticks on whole device pixels: a line between two rows would show at half strength.
        for (int i = 0; i <= 8; ++i) {
            double y = r.y + 6 + (r.h - 12) * i / 8;
            p.fill(p.snap(Rect{r.x + 1, y - 0.5, 4, 1}), pal.groove);
        }
        break;
    }
    case DecorKind::TrackH: {
        double cy = r.y + r.h / 2;
        p.fillRound(p.snap(Rect{r.x + 4, cy - 2, r.w - 8, 4}), 2, pal.groove);
        double top = r.y + 2;
        p.fill(p.snap(Rect{r.x + r.w / 2 - 0.5, top, 1, cy - 4 - top}), pal.groove);
        break;
    }
    case DecorKind::Divider:
        p.line(d.r.x, d.r.y, d.r.x, d.r.bottom(), pal.panelEdge, 1);
        break;
    case DecorKind::Rule:
        p.line(d.r.x, d.r.y, d.r.right(), d.r.y, pal.panelEdge, 1);
        break;
    case DecorKind::Well:
        p.fillRound(r, 3, pal.panelShade);
        p.strokeRound(r, 3, pal.panelEdge, 1);
        break;
    case DecorKind::Cells: {
        Rect row{r.x, r.y, p.snap(d.r.x + d.r.w * 8) - r.x, r.h};
        p.fillRound(row, 2.5, pal.screen);
        for (int i = 1; i < 8; ++i) {
            double x = p.snap(d.r.x + d.r.w * i);
            p.line(x, row.y + 1, x, row.bottom() - 1, pal.screenGrid, 1);
        }
        p.line(row.x + 2, row.y + row.h / 2, row.right() - 2, row.y + row.h / 2, pal.screenGrid,
               1, 0.5);
        p.strokeRound(row, 2.5, pal.screenEdge, 1);
        break;
    }
    }
}

void drawLabel(Painter& p, const Palette& pal, const Label& l)
{
    switch (l.style) {
    case LabelStyle::Title:
        p.text(l.text, l.box, Font::SansBold, kTitleSize, pal.title, l.align, pal.panel);
        break;
    case LabelStyle::Caption:
        p.text(l.text, l.box, Font::SansBold, kCaptionSize, pal.label, l.align, pal.panel);
        break;
    case LabelStyle::Note:
        p.text(l.text, l.box, Font::Sans, kCaptionSize, pal.label, l.align, pal.panel);
        break;
    case LabelStyle::Logo: {
        // The name set wide, with an accent bar under it.
        std::string spaced;
        for (char c : l.text) {
            if (!spaced.empty())
                spaced += ' ';
            spaced += c;
        }
        p.text(spaced, l.box, Font::SansBold, 14, pal.title, l.align, pal.panel);
        double w = 26;
        p.fillRound({l.box.x + (l.box.w - w) / 2, l.box.bottom() + 1, w, 2}, 1, pal.accent);
        break;
    }
    }
}

// Decor, title and captions of one section, in section coordinates.
void drawSectionContent(Painter& p, const Palette& pal, const SectionLayout& l, const char* title)
{
    for (const Decor& d : l.decor)
        drawDecor(p, pal, d);
    if (title && *title && l.titleBox.w > 0)
        drawLabel(p, pal, {title, l.titleBox, Align::Left, LabelStyle::Title});
    for (const Label& label : l.labels)
        drawLabel(p, pal, label);
}

void inSection(Painter& p, const SectionLayout& l, auto&& draw)
{
    cairo_save(p.cr());
    cairo_translate(p.cr(), l.area.x, l.area.y);
    draw();
    cairo_restore(p.cr());
}

// The window without the strip: background, plates, and the sections that have no
// background picture of their own. limit restricts the work to what can show; page is
// the page drawn over the window, if any.
void drawScene(Painter& p, const Palette& pal, Rect limit, const Rect* page)
{
    p.fill({0, 0, kWindowWidth, kWindowHeight}, pal.background);
    for (const Plate& plate : plates())
        if (intersects(plate.r, limit))
            drawPlate(p, pal, plate, page);
    for (const SectionLayout& l : sections()) {
        if (!l.backgrounds.empty() || l.onStrip || !intersects(l.area, limit))
            continue;
        inSection(p, l, [&] { drawSectionContent(p, pal, l, l.title); });
    }
}

void drawStrip(Painter& p, const Palette& pal)
{
    p.fill({0, 0, kPerformanceShift, kWindowHeight}, pal.background);
    drawPlate(p, pal, {stripPlate(), {}}, nullptr);
    for (const SectionLayout& l : sections())
        if (l.onStrip)
            inSection(p, l, [&] { drawSectionContent(p, pal, l, l.title); });
}

} // namespace

void drawBackground(Painter& p, const PictureSpec& spec, const Palette& pal)
{
    cairo_t* cr = p.cr();
    if (spec.kind == Kind::FrameBackground) {
        if (spec.id == 28) {
            p.fill({0, 0, kWindowWidthWithStrip, kWindowHeight + 1}, pal.background);
            drawStrip(p, pal);
            cairo_save(cr);
            cairo_translate(cr, kPerformanceShift, 0);
            drawScene(p, pal, {0, 0, kWindowWidth, kWindowHeight}, nullptr);
            cairo_restore(cr);
        } else {
            p.fill({0, 0, kWindowWidth, kWindowHeight + 1}, pal.background);
            drawScene(p, pal, {0, 0, kWindowWidth, kWindowHeight}, nullptr);
        }
        return;
    }
    const SectionLayout* l = sectionForBackground(spec.id);
    if (!l)
        return;
    // A section shows the piece of the window it covers, so seams between a page and
    // what lies around it (the mixer over the oscillator page) cannot show.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, l->area.w, l->area.h);
    cairo_clip(cr);
    cairo_translate(cr, -l->area.x, -l->area.y);
    drawScene(p, pal, l->area, &l->area);
    cairo_restore(cr);
    drawSectionContent(p, pal, *l, spec.caption);
}

} // namespace orvik::skins

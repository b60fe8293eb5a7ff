#include "panels/PanelTestSupport.h"

#include "editor/SectionTable.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CControl.h"
#include "platform/gui/controls/CMovieBitmap.h"
#include "platform/gui/menus/COptionMenu.h"
#include "tools/skins/Catalogue.h"
#include "tools/skins/Drawing.h"
#include "tools/skins/Layout.h"
#include "tools/skins/Palette.h"
#include "tools/skins/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

// The whole editor as the panels build it, read against the skins drawn under it: every
// control lies inside one frame of the window, and every control that carries a parameter
// is named by a caption that stands by it and by no other control.

namespace orvik::test {
namespace {

// A rectangle in window pixels at 100 %, without the performance strip's shift.
struct Box {
    double left, top, right, bottom;
};

Box boxOf(const skins::Rect& r) { return {r.x, r.y, r.right(), r.bottom()}; }

Box moved(const Box& b, double dx, double dy) { return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}; }

// The space between two boxes, across and down added: a caption centred under one
// control stands apart from another that only comes near it across a corner.
double gap(const Box& a, const Box& b) {
    const double dx = std::max({0.0, a.left - b.right, b.left - a.right});
    const double dy = std::max({0.0, a.top - b.bottom, b.top - a.bottom});
    return dx + dy;
}

double area(const Box& b) { return std::max(0.0, b.right - b.left) * std::max(0.0, b.bottom - b.top); }

// One box lies mostly on the other (a drag area on its menu, a read-out in its box).
bool liesOn(const Box& a, const Box& b) {
    const Box common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    return common.right > common.left && common.bottom > common.top &&
           area(common) >= 0.5 * std::min(area(a), area(b));
}

bool inside(const Box& inner, const Box& outer, double margin = 0) {
    return inner.left >= outer.left + margin && inner.top >= outer.top + margin &&
           inner.right <= outer.right - margin && inner.bottom <= outer.bottom - margin;
}

std::string describe(const Box& b) {
    std::ostringstream s;
    s << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
    return s.str();
}

struct Control {
    int32_t slot;
    int32_t parameter;
    int32_t picture; // skin base id, -1 without a picture
    Box box;         // the control's rectangle
    Box seen;        // the part of it its picture shows
    bool display;    // a lamp or read-out: shows, takes no gesture
    bool menu;       // a list parameter's menu (menus carry no parameter index themselves)
};

// The part of a picture's first frame that shows (a knob's ring stops short of its
// square's bottom), as a fraction of the frame.
struct Shown {
    double left = 0, top = 0, right = 1, bottom = 1;
};

Shown shownPart(int32_t picture) {
    static std::map<int32_t, Shown> known;
    if (auto it = known.find(picture); it != known.end())
        return it->second;
    Shown shown;
    const skins::PictureSpec* spec = skins::findPicture(picture);
    if (spec && spec->id < skins::kFirstSharedId) {
        const skins::Picture p = skins::renderPicture(picture, 0, 1);
        const int rows = p.height / spec->frames;
        int left = p.width, top = rows, right = -1, bottom = -1;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < p.width; ++x)
                if ((p.pixels[std::size_t(y) * p.width + x] >> 24) > 64) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        if (right > left)
            shown = {double(left) / p.width, double(top) / rows, double(right) / p.width, double(bottom) / rows};
    }
    return known[picture] = shown;
}

std::string describe(const Control& c) {
    return "slot " + std::to_string(c.slot) + " picture " + std::to_string(c.picture) + " parameter " +
           std::to_string(c.parameter) + " at " + describe(c.box);
}

// A frame line: a plate's separator or a page's own divider, vertical at x.
struct Line {
    double x, top, bottom;
};

struct Frame {
    Box box;
    std::vector<Line> lines;
};

struct Caption {
    std::string text;
    Box ink;
};

// Pictures that carry their control's name on the control itself.
bool namesItself(int32_t picture) {
    const skins::PictureSpec* spec = skins::findPicture(picture);
    if (!spec || !*spec->caption)
        return false;
    using K = skins::Kind;
    switch (spec->kind) {
    case K::Toggle:
    case K::LedToggle:
    case K::Kick:
    case K::KickExt:
    case K::Tabs:
    case K::VerticalTabs:
    case K::MainMenu:
    case K::Mute:
        return true;
    case K::Rocker: // a rocker names itself with a word between its two arrows
        return std::count(spec->caption, spec->caption + std::strlen(spec->caption), '|') == 2 &&
               std::string(spec->caption).find("||") == std::string::npos;
    default:
        return false;
    }
}

// What the skins draw under a section: its captions, its own lines and its displays,
// in window pixels at 100 %.
struct SectionSkin {
    Box area;
    bool ownPicture = false;
    bool onTop = false; // no picture of its own: it lies over the pages under it
    std::vector<Caption> captions;
    std::vector<Line> dividers;
    std::vector<Box> displays;
};

const skins::SectionLayout* layoutOfSlot(const SectionPlace& place) {
    if (place.background >= 0)
        return skins::sectionForBackground(place.background);
    for (const skins::SectionLayout& l : skins::sections())
        if (l.backgrounds.empty() && l.area.x == place.x && l.area.y == place.y)
            return &l;
    return nullptr;
}

// The skins of the synthesizer's sections (slots 0 to 33) and the window's frames.
struct SkinModel {
    std::vector<Frame> frames;
    std::vector<Frame> stripFrames;
    std::map<int32_t, SectionSkin> sections;

    SkinModel() {
        for (const skins::Plate& plate : skins::plates()) {
            Frame f{boxOf(plate.r), {}};
            for (const skins::Divider& d : plate.dividers)
                f.lines.push_back({d.x, plate.r.y + skins::kDividerInset, d.bottom - skins::kDividerInset});
            frames.push_back(f);
        }
        stripFrames.push_back({boxOf(skins::stripPlate()), {}});

        const skins::Picture window = skins::renderPicture(28, 0, 1);
        for (int32_t slot = 0; slot <= kPerformancePanelSlot; ++slot) {
            const SectionPlace& place = sectionPlaces()[std::size_t(slot)];
            const skins::SectionLayout* layout = layoutOfSlot(place);
            if (!layout)
                continue;
            SectionSkin& s = sections[slot];
            s.area = boxOf(layout->area);
            s.ownPicture = place.background >= 0;
            s.onTop = !s.ownPicture && !layout->onStrip;
        }
        for (auto& [slot, s] : sections) {
            const SectionPlace& place = sectionPlaces()[std::size_t(slot)];
            const skins::SectionLayout* layout = layoutOfSlot(place);
            auto keep = [&](const skins::TextRecord& t, double dx) {
                // Titles and headings are larger than captions and name no single control.
                if (t.sizeAt100 > skins::kCaptionSize)
                    return;
                const Box ink{t.inkLeft + dx, t.inkTop, t.inkRight + dx, t.inkBottom};
                if (!inside(ink, s.area))
                    return;
                // A page's picture shows the captions of the sections that lie over it.
                for (const auto& [other, o] : sections)
                    if (other != slot && o.onTop && s.ownPicture && inside(ink, o.area))
                        return;
                s.captions.push_back({t.text, ink});
            };
            if (s.ownPicture) {
                for (skins::TextRecord t : skins::renderPicture(place.background, 0, 1).texts) {
                    t.inkTop += s.area.top;
                    t.inkBottom += s.area.top;
                    keep(t, s.area.left);
                }
            } else {
                for (const skins::TextRecord& t : window.texts)
                    keep(t, layout->onStrip ? 0 : -kPerformancePanelShift);
            }
            for (const skins::Decor& d : layout->decor) {
                const Box r = moved(boxOf(d.r), s.area.left, s.area.top);
                switch (d.kind) {
                case skins::DecorKind::Divider:
                    s.dividers.push_back({r.left, r.top, r.bottom});
                    break;
                case skins::DecorKind::Cells: // one cell given, eight in the row
                    s.displays.push_back({r.left, r.top, r.left + 8 * (r.right - r.left), r.bottom});
                    break;
                case skins::DecorKind::Screen:
                case skins::DecorKind::ReadOut:
                case skins::DecorKind::Well:
                    s.displays.push_back(r);
                    break;
                default:
                    break;
                }
            }
        }
    }
};

const SkinModel& skinModel() {
    static const SkinModel model;
    return model;
}

constexpr int32_t kMixerSlot = 2;

// Half the width of a frame's line: a control keeps clear of it.
constexpr double kStroke = 0.5;

bool crossesLine(const Box& b, const Line& l) {
    return b.top < l.bottom && b.bottom > l.top && b.left < l.x + kStroke && b.right > l.x - kStroke;
}

std::vector<std::string> frameFaults(const std::vector<Control>& all) {
    const SkinModel& skin = skinModel();
    std::vector<std::string> faults;
    for (const Control& c : all) {
        const SectionSkin& section = skin.sections.at(c.slot);
        const auto& frames = c.slot == kPerformancePanelSlot ? skin.stripFrames : skin.frames;
        const Frame* home = nullptr;
        for (const Frame& f : frames)
            if (inside(c.box, f.box, kStroke))
                home = &f;
        std::string fault;
        if (!home)
            fault = "lies in no frame";
        else
            for (const Line& l : home->lines) {
                // A page's own picture hides the separators between the pages it replaces.
                if (section.ownPicture && l.x > section.area.left + 1 && l.x < section.area.right - 1)
                    continue;
                if (crossesLine(c.box, l))
                    fault = "crosses the line at x " + std::to_string(l.x);
            }
        for (const Line& l : section.dividers)
            if (crossesLine(c.box, l))
                fault = "crosses the divider at x " + std::to_string(l.x);
        if (!fault.empty())
            faults.push_back(describe(c) + " " + fault);
    }
    return faults;
}

// Every parameter's control and every list menu; of the lamps, those beside the macros
// and the modulation wheel, which show a state of their own.
bool mustBeNamed(const Control& c) {
    return c.display ? c.slot == kPerformancePanelSlot && c.picture == 601 : c.parameter >= 0 || c.menu;
}

std::vector<std::string> captionFaults(const std::vector<Control>& all) {
    const SkinModel& skin = skinModel();
    std::vector<std::string> faults;
    for (const auto& [slot, section] : skin.sections) {
        // Controls that lie on one another (a menu, its drag area) or show one parameter
        // are one group, named once. Read-outs take part only where they must be named.
        std::vector<const Control*> mine;
        for (const Control& c : all)
            if (c.slot == slot && (!c.display || mustBeNamed(c)))
                mine.push_back(&c);
        std::vector<std::size_t> root(mine.size());
        std::iota(root.begin(), root.end(), 0);
        auto find = [&](std::size_t i) {
            while (root[i] != i)
                i = root[i] = root[root[i]];
            return i;
        };
        for (std::size_t i = 0; i < mine.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (liesOn(mine[i]->box, mine[j]->box) ||
                    (mine[i]->parameter >= 0 && mine[i]->parameter == mine[j]->parameter))
                    root[find(i)] = find(j);
        std::map<std::size_t, std::vector<const Control*>> groups;
        for (std::size_t i = 0; i < mine.size(); ++i)
            groups[find(i)].push_back(mine[i]);
        auto distance = [](const std::vector<const Control*>& g, const Box& b) {
            double d = 1e9;
            for (const Control* c : g)
                d = std::min(d, gap(c->seen, b));
            return d;
        };

        // Each caption belongs to the nearest group; it must stand close to it and
        // clearly farther from every other group and every other group's caption.
        const std::vector<Caption>& captions = section.captions;
        std::vector<std::size_t> owner(captions.size());
        std::vector<double> own(captions.size(), 1e9);
        for (std::size_t t = 0; t < captions.size(); ++t)
            for (const auto& [key, g] : groups)
                if (double d = distance(g, captions[t].ink); d < own[t]) {
                    own[t] = d;
                    owner[t] = key;
                }
        std::map<std::size_t, int> named;
        for (std::size_t t = 0; t < captions.size(); ++t) {
            const Caption& caption = captions[t];
            std::string fault;
            if (own[t] > 6) {
                fault = "stands by no control";
            } else {
                const double clear = 2 * own[t] + 2;
                for (const auto& [key, g] : groups)
                    if (key != owner[t] && distance(g, caption.ink) < clear)
                        fault = "stands as near to " + describe(*g.front());
                for (std::size_t u = 0; u < captions.size(); ++u)
                    if (owner[u] != owner[t] && gap(captions[u].ink, caption.ink) < clear)
                        fault = "stands as near to the caption \"" + captions[u].text + "\"";
            }
            if (fault.empty())
                ++named[owner[t]];
            else
                faults.push_back("slot " + std::to_string(slot) + " caption \"" + caption.text + "\" at " +
                                 describe(caption.ink) + " " + fault);
        }

        for (const auto& [key, g] : groups) {
            if (named[key] > 0 || std::none_of(g.begin(), g.end(), [](const Control* c) { return mustBeNamed(*c); }))
                continue;
            if (std::any_of(g.begin(), g.end(), [](const Control* c) { return namesItself(c->picture); }))
                continue;
            // The mixer's strips are named beside their mute buttons, under the level knobs.
            if (slot == kMixerSlot)
                continue;
            // Step cells, curve segments and the fade-in lie on the display they edit.
            if (std::all_of(g.begin(), g.end(), [&](const Control* c) {
                    return std::any_of(section.displays.begin(), section.displays.end(),
                                       [&](const Box& d) { return inside(c->box, d, -1); });
                }))
                continue;
            faults.push_back(describe(*g.front()) + " has no caption");
        }
    }
    return faults;
}

class SkinCaptionsTest : public PanelFixture {
protected:
    // Every control of the synthesizer's sections, in window pixels at 100 %.
    std::vector<Control> controls(int32_t theme, bool strip) {
        std::vector<Control> out;
        for (int32_t slot = 0; slot <= kPerformancePanelSlot; ++slot)
            if (Section* s = section(slot)) {
                const bool shifted = strip && !sectionPlaces()[std::size_t(slot)].fixedPlace;
                collect(s, slot, shifted ? kPerformancePanelShift : 0, theme, out);
            }
        return out;
    }

    void collect(vstgui::CViewContainer* container, int32_t slot, double shift, int32_t theme,
                 std::vector<Control>& out) {
        const double z = zoom();
        container->forEachChild([&](vstgui::CView* view) {
            if (auto* inner = view->asViewContainer())
                collect(inner, slot, shift, theme, out);
            auto* control = dynamic_cast<vstgui::CControl*>(view);
            if (!control)
                return;
            vstgui::CRect r = control->getViewSize();
            control->localToFrame(r);
            if (r.getWidth() <= 0 || r.getHeight() <= 0)
                return;
            const vstgui::CBitmap* bitmap = control->getBackground();
            const int32_t picture = bitmap && bitmap->getResourceId() >= 0 ? bitmap->getResourceId() % 1000 : -1;
            Box box{r.left / z - shift, r.top / z, r.right / z - shift, r.bottom / z};
            // A glowing lamp's picture holds its glow around the lamp: the lamp is what must fit.
            if ((picture == 601 || picture == 602) && skins::palette(theme).lampGlow) {
                const double m = skins::kLampGlowMargin;
                box = {box.left + m, box.top + m, box.right - m, box.bottom - m};
            }
            const Shown shown = shownPart(picture);
            const double w = box.right - box.left;
            const double h = box.bottom - box.top;
            const Box seen{box.left + shown.left * w, box.top + shown.top * h, box.left + shown.right * w,
                           box.top + shown.bottom * h};
            out.push_back({slot, control->getParameterIndex(), picture, box, seen,
                           dynamic_cast<vstgui::CMovieBitmap*>(control) != nullptr,
                           dynamic_cast<vstgui::COptionMenu*>(control) != nullptr});
        });
    }
};

// No control crosses the outline of its plate or a separator drawn on it. Themes differ
// only in the lamps' glow and the strip moves everything by whole pixels at every scale,
// so a plain and a glowing theme at every scale, the others at 150 %, cover them all.
TEST_F(SkinCaptionsTest, EveryControlLiesInsideOneFrame) {
    const struct {
        int32_t theme, scale;
        bool strip;
    } cases[] = {{0, 1, true}, {0, 2, true}, {0, 3, true}, {3, 1, true}, {3, 2, true},
                 {3, 3, true}, {1, 2, true}, {2, 2, true}, {4, 2, true}, {0, 2, false}};
    for (const auto& c : cases) {
        build(c.theme, c.scale, c.strip);
        for (const std::string& f : frameFaults(controls(c.theme, c.strip)))
            ADD_FAILURE() << "theme " << c.theme << " scale " << c.scale << " strip " << c.strip << ": " << f;
    }
}

// Captions are the same in every theme; the controls stand where the panels put them.
TEST_F(SkinCaptionsTest, EveryParameterHasACaptionOfItsOwn) {
    for (int32_t scale : {1, 3}) {
        build(0, scale, true);
        for (const std::string& f : captionFaults(controls(0, true)))
            ADD_FAILURE() << "scale " << scale << ": " << f;
    }
}

} // namespace
} // namespace orvik::test

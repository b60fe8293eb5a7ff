/*
 * Gives the browser's lists their shared key handling, row metrics and icon drawing. The
 * constructor reads scale, zoom, bus and icons from the owner, and the font and row height follow
 * from them. A key takes two steps: dbOnKeyDown claims it by returning the list's own number, and
 * processKey later acts on the event only if it carries that number. Derived lists join in by
 * overriding keyAnswer, takesKey and onKey.
 */
#include "browser/DataBrowserDelegateBase.h"

#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "editor/Section.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "presets/Chunk.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

// Icons of the highest scale sit a little off when the surface draws at twice the
// resolution; they are nudged back then.
bool nudgedAtDoubleResolution(vstgui::CDrawContext* context, int32_t guiScale) {
    // Comparing with 1.99 lets a factor rounded slightly below 2 still count as double.
    return context->getScaleFactor() > 1.99 && guiScale == 3;
}

} // namespace

bool DataBrowserDelegateBase::takesKey(int32_t virtualKey) const {
    return virtualKey == vstgui::VKEY_RETURN || virtualKey == vstgui::VKEY_UP || virtualKey == vstgui::VKEY_DOWN;
}

int32_t DataBrowserDelegateBase::dbOnKeyDown(const vstgui::VstKeyCode& key, vstgui::CDataBrowser*) {
    const int32_t answer = keyAnswer();
    return answer >= 0 && takesKey(key.virt) ? answer : -1;
}

bool DataBrowserDelegateBase::processKey(IEvent* event) {
    if (!event || event->getType() != OnKeydownEvent::kId)
        return false;
    auto* key = static_cast<OnKeydownEvent*>(event);
    const int32_t answer = keyAnswer();
    if (answer >= 0 && key->result() == answer)
        onKey(key->key().virtualKey);
    // Also true for another list's key, so the result says what kind of event it was, not that
    // onKey ran.
    return true;
}

int32_t DataBrowserDelegateBase::steppedRow(int32_t selected, int32_t count, int32_t virtualKey) {
    if (virtualKey == vstgui::VKEY_UP && selected > 0)
        return selected - 1;
    if (virtualKey == vstgui::VKEY_DOWN && selected < count - 1)
        return selected < 0 ? 0 : selected + 1;
    // An empty list with no selection stays at -1: for down, -1 < 0 - 1 is false, so row 0 is not
    // returned.
    return selected;
}

vstgui::CCoord DataBrowserDelegateBase::fontSizeForScale(int32_t guiScale) {
    switch (guiScale) {
    case 2:
        return 18;
    case 3:
        return 24;
    // Also catches the -1 that guiScale keeps without an owner or chunk.
    default:
        return 12;
    }
}

DataBrowserDelegateBase::DataBrowserDelegateBase(Section* owner) : owner(owner) {
    if (owner) {
        if (Chunk* chunk = owner->getChunk())
            guiScale = chunk->getGuiScale();
        zoom = owner->getZoom();
        bus = owner->getEventBus();
        stateIcons = owner->getBitmap(kStateIconsId);
        leafIcons = owner->getBitmap(kLeafIconsId);
    }
    font = vstgui::makeOwned<vstgui::CFontDesc>("Arial", fontSizeForScale(guiScale));
}

void DataBrowserDelegateBase::beforeDelete() {
    font.reset();
    // Subscriptions must end while the object still exists, or the bus would keep a pointer to a
    // deleted receiver.
    if (bus)
        bus->unsubscribeAll(this);
    stateIcons.reset();
    leafIcons.reset();
}

vstgui::CCoord DataBrowserDelegateBase::dbGetRowHeight(vstgui::CDataBrowser*) {
    // At zoom 1.5 with the 18 point font this gives 1 + 18 + 6 = 25. The font must exist, so no
    // call may follow beforeDelete.
    if (rowHeight < 0)
        rowHeight = static_cast<int32_t>((zoom - 1.0) * 2.0 + font->getSize() + 6.0);
    return rowHeight;
}

vstgui::CCoord TreeListDelegate::dbGetCurrentColumnWidth(int32_t, vstgui::CDataBrowser* browser) {
    // A 200 pixel list leaves 186, which wins over a widest label of 150. Without a browser, the
    // unmeasured -1 becomes 0.
    const vstgui::CCoord room = browser ? browser->getViewSize().getWidth() - kTreeScrollbarRoom : 0;
    return std::max<vstgui::CCoord>(columnWidth, room);
}

vstgui::CCoord DataBrowserDelegateBase::stateIconWidth() const {
    return stateIcons ? stateIcons->getWidth() : 0;
}

void DataBrowserDelegateBase::drawIcon(vstgui::CDrawContext* context, const vstgui::CRect& rect, bool selected,
                                       bool expanded, bool leaf, int32_t level, bool expandable) {
    vstgui::CBitmap* strip = leaf ? leafIcons.get() : stateIcons.get();
    if (!context || !strip)
        return;
    const bool nudge = nudgedAtDoubleResolution(context, guiScale);
    vstgui::CCoord frameHeight = 0;
    vstgui::CCoord left = rect.left + level * 6;
    int32_t frame = 0;
    if (leaf) {
        frameHeight = strip->getHeight() / kLeafIconFrames;
        left += 12;
        frame = selected ? 1 : 0;
    } else {
        frameHeight = std::trunc(strip->getHeight() / kStateIconFrames);
        // Selected adds 4, not expandable adds 2 and collapsed adds 1, so a selected, expandable,
        // collapsed folder uses frame 5 of 0 to 7.
        frame = ((selected ? 1 : 0) * 2 + (expandable ? 0 : 1)) * 2 + (expanded ? 0 : 1);
    }
    const vstgui::CCoord top = rect.top + (rect.getHeight() - frameHeight) / 2 - 1;
    vstgui::CRect dest(left, top, left + strip->getWidth(), top + frameHeight);
    vstgui::CPoint source(0, frame * frameHeight);
    if (nudge) {
        if (leaf) {
            source.y += 0.25;
            if (selected)
                dest.bottom += 2;
        } else {
            // Source and top edge move down together, so the picture stays in place and only its
            // outer rows are left out.
            source.y += 1;
            dest.top += 1;
            dest.bottom -= 1;
        }
    }
    context->drawBitmap(strip, dest, source, 1.0f);
}

} // namespace orvik

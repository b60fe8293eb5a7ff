/*
 * Carries parameter values between a section's controls and the effect it forwards to, and
 * supplies the position and lookup helpers that panels build on. An edited value is read from the
 * bank when there is one, a copied run straight from getParameter; a paste writes through
 * setParameterFromGui and leaves the controls to queued messages. valueChanged, setParameterValue
 * and redraw do nothing here, so a panel overrides those it needs.
 */
#include "editor/Section.h"

#include "core/queues/UIMessages.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CFrame.h"

namespace orvik {

// The symbol displays' type is complete where they are made; the map's deleters come
// from there, so this file needs only the declaration.
class CSymbolDisplay;

Section::Section(EffectBase* effect, int32_t slot, int32_t baseParameterIndex, const vstgui::CRect& rect,
                 vstgui::CFrame* frame, vstgui::CBitmap* background)
    : EffectBaseDelegate(effect), vstgui::CViewContainer(rect), baseParameterIndex(baseParameterIndex), slot(slot),
      zoom(effect->getZoom()), theme(effect->getTheme()), frame(frame) {
    setBackground(background);
    setTransparency(true);
}

Section::~Section() {
    setWantsIdle(false);
    symbolDisplays.clear();
}

void Section::valueChanged(vstgui::CControl* control) { (void)control; }

void Section::setParameterValue(int32_t index, float value) {
    (void)index;
    (void)value;
}

// Without a bank the value from getParameter stands in. The index is used as given;
// baseParameterIndex is not added.
float Section::editedValue(int32_t index) {
    Bank* bank = getBank();
    return bank ? bank->parameterDescriptor(index)->currentValue() : getParameter(index);
}

void Section::copyParameters(int32_t first, std::span<float> values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = getParameter(first + static_cast<int32_t>(i));
}

void Section::pasteParameters(int32_t first, std::span<const float> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int32_t index = first + static_cast<int32_t>(i);
        setParameterFromGui(index, values[i]);
        postToEditor(ToUIMessage{ToUIMessage::ParameterChanged, index, values[i]});
    }
}

void Section::showValue(vstgui::CControl* control, float value) {
    if (!control)
        return;
    control->setValue(value);
    control->invalid();
}

void Section::redraw() {}

vstgui::CFrame* Section::getFrame() const {
    // The qualified call is needed: a plain getFrame() would pick this override again and recurse
    // without end.
    vstgui::CFrame* attachedTo = vstgui::CViewContainer::getFrame();
    return attachedTo ? attachedTo : frame;
}

CSymbolDisplay* Section::getSymbolDisplay(int32_t tag) const {
    auto it = symbolDisplays.find(tag);
    return it == symbolDisplays.end() ? nullptr : it->second.get();
}

void Section::registerSymbolDisplay(int32_t tag, std::shared_ptr<CSymbolDisplay> display) {
    symbolDisplays[tag] = std::move(display);
}

// The zoomed position is cut before the offset is applied, not after: x = 33 at zoom 1.5 gives
// 49.5 and goes in as 49.
vstgui::CPoint Section::controlOrigin(int32_t baseId, double x, double y, int32_t skinTheme) {
    return getControlOffset(baseId, getChunk()->getGuiScale(), static_cast<int32_t>(x * zoom),
                            static_cast<int32_t>(y * zoom), skinTheme);
}

} // namespace orvik

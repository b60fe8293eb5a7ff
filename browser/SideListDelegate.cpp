/*
 * Serves the panel's two side lists with layout answers, row text and preset loading, keeping no
 * state of its own between calls. Only loadRow changes anything outside the drawing: it reads the
 * preset through the model, announces it, records the row in the model and then posts the
 * selection and highlight events. A missing panel or model, or a preset that cannot be loaded,
 * ends it before the first event.
 */
#include "browser/SideListDelegate.h"

#include "browser/PresetManager.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "presets/Preset.h"
#include "workspace/PresetManagerModel.h"

#include <memory>

namespace orvik {

SideListDelegate::SideListDelegate(PresetManager* panel) : DataBrowserDelegateBase(panel), panel(panel) {}

vstgui::CCoord SideListDelegate::dbGetCurrentColumnWidth(int32_t, vstgui::CDataBrowser* browser) {
    return browser ? browser->getViewSize().getWidth() - 2 : 0;
}

bool SideListDelegate::dbGetScrollbarScrollerColor(vstgui::CColor& color, vstgui::CDataBrowser*) {
    color = vstgui::CColor(126, 133, 146, 255);
    return true;
}

vstgui::CColor SideListDelegate::nameColor(int32_t type, bool olderHighlighted, bool highlighted) {
    if (type == 1 || type == 2)
        return olderHighlighted ? vstgui::CColor(0, 114, 150, 255) : vstgui::CColor(55, 191, 255, 255);
    return highlighted ? vstgui::CColor(28, 32, 38, 255) : vstgui::CColor(206, 221, 233, 255);
}

void SideListDelegate::drawText(vstgui::CDrawContext* context, const std::string& text, const vstgui::CRect& rect,
                                const vstgui::CColor& color, bool centred) {
    // The extra reference keeps the previous font alive while the context holds the list font;
    // forget gives it back once the font is restored.
    vstgui::CFontDesc* previous = context->getFont();
    if (previous)
        previous->remember();
    context->setFont(font.get());
    context->setFontColor(color);
    context->drawString(text, rect, centred ? vstgui::kCenterText : vstgui::kLeftText, true);
    if (previous) {
        context->setFont(previous);
        previous->forget();
    }
}

bool SideListDelegate::loadRow(const TableItem& row) {
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    if (!model)
        return false;
    std::unique_ptr<Preset> preset = model->loadPreset(row.id);
    if (!preset)
        return false;
    // The event carries a bare pointer and the preset is freed below, so receivers must be done
    // with it when postEvent returns.
    OnPresetReloadedEvent reloaded(preset.get());
    panel->postEvent(&reloaded);
    TableItem loaded = row;
    loaded.selected = true;
    loaded.loaded = true;
    loaded.dirId = -1;
    // Set before the next two events, so that their receivers find the new row in the model.
    model->loadedPreset = loaded;
    preset.reset();
    PresetListSelectionChangeEvent selection(1);
    panel->postEvent(&selection);
    HighlightLoadedPresetEvent locate(true);
    panel->postEvent(&locate);
    return true;
}

} // namespace orvik

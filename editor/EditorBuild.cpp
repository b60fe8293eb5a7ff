#include "editor/EditorBase.h"

#include "platform/gui/CFrame.h"

namespace orvik {

bool EditorBase::buildViews(vstgui::CFrame* frame, bool showPerformancePanel, int32_t newTheme, int32_t scale) {
    theme = newTheme;
    performancePanel = showPerformancePanel;
    guiScale = scale;
    setZoom(zoomForScale(scale));
    if (frame) {
        const vstgui::CRect size = getEditorSize();
        frame->setSize(size.getWidth(), size.getHeight());
    }
    return true;
}

} // namespace orvik

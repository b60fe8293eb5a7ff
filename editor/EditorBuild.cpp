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

ViewRebuildLock::ViewRebuildLock(EditorBase& editor, vstgui::CFrame* frame)
    : editorLock_(editor.getEditorLock()), frame_(frame) {
    editorLock_.lock();
    if (frame_)
        frame_->lock.lock();
}

ViewRebuildLock::~ViewRebuildLock() {
    if (frame_)
        frame_->lock.unlock();
    editorLock_.unlock();
}

} // namespace orvik

/*
 * Moves the ticking of the model's AI client onto a window timer for this object's lifetime;
 * without a core or model it does nothing.
 */
#include "editor/GenerationClientTick.h"

#include "ai/AI.h"
#include "core/PluginBase.h"
#include "platform/gui/CVSTGUITimer.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

GenerationClientTick::GenerationClientTick(PluginBase* core) {
    PresetManagerModel* model = core ? core->getPresetManagerModel() : nullptr;
    ai_ = model ? &model->ai : nullptr;
    if (!ai_)
        return;
    // Set before the timer exists, so the client is already in external mode at the first tick.
    ai_->setExternalTick(true);
    AI* ai = ai_;
    timer_ = vstgui::SharedPointer<vstgui::CVSTGUITimer>(
        new vstgui::CVSTGUITimer([ai](vstgui::CVSTGUITimer* timer) { ai->notify(timer, AI::kTimerMessage); },
                                 AI::kTickMilliseconds, true),
        false);
}

GenerationClientTick::~GenerationClientTick() {
    if (!timer_)
        return;
    // The timer stops before external ticking is switched off, so the two ways of ticking do not
    // overlap.
    timer_->stop();
    timer_ = nullptr;
    ai_->setExternalTick(false);
}

} // namespace orvik

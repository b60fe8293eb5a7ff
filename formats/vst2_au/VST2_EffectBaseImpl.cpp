/*
 * Passes a control's edit through the shared base first and then to the host as automation, asking
 * the frame whether a gesture on that parameter is already open.
 */
#include "formats/vst2_au/VST2_EffectBaseImpl.h"

#include "formats/vst2_au/Orvik.h"
#include "formats/vst2_au/OrvikEditor.h"
#include "platform/gui/CFrame.h"

namespace orvik {

VST2_EffectBaseImpl::VST2_EffectBaseImpl(Orvik* plugin, OrvikEditor* editor)
    : EffectBaseImpl<PluginBase, EditorBase>(plugin, editor), plugin_(plugin) {}

void VST2_EffectBaseImpl::setParameterFromGui(int32_t index, float value) {
    EffectBaseImpl<PluginBase, EditorBase>::setParameterFromGui(index, value);
    // The base has the edit by now; an index outside the parameter range goes no further.
    if (!plugin_ || index < 0 || index >= PluginBase::kParameterCount)
        return;
    vstgui::CFrame* frame = getEditor() ? getEditor()->getFrame() : nullptr;
    const bool inGesture = frame && frame->openEditCount(index) > 0;
    if (!inGesture)
        plugin_->beginEdit(index);
    plugin_->setParameterAutomated(index, value);
    if (!inGesture)
        plugin_->endEdit(index);
}

} // namespace orvik

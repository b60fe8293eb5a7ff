#include "formats/vst3/VST3_EffectBaseImpl.h"

#include "core/events/EditorEvents.h"
#include "formats/vst3/PlugProcessor.h"
#include "platform/gui/CFrame.h"

namespace orvik {

VST3_EffectBaseImpl::VST3_EffectBaseImpl(PluginBase* core, EditorBase* editor, PlugProcessor* processor)
    : EffectBaseImpl<PluginBase, EditorBase>(core, editor), processor_(processor) {}

VST3_EffectBaseImpl::~VST3_EffectBaseImpl() { getEventBus()->unsubscribeAll(this); }

void VST3_EffectBaseImpl::setParameterFromGui(int32_t index, float value) {
    EffectBaseImpl<PluginBase, EditorBase>::setParameterFromGui(index, value);
    if (!processor_ || index < 0 || index >= PluginBase::kParameterCount)
        return;
    const auto id = static_cast<vst3::ParamID>(index);
    // Hosts take edits only inside a gesture. Edits made without one (a paste, a dropped
    // modulation source, an undo) get their own, past the processor's undo recording.
    vstgui::CFrame* frame = getEditor() ? getEditor()->getFrame() : nullptr;
    const bool inGesture = frame && frame->openEditCount(index) > 0;
    if (!inGesture)
        processor_->vst3::SingleComponentEffect::beginEdit(id);
    processor_->performEdit(id, static_cast<vst3::ParamValue>(value));
    if (!inGesture)
        processor_->vst3::SingleComponentEffect::endEdit(id);
}

int VST3_EffectBaseImpl::process(IEvent* event) {
    if (!event)
        return 0;
    if (event->getType() == BeginEditEvent::kId) {
        const int* index = static_cast<BeginEditEvent*>(event)->param();
        return index && recordParameterUndo(*index) ? 1 : 0;
    }
    return event->getType();
}

} // namespace orvik

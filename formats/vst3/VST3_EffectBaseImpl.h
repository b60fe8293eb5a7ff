#pragma once

#include "core/PluginBase.h"
#include "core/events/IEventProcessor.h"
#include "editor/EditorBase.h"
#include "editor/EffectBaseImpl.h"

namespace orvik {

class PlugProcessor;

// The VST 3 editor's EffectBase: every edit from a control is also reported to the host
// (performEdit through the processor's component handler, inside the begin and end edit
// that the frame sends around each gesture), and a gesture's begin records the
// parameter's undo entry (BeginEditEvent, posted by the processor's beginEdit).
class VST3_EffectBaseImpl : public EffectBaseImpl<PluginBase, EditorBase>, public IEventProcessor {
public:
    VST3_EffectBaseImpl(PluginBase* core, EditorBase* editor, PlugProcessor* processor);
    ~VST3_EffectBaseImpl() override;

    void setParameterFromGui(int32_t index, float value) override;
    // BeginEditEvent: records the parameter's undo entry; other events answer their type.
    int process(IEvent* event) override;

private:
    // Not owned: the processor outlives its editors.
    PlugProcessor* processor_;
};

} // namespace orvik

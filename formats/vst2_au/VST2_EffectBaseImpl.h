#pragma once

#include "core/PluginBase.h"
#include "editor/EditorBase.h"
#include "editor/EffectBaseImpl.h"

namespace orvik {

class Orvik;
class OrvikEditor;

// The VST 2 editor's EffectBase: every edit from a control is also set through the
// plug-in as automation (setParameterAutomated: the core and the engine take the value,
// the host hears audioMasterAutomate). Inside a control's gesture the frame has sent the
// host its begin edit already; an edit made outside any gesture (a paste, a dropped
// modulation source) gets a begin and end edit of its own. Lives as long as the editor
// object, so the undo and redo histories it holds outlive the window. Display refreshes
// reach the host through the core, which is the plug-in. Host UI thread.
class VST2_EffectBaseImpl : public EffectBaseImpl<PluginBase, EditorBase> {
public:
    VST2_EffectBaseImpl(Orvik* plugin, OrvikEditor* editor);

    void setParameterFromGui(int32_t index, float value) override;

private:
    // Not owned: the plug-in owns the editor, which owns this.
    Orvik* plugin_;
};

} // namespace orvik

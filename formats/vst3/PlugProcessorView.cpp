#include "formats/vst3/OrvikEditor.h"
#include "formats/vst3/PlugProcessor.h"

namespace orvik {

vst3::IPlugView* PlugProcessor::createView(vst3::FIDString name) {
    OrvikEditor* editor = OrvikEditor::create(name, &core, this);
    // The host takes over the creation reference.
    return editor ? static_cast<vst3::IPlugView*>(editor) : nullptr;
}

} // namespace orvik

/*
 * Emits the single instantiation that the header's extern template declaration promises.
 */
#include "editor/EffectBaseImpl.h"

#include "core/PluginBase.h"
#include "editor/EditorBase.h"

namespace orvik {

template class EffectBaseImpl<PluginBase, EditorBase>;

} // namespace orvik

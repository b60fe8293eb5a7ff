#include "workspace/PresetManagerModel.h"

namespace orvik {

PresetManagerModel::PresetManagerModel(IEventBus*, Bank*, Config*, MetadataStorage*, Chunk*) {}

PresetManagerModel::~PresetManagerModel() = default;

void PresetManagerModel::saveBrowserState(kit::CkJsonObject&) {}

void PresetManagerModel::loadBrowserState(kit::CkJsonObject&) {}

} // namespace orvik

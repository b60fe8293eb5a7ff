#pragma once

// The whole event catalogue: ids 0..47 (34 has no event class).
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/PresetEvents.h"

namespace orvik {

constexpr int kEventIdCount = 48;
constexpr int kUnassignedEventId = 34;  // no event carries it

}  // namespace orvik

/*
 * Builds an independent bank step by step: the instance's parameter records, its default values,
 * the init presets and last its current values.
 */
#include "presets/ScratchBank.h"

#include "presets/Bank.h"

namespace orvik {

std::unique_ptr<Bank> makeScratchBank(Bank& instance) {
    auto scratch = std::make_unique<Bank>();
    for (int i = 0; i < Bank::kValueCount; ++i)
        *scratch->parameterDescriptor(i) = *instance.parameterDescriptor(i);
    scratch->applyValues(instance.getDefaultValues());
    scratch->initPresets();
    scratch->copyCurrentValues(instance);
    return scratch;
}

} // namespace orvik

/*
 * Composes the about text from the shared constants on the first call; later calls return a
 * reference to the same string.
 */
#include "core/Constants.h"

namespace orvik {

const std::string& aboutText() {
    static const std::string text = std::string(makerName) + " " + productName + ". Version: " + pluginVersion
        + architectureSuffix + " (build " + buildNumber + ").\n"
        + "Copyright (c) " + makerName + ". All rights reserved.\n"
        + "VST is a trademark of Steinberg Media Technologies GmbH.";
    return text;
}

} // namespace orvik

#pragma once

#include <string>

namespace orvik {

// One preset-generation job recorded in the workspace so that it outlives the editor,
// the project and the host until its results are saved.
struct AITaskStateRow {
    std::string taskUuid; // the job id the service gave
    std::string payload;  // the job's output folder, enciphered, as Base64 text
    std::string plugUuid; // the plug-in instance that owns the job
};

} // namespace orvik

#pragma once

#include "platform/kit/Codec.h"
#include "workspace/WorkspacePath.h"

#include <cstdint>
#include <string>

namespace orvik {

namespace kit {
class CkJsonObject;
}

// The state of the user's service account, as the service reports it.
struct AITokenInfo {
    std::string raw;                     // the JSON text read, or the reply text when it was not JSON
    std::string status = "Not available";
    std::string expirationDate;
    int32_t presetsLeftToday = -1;
    int32_t presetsLeft = -1;
    int32_t pauseUntilGeneration = -1;   // seconds
    std::string infoMainPage;
    std::string infoConfigPage;

    // Fills every field from a reply object; members that are missing or null take the
    // defaults, counts given as empty text read 0.
    void readJson(const kit::CkJsonObject& json);
};

// One job being polled.
struct AITaskState {
    std::string payload;   // the job's result, Base64
    std::string status;    // the job's status as the service names it
    std::string accountId; // the service ID that owns the job
    std::string taskId;    // the job id
    WorkspacePath folder;  // where its presets go
};

enum AIRequestKind : int32_t {
    AIRequestSubmit = 0,
    AIRequestTokenInfo = 1,
    AIRequestConfig = 2,
    AIRequestTaskState = 3,
};

// What a request carries besides its HTTP objects.
struct AIRequestContext {
    WorkspacePath folder;  // output folder of a generation
    int32_t startDelay = 0; // ticks of 100 ms before the request starts
    std::string tag;       // the service ID (with "?h=" and the identity hash for kinds 1 and 2)
    std::string taskId;    // job id of a task-state request
    AIRequestKind kind = AIRequestSubmit;
};

// A reply as the client hands it to a callback.
struct AIResponse {
    int32_t status = 0;          // HTTP status; 0 when no reply could be read
    std::string tag;
    kit::Bytes body;
    int32_t transportError = 0;  // connection-failure reason when no reply was read
    AIRequestKind kind = AIRequestSubmit;
    std::string jobId;
    WorkspacePath folder;
    std::string serviceCode;
    std::string serviceMessage;
    AITokenInfo tokenInfo;
    std::string configText;
    AITaskState taskState;
    // Set instead of a reply when the client refused to send the request (an ID that
    // cannot go into a request path); a text for the user.
    std::string refusal;

    // No answer came back: a connection failure, a time-out, a TLS failure.
    bool noReply() const { return transportError != 0 || status == 0; }
};

} // namespace orvik

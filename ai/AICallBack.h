#pragma once

#include "ai/AIRecords.h"

namespace orvik {

// Receives the reply of one request of the client: called once, on the thread that runs
// the client's tick, with the client's list lock held; freed by the client right after.
class AICallBack {
public:
    virtual ~AICallBack() = default;
    virtual void onResult(const AIResponse& response) = 0;
};

} // namespace orvik

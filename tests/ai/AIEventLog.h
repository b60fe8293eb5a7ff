#pragma once

#include "ai/AIRecords.h"
#include "core/events/IEventProcessor.h"

#include <string>
#include <vector>

namespace orvik {
class IEventBus;
}

namespace orvik::test {

// Every event of the preset-generation road that reaches the bus, each written as one
// short line ("Error(429|text|title)"), so a test compares a whole sequence at once.
class AIEventLog : public IEventProcessor {
public:
    explicit AIEventLog(IEventBus& bus);
    ~AIEventLog() override;
    int process(IEvent* event) override;

    std::vector<std::string> lines;
    // Payloads of result events, and token information of account events, in order.
    std::vector<std::string> payloads;
    std::vector<AITokenInfo> accounts;

private:
    IEventBus& bus;
};

} // namespace orvik::test

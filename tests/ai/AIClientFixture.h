#pragma once

#include "ai/AI.h"
#include "ai/FakeAIService.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace orvik::test {

// Hands every reply to a shared list the test keeps.
class CapturingCallBack : public AICallBack {
public:
    explicit CapturingCallBack(std::shared_ptr<std::vector<AIResponse>> out) : out(std::move(out)) {}
    void onResult(const AIResponse& response) override { out->push_back(response); }

private:
    std::shared_ptr<std::vector<AIResponse>> out;
};

// Ticks the client as the editor's timer would, until done() or the (real-time) timeout.
bool tickUntil(AI& client, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(8));

// A client talking to a fresh fake service, with the tick in the test's hands and the
// known folders in a temporary place.
class AIClientFixture : public ::testing::Test {
protected:
    AIClientFixture();

    std::unique_ptr<AICallBack> capture() { return std::make_unique<CapturingCallBack>(replies); }
    // Ticks until the nth reply (counting from 1) arrived.
    bool waitForReplies(std::size_t count);

    ScopedKnownFolders folders;
    FakeAIService service;
    ScopedServiceSettings scopedSettings {service.settings()};
    std::shared_ptr<std::vector<AIResponse>> replies = std::make_shared<std::vector<AIResponse>>();
    AI client;
};

} // namespace orvik::test

#pragma once

#include "core/events/EventTemplates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace orvik {

struct AIParams;
struct AITaskState;
struct AITokenInfo;
struct WorkspacePath;

// Show the preset-generation dialog: dialog id, the request parameters to start from,
// the output folder's absolute path (ending in "/") and its path relative to the user
// library. Carries its own copy of the parameters, made where AIParams is complete (the
// constructor is a template for that).
class ShowNNGeneratePresetDialogEvent : public NoParamEvent<20> {
public:
  template <class Params>
  ShowNNGeneratePresetDialogEvent(int32_t dialogId, const Params& params, std::string outputFolder,
                                  std::string relativeFolder)
      : dialogId_(dialogId), params_(std::make_shared<const Params>(params)),
        outputFolder_(std::move(outputFolder)), relativeFolder_(std::move(relativeFolder)) {
    static_assert(std::is_same_v<Params, AIParams>, "the dialog takes AIParams");
  }
  int32_t dialogId() const { return dialogId_; }
  const AIParams& params() const { return *params_; }
  const std::string& outputFolder() const { return outputFolder_; }
  const std::string& relativeFolder() const { return relativeFolder_; }

private:
  int32_t dialogId_;
  std::shared_ptr<const AIParams> params_;
  std::string outputFolder_;
  std::string relativeFolder_;
};

class StartAIRequestEvent : public SingleParamEvent<AIParams, 37> {
public:
  explicit StartAIRequestEvent(AIParams* params) : SingleParamEvent<AIParams, 37>(params) {}
};

class StartFolderPendingAnimationEvent : public SingleParamEvent<WorkspacePath, 38> {
public:
  explicit StartFolderPendingAnimationEvent(WorkspacePath* folder)
      : SingleParamEvent<WorkspacePath, 38>(folder) {}
};

class UpdateFolderPendingAnimationEvent : public NoParamEvent<39> {
public:
  explicit UpdateFolderPendingAnimationEvent(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }

private:
  std::string folder_;
};

// Remember a submitted generation job: its id and target folder.
class SaveAITaskUUIDEvent : public PairParamsEvent<std::string, WorkspacePath, 40> {
public:
  SaveAITaskUUIDEvent(std::string* taskId, WorkspacePath* folder)
      : PairParamsEvent<std::string, WorkspacePath, 40>(taskId, folder) {}
};

// Poll a pending generation job after startDelay ticks of 100 ms.
class GetAITaskStatusEvent : public NoParamEvent<41> {
public:
  GetAITaskStatusEvent(AITaskState* taskState, int32_t startDelay)
      : taskState_(taskState), startDelay_(startDelay) {}
  AITaskState* taskState() const { return taskState_; }
  int32_t startDelay() const { return startDelay_; }

private:
  AITaskState* taskState_;
  int32_t startDelay_;
};

// Result of submitting a generation request: code 0 and an empty text is success.
class AIDialogSubmitResultEvent : public SingleParamEvent<std::string, 42> {
public:
  AIDialogSubmitResultEvent(std::string* param, int32_t resultCode, std::string text)
      : SingleParamEvent<std::string, 42>(param), resultCode_(resultCode), text_(std::move(text)) {}
  int32_t resultCode() const { return resultCode_; }
  const std::string& text() const { return text_; }

private:
  int32_t resultCode_;
  std::string text_;
};

// A generation job ended: job id, target folder, result data.
class AIGenerationResultEvent : public TriParamsEvent<std::string, WorkspacePath, std::string, 43> {
public:
  AIGenerationResultEvent(std::string* taskId, WorkspacePath* folder, std::string* data,
                          bool cancelled)
      : TriParamsEvent<std::string, WorkspacePath, std::string, 43>(taskId, folder, data),
        cancelled_(cancelled) {}
  bool cancelled() const { return cancelled_; }

private:
  bool cancelled_;
};

class AIGenerationResultSavedEvent : public NoParamEvent<44> {
public:
  explicit AIGenerationResultSavedEvent(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

private:
  std::string text_;
};

// A generation request or poll failed: status, text, title.
class AIErrorEvent : public TriParamsEvent<int, std::string, std::string, 45> {
public:
  AIErrorEvent(int* status, std::string* text, std::string* title)
      : TriParamsEvent<int, std::string, std::string, 45>(status, text, title) {}
};

// Ask the service for the subscription information of a service ID; showDialog: show
// the answer as a dialog instead of posting it.
class GetAISubscriptionInfoEvent : public SingleParamEvent<std::string, 46> {
public:
  GetAISubscriptionInfoEvent(std::string* serviceId, bool showDialog)
      : SingleParamEvent<std::string, 46>(serviceId), showDialog_(showDialog) {}
  std::string* serviceId() const { return param(); }
  bool showDialog() const { return showDialog_; }

private:
  bool showDialog_;
};

// The subscription information arrived: HTTP status, information.
class GetAISubscriptionInfoResponse : public PairParamsEvent<int, AITokenInfo, 47> {
public:
  GetAISubscriptionInfoResponse(int* status, AITokenInfo* info, bool silent)
      : PairParamsEvent<int, AITokenInfo, 47>(status, info), silent_(silent) {}
  bool silent() const { return silent_; }

private:
  bool silent_;
};

}  // namespace orvik

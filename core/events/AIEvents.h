#pragma once

#include "core/events/EventTemplates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace orvik {

struct AIParams;
struct AITokenInfo;
struct WorkspacePath;

// Show the preset-generation dialog. Carries its own copy of the request parameters;
// the copy is made where AIParams is complete (the constructor is a template for that).
class ShowNNGeneratePresetDialogEvent : public NoParamEvent<20> {
public:
  template <class Params>
  ShowNNGeneratePresetDialogEvent(int32_t value, const Params& params, std::string first,
                                  std::string second)
      : value_(value), params_(std::make_shared<const Params>(params)), first_(std::move(first)),
        second_(std::move(second)) {
    static_assert(std::is_same_v<Params, AIParams>, "the dialog takes AIParams");
  }
  int32_t value() const { return value_; }
  const AIParams& params() const { return *params_; }
  const std::string& first() const { return first_; }
  const std::string& second() const { return second_; }

private:
  int32_t value_;
  std::shared_ptr<const AIParams> params_;
  std::string first_;
  std::string second_;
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

class GetAITaskStatusEvent : public NoParamEvent<41> {
public:
  GetAITaskStatusEvent(void* pointer, int32_t value) : pointer_(pointer), value_(value) {}
  void* pointer() const { return pointer_; }
  int32_t value() const { return value_; }

private:
  void* pointer_;
  int32_t value_;
};

// Result of submitting a generation request: an empty text is success.
class AIDialogSubmitResultEvent : public SingleParamEvent<std::string, 42> {
public:
  AIDialogSubmitResultEvent(std::string* param, int32_t value, std::string text)
      : SingleParamEvent<std::string, 42>(param), value_(value), text_(std::move(text)) {}
  int32_t value() const { return value_; }
  const std::string& text() const { return text_; }

private:
  int32_t value_;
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

class GetAISubscriptionInfoEvent : public SingleParamEvent<std::string, 46> {
public:
  GetAISubscriptionInfoEvent(std::string* param, bool flag)
      : SingleParamEvent<std::string, 46>(param), flag_(flag) {}
  bool flag() const { return flag_; }

private:
  bool flag_;
};

// The subscription information arrived: status, information.
class GetAISubscriptionInfoResponse : public PairParamsEvent<int, AITokenInfo, 47> {
public:
  GetAISubscriptionInfoResponse(int* status, AITokenInfo* info, bool flag)
      : PairParamsEvent<int, AITokenInfo, 47>(status, info), flag_(flag) {}
  bool flag() const { return flag_; }

private:
  bool flag_;
};

}  // namespace orvik

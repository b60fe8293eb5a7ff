#pragma once

#include "ai/AICallBack.h"

#include <functional>
#include <memory>
#include <utility>

namespace orvik {

class Config;
class IEventBus;
class MetadataStorage;
class ShowNNGeneratePresetDialogEvent;
struct WorkspacePath;

// Texts the callbacks show.
namespace aiText {
inline constexpr char kNoConnection[] =
    "No internet connection or service is temporary unavailable. Please try again later.";
inline constexpr char kNoServiceConnection[] =
    "No internet connection or Tolvar AI service is temporary unavailable. Please try again later.";
inline constexpr char kInvalidId[] = "ID is not valid.";
inline constexpr char kServiceUnavailable[] = "Tolvar AI service is temporary unavailable. Please try again later.";
inline constexpr char kServiceError[] = "Service error. Please report the problem to support.";
inline constexpr char kTemporarilyUnavailable[] = "Service is temporary unavailable. Please try again later.";
inline constexpr char kJobGone[] = "The service no longer knows a generation job; it was removed from the list.";
inline constexpr char kConnectionTitle[] = "Tolvar AI connection error";
inline constexpr char kErrorTitle[] = "Tolvar AI error";
inline constexpr char kRequestFailedTitle[] = "Request failed";
inline constexpr char kSettingsNotStored[] =
    "The service's current settings could not be stored; the models known before are offered. "
    "Please try again later.";
inline constexpr char kSettingsTitle[] = "Tolvar AI settings not updated";
// Dialog id of an error of the preset-generation client.
inline constexpr int kErrorDialogId = 24;
} // namespace aiText

// Every callback posts its outcome synchronously on its bus; a request the client
// refused to send is reported like a failure, with the refusal text, and so is an
// answer nobody could act on (no answer at all, a status outside the protocol, a job
// answer that names no status), so the user always hears why nothing happened.

// The account information: answered as an event, or as a message dialog when asked.
class AITokenInfoCallBack : public AICallBack {
public:
    AITokenInfoCallBack(IEventBus* bus, bool showDialog) : bus(bus), showDialog(showDialog), silent(!showDialog) {}
    void onResult(const AIResponse& response) override;

private:
    IEventBus* bus;
    bool showDialog;
    bool silent;
};

// One poll of a job: polls again while it runs, announces its end.
class AITaskStateCallBack : public AICallBack {
public:
    // Called with the job's output folder when an answer outside the protocol ends its
    // polling: the folder no longer waits for presets.
    using StopWaiting = std::function<void(const WorkspacePath& folder)>;

    AITaskStateCallBack(IEventBus* bus, MetadataStorage* storage, StopWaiting stopWaiting = {})
        : bus(bus), storage(storage), stopWaiting(std::move(stopWaiting)) {}
    void onResult(const AIResponse& response) override;

private:
    IEventBus* bus;
    MetadataStorage* storage;
    StopWaiting stopWaiting;
};

// A generation request: on acceptance the job is stored and its polling scheduled.
class AISubmitCallBack : public AICallBack {
public:
    explicit AISubmitCallBack(IEventBus* bus) : bus(bus) {}
    void onResult(const AIResponse& response) override;

private:
    IEventBus* bus;
};

// The service configuration: stored in the settings cache, then the dialog waiting for
// it is opened. When it cannot be had or kept, the dialog opens all the same with the
// settings stored before, and the error follows it.
class AIConfigCallBack : public AICallBack {
public:
    AIConfigCallBack(IEventBus* bus, Config* config, std::unique_ptr<ShowNNGeneratePresetDialogEvent> pending);
    ~AIConfigCallBack() override;
    void onResult(const AIResponse& response) override;

private:
    IEventBus* bus;
    Config* config;
    std::unique_ptr<ShowNNGeneratePresetDialogEvent> pending;
};

} // namespace orvik

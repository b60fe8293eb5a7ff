#pragma once

#include "core/events/EventTemplates.h"

#include <cstdint>
#include <string>
#include <utility>

namespace orvik {

class ITextEditValidator;

// Button bits of a message dialog.
namespace dialogButtons {
constexpr int32_t Ok = 1;
constexpr int32_t Cancel = 2;
constexpr int32_t Yes = 4;
constexpr int32_t Retry = 8;
constexpr int32_t No = 16;
constexpr int32_t None = 0;
constexpr int32_t YesNo = Yes | No;             // 20
constexpr int32_t RetryCancel = Retry | Cancel; // 10
}  // namespace dialogButtons

// Request to show the message dialog (id 2). The dialog copies context, dialog id and
// value and hands them back in its close result (id 8). The animation target and timing
// function are toolkit objects passed through opaquely; the dialog's animation takes them.
class ShowMessageDialogEvent : public NoParamEvent<2> {
public:
  ShowMessageDialogEvent(const char* text, int32_t dialogId, int32_t buttons, std::string caption,
                         void* context);

  virtual const char* text() const;
  virtual int32_t buttons() const { return buttons_; }
  virtual int32_t dialogId() const { return dialogId_; }
  virtual std::string caption() const { return caption_; }
  virtual void* context() const { return context_; }
  virtual std::string animationName() const { return animationName_; }
  virtual void* animationTarget() const { return animationTarget_; }
  virtual void* timingFunction() const { return timingFunction_; }
  virtual void setValue(int32_t value) { value_ = value; }
  virtual int32_t value() const { return value_; }
  virtual void setAnimation(std::string name, void* target, void* timing);

protected:
  void* context_;
  const char* text_;  // borrowed for the post, or null
  int32_t dialogId_;
  int32_t buttons_;
  std::string caption_;
  std::string animationName_;
  void* animationTarget_ = nullptr;
  void* timingFunction_ = nullptr;
  int32_t value_ = -1;
};

// OK dialog; may carry its own copy of the body text, used when no text pointer is given.
class ShowMessageOkDialogEvent : public ShowMessageDialogEvent {
public:
  ShowMessageOkDialogEvent(const char* text, int32_t dialogId, std::string caption, void* context);
  ShowMessageOkDialogEvent(std::string ownText, std::string caption, void* context);
  const char* text() const override;

private:
  std::string ownText_;
};

class ShowMessageYesNoDialogEvent : public ShowMessageDialogEvent {
public:
  ShowMessageYesNoDialogEvent(const char* text, int32_t dialogId, std::string caption, void* context)
      : ShowMessageDialogEvent(text, dialogId, dialogButtons::YesNo, std::move(caption), context) {}
};

class ShowMessageRetryCancelDialogEvent : public ShowMessageDialogEvent {
public:
  ShowMessageRetryCancelDialogEvent(const char* text, int32_t dialogId, std::string caption,
                                    void* context)
      : ShowMessageDialogEvent(text, dialogId, dialogButtons::RetryCancel, std::move(caption),
                               context) {}
};

// Progress dialog: no button (0) or Cancel only (2).
class ShowProgressDialogEvent : public ShowMessageDialogEvent {
public:
  using ShowMessageDialogEvent::ShowMessageDialogEvent;
};

class CloseMessageDialogEvent : public NoParamEvent<3> {};
class CloseAsyncMessageDialogEvent : public NoParamEvent<4> {};

class UpdateDialogButtonsEvent : public NoParamEvent<5> {
public:
  explicit UpdateDialogButtonsEvent(int32_t buttons) : buttons_(buttons) {}
  int32_t buttons() const { return buttons_; }

private:
  int32_t buttons_;
};

class MessageDialogUpdateTextEvent : public NoParamEvent<6> {
public:
  explicit MessageDialogUpdateTextEvent(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

private:
  std::string text_;
};

// Request to show the text-entry dialog (id 7). The validator (not owned, may be null)
// is asked on every change of the text whether it is acceptable.
class ShowTextEditDialogEvent : public NoParamEvent<7> {
public:
  ShowTextEditDialogEvent(std::string initialText, std::string prompt, int32_t dialogId,
                          ITextEditValidator* validator, std::string caption)
      : validator_(validator),
        dialogId_(dialogId),
        prompt_(std::move(prompt)),
        initialText_(std::move(initialText)),
        caption_(std::move(caption)) {}

  ITextEditValidator* validator() const { return validator_; }
  int32_t dialogId() const { return dialogId_; }
  const std::string& prompt() const { return prompt_; }
  const std::string& initialText() const { return initialText_; }
  const std::string& caption() const { return caption_; }

private:
  ITextEditValidator* validator_;
  int32_t dialogId_;
  std::string prompt_;
  std::string initialText_;
  std::string caption_;
};

// Result codes of a closed dialog.
namespace dialogResult {
constexpr int32_t Ok = 0;
constexpr int32_t Cancel = 1;
constexpr int32_t Yes = 2;
constexpr int32_t No = 3;
constexpr int32_t SaveAs = 4;
constexpr int32_t Retry = 5;
}  // namespace dialogResult

// The message or text dialog was closed (id 8). The template pointer is the request's
// context pointer.
class MessageDialogCloseResultEvent : public SingleParamEvent<void, 8> {
public:
  MessageDialogCloseResultEvent(void* context, int32_t result, int32_t dialogId, int32_t value)
      : SingleParamEvent<void, 8>(context), result_(result), dialogId_(dialogId), value_(value) {}

  void* context() const { return param(); }
  int32_t result() const { return result_; }
  int32_t dialogId() const { return dialogId_; }
  int32_t value() const { return value_; }

private:
  int32_t result_;
  int32_t dialogId_;
  int32_t value_;
};

class TextMessageDialogCloseResultEvent : public MessageDialogCloseResultEvent {
public:
  TextMessageDialogCloseResultEvent(void* context, int32_t result, int32_t dialogId, int32_t value,
                                    std::string initialText, std::string enteredText)
      : MessageDialogCloseResultEvent(context, result, dialogId, value),
        initialText_(std::move(initialText)),
        enteredText_(std::move(enteredText)) {}

  const std::string& initialText() const { return initialText_; }
  const std::string& enteredText() const { return enteredText_; }

private:
  std::string initialText_;
  std::string enteredText_;
};

class ModalDialogOpenedEvent : public NoParamEvent<11> {
public:
  explicit ModalDialogOpenedEvent(int32_t dialogId) : dialogId_(dialogId) {}
  int32_t dialogId() const { return dialogId_; }

private:
  int32_t dialogId_;
};

class ModalDialogClosedEvent : public NoParamEvent<12> {
public:
  explicit ModalDialogClosedEvent(int32_t dialogId) : dialogId_(dialogId) {}
  int32_t dialogId() const { return dialogId_; }

private:
  int32_t dialogId_;
};

}  // namespace orvik

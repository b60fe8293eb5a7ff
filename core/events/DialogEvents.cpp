/*
 * Builds the dialog request events; text() is virtual, so a receiver holding a
 * ShowMessageDialogEvent gets the right body text whether the poster lent a pointer or handed over
 * a string.
 */
#include "core/events/DialogEvents.h"

namespace orvik {

ShowMessageDialogEvent::ShowMessageDialogEvent(const char* text, int32_t dialogId, int32_t buttons,
                                               std::string caption, void* context)
    : context_(context),
      text_(text),
      dialogId_(dialogId),
      buttons_(buttons),
      caption_(std::move(caption)) {}

const char* ShowMessageDialogEvent::text() const { return text_; }

void ShowMessageDialogEvent::setAnimation(std::string name, void* target, void* timing) {
  animationName_ = std::move(name);
  animationTarget_ = target;
  timingFunction_ = timing;
}

ShowMessageOkDialogEvent::ShowMessageOkDialogEvent(const char* text, int32_t dialogId,
                                                   std::string caption, void* context)
    : ShowMessageDialogEvent(text, dialogId, dialogButtons::Ok, std::move(caption), context) {}

// The null text pointer makes text() fall back to ownText_, and the dialog id is fixed at 0.
ShowMessageOkDialogEvent::ShowMessageOkDialogEvent(std::string ownText, std::string caption,
                                                   void* context)
    : ShowMessageDialogEvent(nullptr, 0, dialogButtons::Ok, std::move(caption), context),
      ownText_(std::move(ownText)) {}

const char* ShowMessageOkDialogEvent::text() const {
  // The fallback pointer refers into this event's own string, so it lasts no longer than the
  // event.
  return text_ != nullptr ? text_ : ownText_.c_str();
}

}  // namespace orvik

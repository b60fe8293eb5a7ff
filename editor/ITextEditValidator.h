#pragma once

#include <string>

namespace orvik {

// Decides whether a text typed into the text-entry dialog may be used. The dialog asks
// on every change of the text and shows the reason of a refusal.
class ITextEditValidator {
public:
    // True when text may be used; reason is emptied, and on false holds the message to
    // show. previousText is the text the dialog opened with; acceptWithoutCheck lets a
    // caller take any text.
    virtual bool validate(const std::string& text, const std::string& previousText, std::string& reason,
                          bool acceptWithoutCheck) = 0;
    virtual ~ITextEditValidator() = default;
};

} // namespace orvik

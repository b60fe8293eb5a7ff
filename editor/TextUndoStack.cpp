/*
 * Overwrites each stored text before its memory is released; OPENSSL_cleanse is used because a
 * compiler may drop an ordinary memset.
 */
#include "editor/TextUndoStack.h"

#include <openssl/crypto.h>

namespace orvik {

namespace {

void wipe(std::string& text) {
    if (!text.empty())
        OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

} // namespace

TextUndoStack::~TextUndoStack() { clear(); }

bool TextUndoStack::push(const std::string& text, bool secret) {
    if (secret)
        return false;
    texts_.push_front(text);
    return true;
}

// The caller receives a copy, which is not wiped here. On an empty stack out stays untouched.
bool TextUndoStack::pop(std::string& out) {
    if (texts_.empty())
        return false;
    out = texts_.front();
    wipe(texts_.front());
    texts_.pop_front();
    return true;
}

void TextUndoStack::clear() {
    for (auto& text : texts_)
        wipe(text);
    texts_.clear();
}

} // namespace orvik

#pragma once

#include <cstddef>
#include <list>
#include <string>

namespace orvik {

// Earlier contents of the editor's text fields, newest first, so a field can restore
// what it held before it was cleared or pasted into. A secret (a service id, a key) is
// never kept: pushing one stores nothing. Texts are wiped from memory when they leave.
// GUI thread only.
class TextUndoStack {
public:
    TextUndoStack() = default;
    ~TextUndoStack();
    TextUndoStack(const TextUndoStack&) = delete;
    TextUndoStack& operator=(const TextUndoStack&) = delete;

    // False when nothing was kept (a secret).
    bool push(const std::string& text, bool secret = false);
    // Takes the newest text; false when the stack is empty.
    bool pop(std::string& out);
    const std::string* top() const { return texts_.empty() ? nullptr : &texts_.front(); }
    bool empty() const { return texts_.empty(); }
    std::size_t size() const { return texts_.size(); }
    void clear();

private:
    std::list<std::string> texts_;
};

} // namespace orvik

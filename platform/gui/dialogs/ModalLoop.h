#pragma once

#include <functional>

namespace vstgui {

class CFrame;

// The wait of a modal dialog shown in the editor window: handles the window's input and
// paints until done() answers true. The editor's other work stays where it is until then
// (the host's run loop is not entered again); views that want idle still get it.
// Returns false when no input can come: the frame is not open, its window went away
// during the wait, or it is offscreen without a script.
bool runModalLoop(CFrame* frame, const std::function<bool()>& done);

// Whether a modal dialog in the frame can get an answer from anyone: the frame is open in
// a window, or offscreen with a script.
bool canRunModal(CFrame* frame);

// An offscreen frame has no user: a script stands in for one (tests, scripted renders).
// It is called once per round of the wait with the frame; a wait that the script does
// not end within kMaxOffscreenRounds rounds gives up. An empty script removes it.
using OffscreenModalScript = std::function<void(CFrame* frame)>;
void setOffscreenModalScript(OffscreenModalScript script);
inline constexpr int kMaxOffscreenRounds = 10000;

} // namespace vstgui

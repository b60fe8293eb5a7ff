#pragma once

namespace orvik::host {

// orvik-host editor PLUGIN --out FILE.png [options]: opens the VST 3 editor in an X11
// window of our own (under a private Xvfb when there is no display), serves it from our
// run loop, applies clicks and writes a screenshot read back from the X server.
int commandEditor(int argc, char** argv);

extern const char* const kEditorUsage;

} // namespace orvik::host

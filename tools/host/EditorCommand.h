#pragma once

namespace orvik::host {

// orvik-host editor PLUGIN --out FILE.png [options]: opens the editor of a VST 3 module or
// a VST 2 plug-in in an X11 window of our own (under a private Xvfb when there is no
// display), serves it as its host would (our run loop for VST 3, effEditIdle calls for
// VST 2), applies clicks and writes a screenshot read back from the X server.
int commandEditor(int argc, char** argv);

extern const char* const kEditorUsage;

} // namespace orvik::host

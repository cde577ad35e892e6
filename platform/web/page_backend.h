// The page back-end: the program in a browser tab, its clock kept with the wall clock as
// in the window program, yielding to the browser at every wait point (Asyncify), with the
// canvas, the page's keys, mouse and touch, Web Audio and the IndexedDB store.
#pragma once

#include <functional>

namespace platform {

// Makes the page the active back-end and runs `program`. Returns what the program returns
// or, when a ProgramStop ends it, that stop's code. A runtime error (or any other failure)
// is reported on the page under the canvas and on the console; a program that ends with
// 0 leaves the page's end screen.
int RunInPage(const std::function<int()>& program);

struct InputScript;
// Watches `recording` on the page: its input drives the program, the player's does not, and
// the page's viewer controls (platform/web/page_replay.js) work it; the program runs again
// from the beginning whenever the viewer goes back. Ends only with the page.
int WatchInPage(const std::function<int()>& program, const InputScript& recording);

}  // namespace platform

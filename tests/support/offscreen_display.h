// The window tests run on SDL's offscreen display with its software renderer (whose
// pixels can be read back) and the dummy sound device, by hand as well as under ctest.
#pragma once

namespace testsupport {
void UseOffscreenDisplay();
}

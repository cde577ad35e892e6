// Puts every platform service back to its start state, so each test begins on a fresh,
// closed surface with the default headless back-end, an empty keyboard and a new clock.
#pragma once

namespace testsupport {
void ResetPlatform();
}

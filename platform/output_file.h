// Creating the text files a player names on the command line (recordings, tone lists):
// only a regular file is written, never a FIFO, a device or a folder that would be
// waited on or misused.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Creates `name` for writing, or empties it when it is a regular file already. On
// failure returns null with the reason in `why` ("not a regular file", or the system's).
std::FILE* CreateOutputFile(const std::string& name, std::string& why);

}  // namespace platform

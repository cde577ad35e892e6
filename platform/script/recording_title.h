// The first line of a recording, which names the program version that wrote it:
// "# vortel 1.2.0 recording; replay it with vortel --replay". A script that starts with it
// is a recording, and it is read as one: the recorder writes whole lines only, so a last
// line without its line end was cut off (a crash, a copy stopped half way).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The title the recorder writes after "# " for `version` ("vortel 1.2.0").
std::string RecordingTitle(std::string_view version);
// The version a recording's first line names (without its line end); none for any other
// line.
std::optional<std::string> RecordingVersion(std::string_view firstLine);

}  // namespace platform

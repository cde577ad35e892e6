// Replacing a file whole: the new contents go to a temporary file beside it, which is put
// on the disk and renamed over it, so that a failure, a kill or a power cut at any moment
// leaves either the old file or the whole new one. With it what is asked around it: where
// a file really lives (through links), whether it may be replaced, whether its folder has
// room for a new one, and the temporary files that stopped instances left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"

namespace platform {

// Where writing `name` goes: the file that a symbolic link, or a chain of them, points to
// (a relative target is taken from the link's folder); `name` itself when it is no link,
// or when the chain does not end within 40 links.
std::string LinkedFile(const std::string& name);

// 0 when the file `name` may be replaced: it is missing, or this process may write it and
// its mode lets someone write it (a file made read-only is kept, from root too). Otherwise
// the system's reason (EACCES, EROFS, ...). A rename needs only the folder's permission,
// so this is asked before one replaces a file.
int WriteRefusal(const std::string& name);

// Replaces the file `target` is (through links) by what `write` puts into a new file
// beside it, in records of `recordSize` bytes with checking off (it returns the first
// I/O result that is not 0). The new file takes the target's mode, is put on the disk and
// renamed over the target; then the folder's entry is put on the disk. Any failure removes
// the new file and leaves the target as it was, and a target that may not be written
// (WriteRefusal) is not touched. The stop signals wait meanwhile. Returns 0 or the I/O
// result, with LastFailureReason saying why.
int ReplaceFile(const std::string& target, std::uint32_t recordSize,
                const std::function<int(RecordFile&)>& write);

// Whether a file of `size` bytes can be written beside `target` (through links) now: one
// is written, put on the disk and removed again. 0 or the I/O result, with
// LastFailureReason saying why (a full disk: "No space left on device").
int ProbeWriteBeside(const std::string& target, std::size_t size);

// Whether an output file that CreateOutputFile is to make as `name` can be made and
// written now, before anything depends on it: a file already there must be a regular one
// that opens for writing (it is left as it is), and a file of a first block must fit
// beside it (one is written and removed). Otherwise false, with the system's reason in
// `why`. Changes no file.
bool MayCreateOutputFile(const std::string& name, std::string& why);

// Removes the temporary files beside `target` (through links) that processes no longer
// running left (TemporaryName); those of a live process, this one's too, stay.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace platform

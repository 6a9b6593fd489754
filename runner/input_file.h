#pragma once
// The runner's input files: read whole, up to a cap, from a regular file, a pipe the shell opened
// ("<(...)", "|") or standard input ("-"). A folder, a named pipe, a device or a socket is refused at once
// with its own reason, without ever waiting for a writer.

#include <cstdint>
#include <string>

namespace RunnerInput {

struct ReadResult {
    bool ok = false;
    std::string bytes;
    std::string error; ///< "'x' is a folder", with the name already made safe to print
};

/// The bytes of path ("-" for standard input), at most cap of them.
ReadResult Read(const std::string& path, int64_t cap);

/// The name of an input as messages give it: "standard input" for "-", else the path quoted and made safe.
std::string NameOf(const std::string& path);

/// True when the bytes are UTF-16 text (a byte order mark, or ASCII with a zero byte beside each).
bool IsUtf16(const std::string& bytes);

} // namespace RunnerInput

#pragma once
// The runner's output: lines to standard output, messages to standard error after the lines before them,
// and files written whole or not at all.

#include <optional>
#include <string>
#include <string_view>

namespace RunnerOutput {

/// Writes line and a line end to standard output.
void Out(std::string_view line);
/// Writes text as it is to standard output.
void OutRaw(std::string_view text);
/// Writes text and a line end to standard error, after everything written to standard output so far.
void Err(std::string_view text);

/// Writes bytes to path: a regular file (or a new one) is replaced whole through a temporary file beside
/// it, so that a failed write leaves the old file; anything else (a pipe, a device) is written to. The
/// reason when it failed.
std::optional<std::string> WriteFile(const std::string& path, std::string_view bytes);

/// Flushes standard output; the reason when some of what was written to it did not arrive.
std::optional<std::string> Finish();

} // namespace RunnerOutput

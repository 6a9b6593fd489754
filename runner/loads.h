#pragma once
// What a run loads: memory files, and listings checked for what they plainly are not (a memory file, UTF-16
// text, an empty file), read and joined one after another into one program. Each file is read up to the cap
// the calculator's own readers have.

#include "persist/format/program_listing.h"

#include <optional>
#include <string>
#include <vector>

namespace RunnerLoads {

/// Why the bytes read from path are no listing, or nothing when they are one: r is then what the listing
/// reader made of them.
std::optional<std::string> ListingFault(const std::string& path, const std::string& bytes,
                                        ProgramListing::ReadResult& r);

/// The reader's error with its quoted line made safe: cut, its control characters and bad bytes escaped.
std::string SafeError(std::string_view text, const std::string& error);

/// Reads the listings in order into one program, each after the last line of those before it; the reason
/// when one is no listing.
std::optional<std::string> LoadListings(const std::vector<std::string>& paths,
                                        ProgramListing::Program& program);

/// Reads a memory file and applies it as File > Open does; the reason when it is no memory file (nothing
/// changed then).
std::optional<std::string> LoadMemory(const std::string& path);

} // namespace RunnerLoads

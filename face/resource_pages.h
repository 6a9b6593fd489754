#pragma once
// The pages of the program's memory that hold its built-in resources (the face's pictures and sounds).
// Reading one resource file maps not just its own pages but a window of the file around them, often a whole
// large folio: a few small reads at the start-up keep most of the pictures resident for the whole run,
// though nothing reads them. These pages hold the file's bytes unchanged, so they can be let go at any time;
// the next read maps them again from the file.

#include <QString>

#include <cstddef>
#include <span>

namespace ResourcePages {

/// The whole pages that hold the bytes of every resource file under `folder` (such as ":/assets"); empty
/// when there are none or they do not lie in the program's memory.
std::span<const std::byte> of(const QString& folder);

/// What the process holds of a span's pages: resident ones, and of those the ones that are private copies
/// (written to, or not from a file), which must never be let go.
struct Residence {
    size_t resident = 0;
    size_t privateCopies = 0;
};
Residence residence(std::span<const std::byte> pages);

/// Lets the process's pages of the span go, when each resident one is a page of a file unchanged: then
/// nothing is lost. Returns whether it let them go. Anywhere else than Linux, it does nothing.
bool letGo(std::span<const std::byte> pages);

} // namespace ResourcePages

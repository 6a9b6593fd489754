/*
 * Finds the memory pages that hold a resource folder's bytes and hands them back to the kernel
 * when they can be read again from their file. The span from of() goes to letGo(), which first has
 * residence() count the present pages and private copies. The counting divides addresses by the
 * page size, so it relies on the page alignment that of() gives.
 */
#include "face/resource_pages.h"

#include <QDirIterator>
#include <QFile>
#include <QResource>

#include <algorithm>
#include <cstdint>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ResourcePages {

namespace {

uintptr_t pageSize() {
#ifdef __linux__
    static const auto size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
#else
    return 4096;
#endif
}

} // namespace

std::span<const std::byte> of(const QString& folder) {
    uintptr_t from = std::numeric_limits<uintptr_t>::max(), to = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QResource file(files.next());
        if (!file.isValid() || !file.data() || file.size() <= 0) continue;
        const auto start = reinterpret_cast<uintptr_t>(file.data());
        from = std::min(from, start);
        to = std::max(to, start + static_cast<uintptr_t>(file.size()));
    }
    // Whole pages only, inside the files' bytes: a page the resources share with other data is kept.
    const uintptr_t page = pageSize();
    // The start rounds up and the end down: with 4096-byte pages, 5000..13000 becomes 8192..12288,
    // one page. When no file was found, the sum wraps round to 4094, the start becomes 0 like the
    // end, and the span is empty.
    from = (from + page - 1) / page * page;
    to = to / page * page;
    if (from >= to) return {};
    return {reinterpret_cast<const std::byte*>(from), static_cast<size_t>(to - from)};
}

Residence residence(std::span<const std::byte> pages) {
    Residence r;
#ifdef __linux__
    if (pages.empty()) return r;
    QFile map(QStringLiteral("/proc/self/pagemap"));
    if (!map.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        r.privateCopies = 1; // unknown: never let go
        return r;
    }
    const uintptr_t page = pageSize();
    const auto first = reinterpret_cast<uintptr_t>(pages.data()) / page;
    const size_t count = pages.size() / page;
    std::vector<uint64_t> entries(count);
    const auto bytes = static_cast<qint64>(count * sizeof(uint64_t));
    // The map holds one 64-bit entry per virtual page, so page 2 is at offset 16; a short read
    // counts as unknown too.
    if (!map.seek(static_cast<qint64>(first * sizeof(uint64_t))) ||
        map.read(reinterpret_cast<char*>(entries.data()), bytes) != bytes) {
        r.privateCopies = 1;
        return r;
    }
    // Bit 63: the page is present; bit 61: it is a page of a file (or shared), not a private copy.
    for (uint64_t e : entries) {
        if (!(e >> 63 & 1)) continue;
        ++r.resident;
        if (!(e >> 61 & 1)) ++r.privateCopies;
    }
#else
    (void)pages;
#endif
    return r;
}

bool letGo(std::span<const std::byte> pages) {
#ifdef __linux__
    if (pages.empty()) return false;
    const Residence r = residence(pages);
    // Dropping a private copy would lose its changes, as the next access reads the file's bytes
    // again.
    if (r.privateCopies != 0) return false;
    if (r.resident == 0) return true;
    return ::madvise(const_cast<std::byte*>(pages.data()), pages.size(), MADV_DONTNEED) == 0;
#else
    (void)pages;
    return false;
#endif
}

} // namespace ResourcePages

#include "runner/input_file.h"

#include "runner/safe_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace RunnerInput {

namespace {

// The file system of the pipes a shell makes for "|" and "<(...)"; a named pipe lives on a disk's.
constexpr decltype(statfs::f_type) kPipeFsMagic = 0x50495045;
constexpr size_t kChunk = 64 * 1024;

std::string systemReason(int error) {
    return std::strerror(error);
}

// Why a file of this kind is no input, or nullptr for the kinds that are read.
const char* kindFault(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is not a regular file (a device)";
    if (S_ISSOCK(mode)) return "it is not a regular file (a socket)";
    if (S_ISREG(mode) || S_ISFIFO(mode)) return nullptr;
    return "it is not a regular file";
}

ReadResult readAll(int fd, const std::string& name, int64_t cap) {
    ReadResult r;
    std::string bytes;
    char buffer[kChunk];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = "cannot read " + name + ": " + systemReason(errno);
            return r;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (static_cast<int64_t>(bytes.size()) > cap) {
            r.error = name + " is larger than " + std::to_string(cap) + " bytes";
            return r;
        }
    }
    r.ok = true;
    r.bytes = std::move(bytes);
    return r;
}

} // namespace

std::string NameOf(const std::string& path) {
    return path == "-" ? "standard input" : "'" + SafeText::Escape(path, SafeText::kQuotedChars) + "'";
}

bool IsUtf16(const std::string& b) {
    if (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF')))
        return true;
    // Without a mark: text of ASCII letters, each beside a zero byte.
    if (b.size() < 4) return false;
    const bool little = b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0;
    const bool big = b[0] == 0 && b[1] != 0 && b[2] == 0 && b[3] != 0;
    return little || big;
}

ReadResult Read(const std::string& path, int64_t cap) {
    const std::string name = NameOf(path);
    ReadResult r;
    if (path == "-") {
        struct stat st {};
        if (::fstat(STDIN_FILENO, &st) != 0) {
            r.error = "cannot read standard input: " + systemReason(errno);
            return r;
        }
        // A device other than a terminal (/dev/null) is refused as a file would be; a terminal is typed at,
        // and a socket is read as a pipe.
        const bool device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
        if (S_ISDIR(st.st_mode) || (device && !::isatty(STDIN_FILENO))) {
            r.error = "cannot open standard input: " + std::string(kindFault(st.st_mode));
            return r;
        }
        return readAll(STDIN_FILENO, name, cap);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        r.error = "cannot open " + name + ": " + systemReason(errno);
        return r;
    }
    if (const char* fault = kindFault(st.st_mode)) {
        r.error = "cannot open " + name + ": " + fault;
        return r;
    }
    // Opened without waiting for a writer; a named pipe is told apart from the shell's only once open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        r.error = "cannot open " + name + ": " + systemReason(errno);
        return r;
    }
    struct stat opened {};
    struct statfs fs {};
    const char* fault = ::fstat(fd, &opened) != 0 ? "it cannot be examined" : kindFault(opened.st_mode);
    if (!fault && S_ISFIFO(opened.st_mode) && (::fstatfs(fd, &fs) != 0 || fs.f_type != kPipeFsMagic))
        fault = "it is not a regular file (a named pipe)";
    if (fault) {
        ::close(fd);
        r.error = "cannot open " + name + ": " + fault;
        return r;
    }
    // The shell's pipe has its writer: the reading may wait for it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    r = readAll(fd, name, cap);
    ::close(fd);
    return r;
}

} // namespace RunnerInput

/*
 * Sends text to the standard streams and writes whole files. A failure on standard output does not
 * stop the caller: its first error number waits in outError until Finish reports it, so Finish
 * belongs after the last Out.
 */
#include "runner/output.h"

#include "runner/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RunnerOutput {

namespace {

// The first error of standard output: the message says why, however much was written after it.
int outError = 0;

// Zero in outError means no error, so EIO stands in when errno says nothing. Failures on standard
// error are dropped.
void write(std::FILE* f, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() && f == stdout && outError == 0)
        outError = errno != 0 ? errno : EIO;
}

// A write may take only part: after 4 of 10 bytes the loop goes on with the other 6. Zero counts
// as failure, or the loop might never end.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Reads errno, so callers restore it after any clean-up call.
std::string reason(const std::string& path) {
    return "cannot write " + RunnerInput::NameOf(path) + ": " + std::strerror(errno);
}

} // namespace

void Out(std::string_view line) {
    write(stdout, line);
    write(stdout, "\n");
}

void OutRaw(std::string_view text) {
    write(stdout, text);
}

void Err(std::string_view text) {
    if (std::fflush(stdout) != 0 && outError == 0) outError = errno != 0 ? errno : EIO;
    write(stderr, text);
    write(stderr, "\n");
    std::fflush(stderr);
}

std::optional<std::string> WriteFile(const std::string& path, std::string_view bytes) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return "cannot write " + RunnerInput::NameOf(path) + ": it is a folder";
    if (exists && !S_ISREG(st.st_mode)) {
        // Without O_NONBLOCK, opening a pipe nobody reads would wait; with it the open fails. The
        // flag is cleared afterwards so that a full pipe makes the writes wait.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return reason(path);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        const bool ok = writeAll(fd, bytes);
        const int error = errno;
        ::close(fd);
        errno = error;
        if (!ok) return reason(path);
        return std::nullopt;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return reason(path);
    // The new file gets the old one's permissions, or those a new file gets.
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. Mask 022 gives a new
        // file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The data is synced before the rename gives it the final name.
    const bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = errno;
    // close stands first so that it runs on every path; the rename happens only when all before it
    // succeeded.
    if (::close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        const int last = ok ? errno : error;
        ::unlink(temp.c_str());
        errno = last;
        return reason(path);
    }
    return std::nullopt;
}

std::optional<std::string> Finish() {
    if (std::fflush(stdout) != 0 && outError == 0) outError = errno != 0 ? errno : EIO;
    if (outError == 0) return std::nullopt;
    return std::string("cannot write standard output: ") + std::strerror(outError);
}

} // namespace RunnerOutput

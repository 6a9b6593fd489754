// The process entry. It needs nothing but the C library, so that it runs a moment after the start: it holds
// back the quit signals, then loads the application module, which links Qt and everything else, and runs it.
// The module catches the signals before it makes any thread or window, and a signal that came while it
// was being loaded is served then instead of ending the process where it stands.

#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

// Where the module lies, relative to the program's own folder: beside it in the build folder, or in the
// program's library folder once installed. Nowhere else: a program whose module is missing must say so,
// not load some other build of it.
const char* const kModulePlaces[] = {"/" T3K_APP_MODULE, "/" T3K_MODULE_FROM_BIN "/" T3K_APP_MODULE};

} // namespace

int main(int argc, char** argv) {
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGHUP);
    sigprocmask(SIG_BLOCK, &quit, nullptr);

    char folder[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (n <= 0) {
        fprintf(stderr, "%s: cannot find its own folder\n", argv[0]);
        return 1;
    }
    folder[n] = '\0';
    if (char* slash = strrchr(folder, '/')) *slash = '\0';
    void* module = nullptr;
    char path[PATH_MAX + 64];
    for (const char* place : kModulePlaces) {
        snprintf(path, sizeof path, "%s%s", folder, place);
        if (access(path, F_OK) != 0) continue;
        // A module that is there but cannot be loaded (a library it needs is missing) is the fault to
        // report, not the places where there was none.
        if ((module = dlopen(path, RTLD_NOW | RTLD_GLOBAL))) break;
        fprintf(stderr, "%s: %s\n", argv[0], dlerror());
        return 1;
    }
    if (!module) {
        fprintf(stderr, "%s: its module %s is missing (looked in %s and %s/%s)\n", argv[0], T3K_APP_MODULE,
                folder, folder, T3K_MODULE_FROM_BIN);
        return 1;
    }
    using Run = int (*)(int, char**);
    const auto run = reinterpret_cast<Run>(dlsym(module, "t3k_run"));
    if (!run) {
        fprintf(stderr, "%s: %s\n", argv[0], dlerror());
        return 1;
    }
    return run(argc, argv);
}

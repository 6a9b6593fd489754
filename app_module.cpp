// The application module that the process entry loads: the guarded Qt application, the opening and the
// event loop until the quit.

#include "app/startup.h"

extern "C" __attribute__((visibility("default"))) int t3k_run(int argc, char** argv) {
    return Startup::run(argc, argv);
}

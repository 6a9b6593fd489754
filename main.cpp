// The process entry: the guarded Qt application, the application object and its opening, then the event
// loop until the quit.

#include "app/startup.h"

int main(int argc, char** argv) {
    return Startup::run(argc, argv);
}

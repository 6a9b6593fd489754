// A stand-in for the application in tests that must end a process from outside while it saves:
//   persist_helper slow-write   writes a large Memory.txt slowly, saying "writing" once it has begun;
//   persist_helper wait-quit    starts like the application, says "ready" and waits to be told to quit.
// The data folder comes from XDG_DATA_HOME, as for the application.

#include "engine/settings.h"
#include "engine/state.h"
#include "persist/files/file_actions.h"
#include "persist/files/quit_saver.h"
#include "persist/files/stored_file.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr int kLargeSide = 300; // five matrices of 300 x 300 make a file of several megabytes
constexpr auto kChunkDelay = std::chrono::milliseconds(20);
constexpr double kMarker = 42.0;
constexpr qint64 kWellUnderway = 256 * 1024;

void startUp() {
    File_Actions::FindDataFolder();
    Settings_Vars::InitSettings();
    Calculator::InitMemory();
    File_Actions::ReadSettings();
    File_Actions::ReadMemory();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    QApplication app(argc, argv);
    startUp();
    if (std::strcmp(argv[1], "slow-write") == 0) {
        for (char letter = 'A'; letter <= 'E'; ++letter)
            Calculator::Matrix[letter] = Calculator::Mtx(kLargeSide, kLargeSide, 1.0 / 3.0);
        bool told = false;
        // Settings.txt fits in one chunk: only Memory.txt's write gets this far.
        StoredFile::setWriteHook([&](qint64 written) {
            if (!told && written >= kWellUnderway) std::puts("writing"), std::fflush(stdout), told = true;
            std::this_thread::sleep_for(kChunkDelay);
        });
        File_Actions::SaveAtQuit();
        return 0;
    }
    if (std::strcmp(argv[1], "wait-quit") == 0) {
        Calculator::Regs[5] = Calculator::Real(kMarker);
        File_Actions::QuitSaver saver;
        std::puts("ready");
        std::fflush(stdout);
        return app.exec();
    }
    return 2;
}

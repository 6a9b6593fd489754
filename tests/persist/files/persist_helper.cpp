// A stand-in for the application in tests that kill a process while it saves. Both modes start like the
// application, the data folder coming from XDG_DATA_HOME:
// - "slow-write" writes a large Memory.txt slowly and says "writing" once the write is well under way;
// - "save" stores 42 in register 4 and saves as the quit does; each message and failure is printed on a
//   line of its own.

#include "ground/ports.h"
#include "ground/settings.h"
#include "ground/state.h"
#include "persist/files/file_actions.h"
#include "persist/files/stored_file.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr int kLargeSide = 300; // five matrices of 300 x 300 make a file of several megabytes
constexpr auto kChunkDelay = std::chrono::milliseconds(20);
constexpr qint64 kWellUnderway = 256 * 1024;

void startUp() {
    File_Actions::FindDataFolder();
    Settings_Vars::InitSettings();
    Calculator::InitMemory();
    File_Actions::ReadSettings();
    File_Actions::ReadMemory();
}

// The start-up's messages, printed for the test that runs the helper.
class PrintingHost : public Ports::Host {
  public:
    void messageBox(std::string_view text) override {
        std::string line(text);
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::puts(line.c_str());
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    QApplication app(argc, argv);
    PrintingHost printing;
    Ports::setHost(&printing);
    startUp();
    if (std::strcmp(argv[1], "slow-write") == 0) {
        for (char letter = 'A'; letter <= 'E'; ++letter)
            Calculator::Matrix.write(letter) = Calculator::Mtx(kLargeSide, kLargeSide, 1.0 / 3.0);
        bool told = false;
        // Settings.txt fits in one chunk: only Memory.txt's write gets this far.
        StoredFile::setWriteHook([&](qint64 written) {
            if (!told && written >= kWellUnderway) std::puts("writing"), std::fflush(stdout), told = true;
            std::this_thread::sleep_for(kChunkDelay);
        });
        File_Actions::SaveAtQuit();
        return 0;
    }
    if (std::strcmp(argv[1], "save") == 0) {
        Calculator::Regs[4] = Calculator::Real(42);
        for (const QString& failure : File_Actions::SaveAtQuit())
            printing.messageBox(failure.toStdString());
        return 0;
    }
    return 2;
}

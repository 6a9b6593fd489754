#pragma once
// A recording host wired to the panels as the application wires them: tape rows land on the tape panel, and
// a redraw of the face refreshes the memory viewer while it is shown and the calculator is on.

#include "panels/memory_container.h"
#include "panels/tape_container.h"

#include "ground/globals.h"
#include "tests/support/recorder_host.h"

#include <QString>

#include <ostream>

/// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace PanelTest {

class Host : public TestSupport::RecorderHost {
  public:
    Panels::TapeContainer* tape = nullptr;
    Panels::MemoryContainer* viewer = nullptr;
    int faceRedraws = 0;

    void printKey(std::string_view keys, std::string_view display) override {
        RecorderHost::printKey(keys, display);
        if (tape) tape->printKey(keys, display);
    }
    // The face's redraw ends by refreshing the viewer while it is shown and the calculator is on.
    void refreshFace() override {
        ++faceRedraws;
        if (Global_Variables::bWinMem && !Global_Variables::bOFF) refreshViewer();
    }
    void refreshViewer() override {
        if (viewer) viewer->UpdValues();
    }
};

/// Sound numbers played, in order.
inline std::vector<int64_t> soundNumbers(const TestSupport::RecorderHost& h) {
    std::vector<int64_t> out;
    for (const auto& s : h.sounds)
        out.push_back(s.first);
    return out;
}

} // namespace PanelTest

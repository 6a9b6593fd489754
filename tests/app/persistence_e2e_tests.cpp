// The calculator's memory across restarts of the whole application: a program and a matrix keyed in on the
// computer keyboard are written at quit, read by the real application's next start and written back by its
// quit on SIGTERM, and found again by a third start.

#include "app/key_input_field.h"
#include "dispatch/calculator_reset.h"
#include "ground/state.h"
#include "tests/app/data_folder_shell.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace C = Calculator;

constexpr int kProcessTimeoutMs = 10000;

class PersistenceEndToEnd : public ShellTest::DataFolderShell {
  protected:
    QByteArray memory() const { return contents("Memory.txt"); }
    void type(const QString& keys) { ShellTest::typeKeys(window()->efKeyInput(), keys); }
    void expectProgramAndMatrix() {
        EXPECT_EQ(C::PrgLst[1], "42|21|11");
        EXPECT_EQ(C::PrgLst[2], "2");
        EXPECT_EQ(C::PrgLst[3], "20");
        EXPECT_EQ(C::PrgLst[4], "43|32");
        ASSERT_TRUE(C::Matrix.contains('A'));
        EXPECT_EQ(C::Matrix['A'].rows, 2);
        EXPECT_EQ(C::Matrix['A'].cols, 3);
    }
    /// Starts the real application on the same data folder and ends it with SIGTERM, until a run ends with
    /// status 0 having rewritten Memory.txt. A signal that comes while the application is still opening
    /// ends it at once without a save (the quit must not overwrite what it has not read); that run is tried
    /// again with a longer wait, so that a slow or loaded machine only takes more tries.
    bool runApplicationUntilItRewritesMemory() {
        const QByteArray before = memory();
        for (int waitMs = 300; waitMs <= 19200; waitMs *= 2) {
            QProcess proc;
            startApplication(proc);
            if (!proc.waitForStarted(kProcessTimeoutMs)) return false;
            QTest::qWait(waitMs);
            proc.terminate();
            if (!proc.waitForFinished(kProcessTimeoutMs)) return false;
            if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) return false;
            if (memory() != before) return true;
        }
        return false;
    }
};

TEST_F(PersistenceEndToEnd, AProgramAndAMatrixKeyedInSurviveRestartsOfTheApplication) {
    open();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    type("gRfta2*gBgR"); // program mode, LBL A, 2, x, RTN, run mode
    type("2\r3fSa");     // DIM A to 2 by 3
    expectProgramAndMatrix();
    app->requestQuit();
    ASSERT_TRUE(memory().contains(R"("PRG-001":"42|21|11","PRG-002":"2","PRG-003":"20","PRG-004":"43|32")"));

    // An entry in a form only the reader takes: the file the next quit writes shows that the real
    // application read this one.
    QByteArray edited = memory();
    edited.chop(1);
    edited += R"(,"REG-7":"r|5"})";
    put("Memory.txt", edited);
    ASSERT_TRUE(runApplicationUntilItRewritesMemory());
    const QByteArray rewritten = memory();
    EXPECT_TRUE(rewritten.contains(R"("REG-07":"r|+5.0E+00|+0.0E+00")"));
    EXPECT_FALSE(rewritten.contains(R"("REG-7")"));
    EXPECT_TRUE(rewritten.contains(R"("PRG-004":"43|32")"));
    EXPECT_TRUE(rewritten.contains(R"("Mtx-A":"1|2@)"));
    EXPECT_TRUE(QFile::exists(path("Settings.txt")));

    app.reset();
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    open();
    expectProgramAndMatrix();
    EXPECT_EQ(C::Regs[7], C::Real(5));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errorBoxes.empty());
}

} // namespace

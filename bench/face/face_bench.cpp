// Paint costs of the face on the offscreen platform: the whole face at two scales, the repaint after a
// display change and after a key, and for contrast the first paint after a change of scale.

#include "dispatch/calculator_reset.h"
#include "dispatch/undo_history.h"
#include "engine/display.h"
#include "face/calc_container.h"
#include "face/face_pictures.h"
#include "face/smooth_scale.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "tests/support/recorder_host.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

// The application's artwork when it has been built, else stand-in pictures of the same sizes.
void usePictures(QTemporaryDir& standIns) {
    const QString assets = QCoreApplication::applicationDirPath() + "/assets/";
    if (QFileInfo::exists(assets + "KxNxN.png")) {
        FacePictures::setFolder(assets);
        return;
    }
    auto write = [&](std::string_view name, int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor(40, 40, 44));
        QPainter(&image).fillRect(w / 4, h / 4, w / 2, h / 2, QColor(200, 200, 200));
        image.save(
            standIns.filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png"));
    };
    for (std::string_view k : {"KxNxN", "KxUxN", "KxNxF", "KxUxF", "KxNxG", "KxUxG"})
        write(k, 2400, 960);
    write("DspFrm", 2400, 440);
    for (std::string_view g : {"d00", "d01", "d02", "d03", "d04", "d05", "d06", "d07", "d08", "d09", "dminus",
                               "cBlank", "cru", "cuu", "cnu", "ciu"})
        write(g, 80, 120);
    write("dpoint", 20, 36);
    write("dcoma", 20, 36);
    FacePictures::setFolder(standIns.path());
}

CalcContainer* faceAt(double scale) {
    CalcContainer* face = CalcContainer::getInstance();
    Global_Variables::scrScale = scale;
    face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
    face->UpdateLayout();
    return face;
}

void BM_PaintWholeFace(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    CalcContainer* face = faceAt(scale);
    QImage target(face->size(), QImage::Format_ARGB32_Premultiplied);
    face->render(&target); // the first paint makes the scaled copies
    for (auto _ : state) {
        face->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintWholeFace)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RepaintAfterDisplayChange(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    CalcContainer* face = faceAt(scale);
    QImage target(face->Display()->size(), QImage::Format_ARGB32_Premultiplied);
    bool odd = false;
    for (auto _ : state) {
        // What a key release costs the display: a new picture, then the display's paint.
        face->DspNumber((odd = !odd) ? "-1.234567890-12" : " 0.0000");
        face->Display()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RepaintAfterDisplayChange)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RepaintAfterKey(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    CalcContainer* face = faceAt(scale);
    const QRect key = face->Key(5)->geometry();
    QImage target(face->size(), QImage::Format_ARGB32_Premultiplied);
    face->render(&target);
    bool down = false;
    for (auto _ : state) {
        // The key drawn pressed or released, and the keyboard under it.
        face->drawKey(5, down = !down);
        face->render(&target, key.topLeft(), QRegion(key));
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RepaintAfterKey)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// A key from its press to the repaint of the display and the key, with the undo history recording or not.
void BM_KeyPressToRepaint(benchmark::State& state) {
    CalcContainer* face = faceAt(0.3);
    UndoHistory::setRecording(state.range(0) != 0);
    QImage target(face->size(), QImage::Format_ARGB32_Premultiplied);
    face->render(&target);
    const int keys[] = {1, 30, 2, 31, 27}; // 1 ENTER 2 + R↓: the stack stays bounded
    size_t k = 0;
    for (auto _ : state) {
        const int index = keys[k];
        k = (k + 1) % std::size(keys);
        face->kbdDown(index);
        face->kbdUp(index);
        const QRect key = face->Key(index)->geometry();
        face->render(&target, key.topLeft(), QRegion(key));
        face->Display()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(state.range(0) ? "undo on" : "undo off");
    UndoHistory::setRecording(true);
}
BENCHMARK(BM_KeyPressToRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FirstPaintAfterScaleChange(benchmark::State& state) {
    bool big = false;
    for (auto _ : state) {
        CalcContainer* face = faceAt((big = !big) ? 0.31 : 0.3);
        QImage target(face->size(), QImage::Format_ARGB32_Premultiplied);
        face->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FirstPaintAfterScaleChange)->Unit(benchmark::kMicrosecond);

// The keyboard picture scaled on the calling thread to the canvas at the factory scale (on a 1x and a
// 2x screen), as the start-up's first paint does; beside it Qt's own smooth scaling, which hands a
// picture this large to its thread pool.
template <class Scale> void scaleKeyboard(benchmark::State& state, Scale scale) {
    const QImage* keyboard = FacePictures::get("KxNxN");
    if (!keyboard) {
        state.SkipWithError("no keyboard picture");
        return;
    }
    const QSize size(static_cast<int>(720 * state.range(0)), static_cast<int>(288 * state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scale(*keyboard, size));
}
void BM_ScaleKeyboard(benchmark::State& state) {
    scaleKeyboard(state, SmoothScale::scaled);
}
void BM_ScaleKeyboardWithQtsPool(benchmark::State& state) {
    scaleKeyboard(state, [](const QImage& image, QSize size) {
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
}
BENCHMARK(BM_ScaleKeyboard)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleKeyboardWithQtsPool)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir standIns;
    usePictures(standIns);
    TestSupport::RecorderHost host;
    CalculatorReset::reset(CalculatorReset::Scope::Factory);
    Ports::setHost(&host);
    Calculator::DisplayX();
    CalcContainer::getInstance()->UpdateDisplay();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Ports::setHost(nullptr);
    return 0;
}

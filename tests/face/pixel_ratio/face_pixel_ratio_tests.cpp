// The face drawn for the screen's device pixel ratio: at scale s on a 2x screen it shows the same detail as
// at 2s on a 1x screen (and at 1.5 likewise), where an enlarged copy of a 1x drawing would be soft. Run on
// the offscreen platform with three screens of ratios 1, 2 and 1.5 (three_screens.json, set by ctest).

#include "face/face_pictures.h"
#include "ground/globals.h"
#include "tests/face/face_fixture.h"
#include "tests/face/screenshots.h"

#include "ground/settings.h"
#include "ground/state.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace {

using FaceTestSupport::FaceTest;

QScreen* screenOfRatio(qreal ratio) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->devicePixelRatio() == ratio) return s;
    return nullptr;
}

// The mean steepness of the edges inside `area`: the mean of the largest 2 % of the brightness gradients
// (the segments' and the legends' outlines). Edges drawn at the screen's resolution rise within a pixel;
// enlarged from fewer pixels they spread over two and score about half.
double edgeSharpness(const QImage& image, const QRect& area) {
    const auto lum = [&](int x, int y) { return static_cast<double>(qGray(image.pixel(x, y))); };
    std::vector<double> steps;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            steps.push_back(std::hypot(lum(x + 1, y) - lum(x, y), lum(x, y + 1) - lum(x, y)));
    const size_t top = steps.size() / 50;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(top), steps.end(),
                     std::greater<>());
    return std::accumulate(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(top), 0.0) /
           static_cast<double>(top);
}

// The detail at the finest scale inside `area`: how far the pixels of each 2 by 2 block stray from the
// block's mean, on average over the four ways of laying the blocks (so that an edge a pixel further on
// counts the same). A picture enlarged from half the pixels repeats or blends its pixels across the blocks
// and has little; one drawn at the screen's resolution has as much as at ratio 1.
double fineDetail(const QImage& image, const QRect& area) {
    const auto lum = [&](int x, int y) { return static_cast<double>(qGray(image.pixel(x, y))); };
    double sum = 0;
    int64_t n = 0;
    for (int phase = 0; phase < 4; ++phase)
        for (int y = area.top() + phase / 2; y + 1 <= area.bottom(); y += 2)
            for (int x = area.left() + phase % 2; x + 1 <= area.right(); x += 2) {
                const double v[] = {lum(x, y), lum(x + 1, y), lum(x, y + 1), lum(x + 1, y + 1)};
                const double mean = (v[0] + v[1] + v[2] + v[3]) / 4.0;
                for (double p : v)
                    sum += std::abs(p - mean);
                n += 4;
            }
    return sum / static_cast<double>(n);
}

class FacePixelRatioTest : public FaceTest {
  protected:
    void SetUp() override {
        FaceTest::SetUp();
        FacePictures::setFolder(QStringLiteral(":/assets/"));
        face->UpdateDisplay();
    }
    // The face at `scale` on the screen of `ratio`, grabbed in the screen's own pixels.
    QImage grabAt(double scale, qreal ratio, const QString& name) {
        QScreen* screen = screenOfRatio(ratio);
        if (!screen) return {};
        face->setScreen(screen);
        Global_Variables::scrScale = scale;
        face->resize(static_cast<int>(2400 * scale), static_cast<int>(1400 * scale));
        face->UpdateLayout();
        face->UpdateDisplay();
        TestScreenshots::save(*face, name);
        return face->grab().toImage();
    }
};

TEST_F(FacePixelRatioTest,
       ScaleSOnATwoOrOneAndAHalfTimesScreenHasTheDetailOfTheLargerScaleOnAOneTimesScreen) {
    ASSERT_TRUE(screenOfRatio(1) && screenOfRatio(2) && screenOfRatio(1.5))
        << "needs the three screens of three_screens.json (QT_QPA_PLATFORM=offscreen:configfile=...)";
    const QImage reference = grabAt(0.5, 1, "face_ratio_1_scale_0.5");
    struct Row {
        double scale;
        qreal ratio;
        const char* name;
    };
    const Row rows[] = {{0.25, 2, "face_ratio_2_scale_0.25"}, {1.0 / 3.0, 1.5, "face_ratio_1.5_scale_0.333"}};
    // In the 1200 by 700 device pixels all three cover: the display's digits, and the keys with their
    // legends.
    const struct {
        const char* what;
        QRect area;
    } areas[] = {{"display", QRect(50, 62, 560, 75)}, {"keys", QRect(10, 230, 1180, 460)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage image = grabAt(r.scale, r.ratio, r.name);
        ASSERT_EQ(image.devicePixelRatio(), r.ratio);
        EXPECT_NEAR(image.width(), reference.width(), 2);
        EXPECT_NEAR(image.height(), reference.height(), 2);
        for (const auto& a : areas) {
            SCOPED_TRACE(a.what);
            const double want = edgeSharpness(reference, a.area);
            const double got = edgeSharpness(image, a.area);
            EXPECT_NEAR(got / want, 1.0, 0.05) << "sharpness " << got << ", at ratio 1 " << want;
            const double detail = fineDetail(image, a.area), wantDetail = fineDetail(reference, a.area);
            EXPECT_NEAR(detail / wantDetail, 1.0, 0.05)
                << "detail " << detail << ", at ratio 1 " << wantDetail;
        }
    }
    face->setScreen(screenOfRatio(1));
}

// The program's pictures without the copies made from them at build time, into `folder`.
void copyFullPictures(const QTemporaryDir& folder) {
    for (const QString& file : QDir(QStringLiteral(":/assets/")).entryList(QDir::Files))
        if (!file.contains('-')) {
            ASSERT_TRUE(QFile::copy(":/assets/" + file, folder.filePath(file)));
        }
}

// The copies of the keyboard made at build time for the first scale draw the face pixel for pixel as the
// full pictures scaled at the first paint do; at any other scale or ratio the full pictures are scaled.
TEST_F(FacePixelRatioTest, TheBuildTimeCopiesDrawTheSameFaceAsTheFullPicturesScaled) {
    QTemporaryDir fullOnly;
    ASSERT_TRUE(fullOnly.isValid());
    ASSERT_NO_FATAL_FAILURE(copyFullPictures(fullOnly));
    const bool highlight = Settings_Vars::bHilight;
    const std::string lastFn = Calculator::LastFn;
    const struct {
        double scale;
        qreal ratio;
        bool user;
        const char* lastFn;
    } rows[] = {{0.3, 1, false, ""}, {0.3, 1, true, "42"}, {0.3, 1, false, "43"},
                {0.3, 2, false, ""}, {0.25, 1, false, ""}, {1, 1, false, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << r.scale << " ratio " << r.ratio << " f/g " << r.lastFn);
        Settings_Vars::bHilight = true;
        Calculator::bUser = r.user;
        Calculator::LastFn = r.lastFn;
        FacePictures::setFolder(fullOnly.path());
        const QImage scaledAtPaint = grabAt(r.scale, r.ratio, "face_full_pictures_scaled");
        FacePictures::setFolder(QStringLiteral(":/assets/"));
        const QImage fromCopies = grabAt(r.scale, r.ratio, "face_build_time_copies");
        ASSERT_FALSE(fromCopies.isNull());
        EXPECT_TRUE(fromCopies == scaledAtPaint);
    }
    Settings_Vars::bHilight = highlight;
    Calculator::bUser = false;
    Calculator::LastFn = lastFn;
    face->setScreen(screenOfRatio(1));
}

// A key drawn pressed from the build-time copy, then released, shows what the full pictures scaled show
// both times: the part it keeps once pressed is its part of the copy.
TEST_F(FacePixelRatioTest, AKeyPressedAndReleasedAtTheFirstScaleDrawsTheSameAsFromTheFullPictures) {
    QTemporaryDir fullOnly;
    ASSERT_TRUE(fullOnly.isValid());
    ASSERT_NO_FATAL_FAILURE(copyFullPictures(fullOnly));
    const auto both = [&](bool pressed) {
        face->drawKey(30, pressed);
        FacePictures::setFolder(fullOnly.path());
        const QImage scaledAtPaint = grabAt(0.3, 1, "face_full_pictures_scaled");
        FacePictures::setFolder(QStringLiteral(":/assets/"));
        return std::pair{scaledAtPaint, grabAt(0.3, 1, "face_build_time_copies")};
    };
    const auto [fullPressed, copiesPressed] = both(true);
    ASSERT_FALSE(copiesPressed.isNull());
    EXPECT_TRUE(copiesPressed == fullPressed);
    const auto [fullReleased, copiesReleased] = both(false);
    EXPECT_TRUE(copiesReleased == fullReleased);
    EXPECT_FALSE(copiesReleased == copiesPressed);
    face->setScreen(screenOfRatio(1));
}

} // namespace

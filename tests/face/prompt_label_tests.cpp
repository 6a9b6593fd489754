// The sequence prompt can be read whole at every scale: every prompt a key can set is drawn inside the
// label, underscores included, and the label never covers another annunciator.

#include "dispatch/key_table.h"
#include "face/calc_container.h"
#include "face/face_geometry.h"
#include "ground/globals.h"
#include "ground/state.h"
#include "tests/face/face_fixture.h"
#include "tests/face/screenshots.h"

#include <QPainter>

#include <set>
#include <string>
#include <vector>

namespace {

namespace C = Calculator;
namespace FG = FaceGeometry;
namespace GV = Global_Variables;
using FaceTestSupport::FaceTest;

// Every prompt the key table records, and the forms GTO CHS takes while its line digits are keyed.
std::vector<std::string> everyPrompt() {
    std::set<std::string> prompts{"GTO 1__", "GTO 12_"};
    for (int code = 0; code < KeyDispatcher::kKeyCodeLimit; ++code)
        if (const KeyDispatcher::KeyBranch* b = KeyDispatcher::branchFor(code))
            for (const KeyDispatcher::Row& r : b->rows)
                if (!r.prompt.empty()) prompts.emplace(r.prompt);
    return {prompts.begin(), prompts.end()};
}

// The bounding box of the pixels with any ink (alpha above 0).
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0) box |= QRect(x, y, 1, 1);
    return box;
}

// The text drawn with nothing to cut it: a canvas three times the label's size, the pen in its middle.
QImage freeDrawing(const QString& text, const QFont& font, QSize label) {
    QImage image(label * 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(label.width(), label.height() * 2), text);
    return image;
}

QImage drawnLabel(const custLBL* label) {
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const_cast<custLBL*>(label)->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class PromptLabel : public FaceTest {
  protected:
    void TearDown() override {
        C::bFlag[8] = false;
        C::bPrgMode = false;
        C::lblSeq.clear();
        FaceTest::TearDown();
    }
    std::vector<custLBL*> labels() const {
        return {face->lblUser(),     face->lblF(),    face->lblG(),   face->lblAngle(),
                face->lblSequence(), face->lblCmpx(), face->lblPrgm()};
    }
};

TEST_F(PromptLabel, EveryPromptIsDrawnWholeInsideTheLabelAtEveryScale) {
    const std::vector<std::string> prompts = everyPrompt();
    ASSERT_GT(prompts.size(), 40u);
    struct Annunciators {
        bool complex, program;
    };
    for (double scale : {0.25, 0.3, 0.5, 1.0}) {
        for (Annunciators on :
             {Annunciators{false, false}, Annunciators{true, true}, Annunciators{false, true}}) {
            C::bFlag[8] = on.complex;
            C::bPrgMode = on.program;
            for (const std::string& prompt : prompts) {
                SCOPED_TRACE(::testing::Message() << "scale " << scale << " C " << on.complex << " PRGM "
                                                  << on.program << " \"" << prompt << "\"");
                C::lblSeq = prompt;
                GV::scrScale = scale;
                face->UpdateLayout();
                face->UpdateDisplay();
                const custLBL* seq = face->lblSequence();
                const QString text = QString::fromStdString(prompt);
                const QImage drawing = drawnLabel(seq);
                const QImage free = freeDrawing(text, seq->font(), seq->size());
                const QRect drawn = inkBox(drawing);
                const QRect whole = inkBox(free);
                // Cut anywhere, the drawing would be smaller than the text drawn freely.
                EXPECT_EQ(drawn.height(), whole.height());
                EXPECT_NEAR(drawn.width(), whole.width(), 1);
                // The trailing underscores, found as what they add to the free drawing, are drawn in the
                // label with all their ink.
                QString letters = text;
                while (letters.endsWith('_'))
                    letters.chop(1);
                const QImage withoutUnderscores = freeDrawing(letters, seq->font(), seq->size());
                const QPoint shift = drawn.topLeft() - whole.topLeft();
                int underscoreInk = 0, drawnInk = 0;
                for (int y = 0; y < free.height(); ++y) {
                    for (int x = 0; x < free.width(); ++x) {
                        if (free.pixelColor(x, y).alpha() == 0 ||
                            withoutUnderscores.pixelColor(x, y).alpha() > 0)
                            continue;
                        underscoreInk += free.pixelColor(x, y).alpha();
                        const QPoint at = QPoint(x, y) + shift;
                        if (drawing.rect().contains(at)) drawnInk += drawing.pixelColor(at).alpha();
                    }
                }
                if (letters != text) {
                    EXPECT_GT(underscoreInk, 0);
                    EXPECT_GE(drawnInk, underscoreInk * 9 / 10) << "the underscores are not drawn whole";
                }
                // The label stays on the bezel and off every other annunciator that shows.
                EXPECT_TRUE(face->backFrame()->geometry().contains(seq->geometry()));
                for (const custLBL* other : labels()) {
                    if (other == seq || other->isHidden()) continue;
                    EXPECT_FALSE(other->geometry().intersects(seq->geometry()))
                        << other->objectName().toStdString();
                }
            }
        }
    }
}

TEST_F(PromptLabel, TheOtherAnnunciatorsKeepTheirDesignPlaces) {
    for (double scale : {0.25, 0.3, 0.5, 1.0}) {
        SCOPED_TRACE(scale);
        GV::scrScale = scale;
        C::lblSeq = "STO MATRIX _";
        face->UpdateLayout();
        face->UpdateDisplay();
        for (int id = 0; id < FG::kAnnunciatorCount; ++id) {
            const FG::DesignRect design = FG::scaled(FG::kAnnunciators[static_cast<size_t>(id)].rect, scale);
            const custLBL* l = labels()[static_cast<size_t>(id)];
            if (l == face->lblSequence()) {
                // The prompt's label keeps its left edge and top, and grows only to the right and down.
                EXPECT_EQ(l->x(), design.x);
                EXPECT_EQ(l->y(), design.y);
                EXPECT_GE(l->width(), design.w);
                EXPECT_GE(l->height(), design.h);
            } else {
                EXPECT_EQ(l->geometry(), QRect(static_cast<int>(design.x), static_cast<int>(design.y),
                                               static_cast<int>(design.w), static_cast<int>(design.h)))
                    << l->objectName().toStdString();
            }
        }
    }
}

int warnings = 0;
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg) ++warnings;
}

TEST(SequenceLabel, WaitsForItsFirstLayoutBeforeFittingItsPrompt) {
    // The face is refreshed at start-up before the main window lays it out: no font size to fit yet.
    SequenceLBL label(nullptr);
    const FG::DesignRect& design = FG::kAnnunciators[FG::Sequence].rect;
    label.oX = design.x;
    label.oY = design.y;
    label.oW = design.w;
    label.oH = design.h;
    label.setText("STO _");
    const QRect before = label.geometry();
    warnings = 0;
    const QtMessageHandler former = qInstallMessageHandler(countWarnings);
    label.fitText(0.3, FG::promptRoom(false, false));
    qInstallMessageHandler(former);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(label.geometry(), before);
    label.setShownFontSize(FG::labelFontSize(0.3));
    label.fitText(0.3, FG::promptRoom(false, false));
    EXPECT_EQ(label.geometry().topLeft(), QPoint(204, 88));
}

} // namespace

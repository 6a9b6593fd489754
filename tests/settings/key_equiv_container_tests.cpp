#include "settings/key_equiv_container.h"

#include "ground/globals.h"
#include "ground/settings.h"
#include "settings/key_field.h"
#include "settings/settings_hooks.h"
#include "tests/settings/settings_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace S = Settings_Vars;
const QString kReturnMark(QChar(0x2B90));
const QString kBackArrow(QChar(0x2190));

// Keys at a quarter, each row's keys moved down by the name bands above them; the field of a key in the band
// just under it, as wide as the key.
TEST(KeyEquivPlacement, KeysAtAQuarterAndTheirFieldsInTheBandBelowThem) {
    const struct {
        QRect key, place, field;
    } rows[] = {
        {{50, 510, 185, 140}, {12, 17, 46, 35}, {12, 53, 46, 15}}, // 12.5 and 17.5 cut toward zero
        {{285, 740, 185, 140}, {71, 81, 46, 35}, {71, 117, 46, 15}},
        {{520, 970, 185, 140}, {130, 152, 46, 35}, {130, 188, 46, 15}},
        {{755, 1200, 185, 140}, {188, 216, 46, 35}, {188, 252, 46, 15}},
        {{2165, 510, 185, 140}, {541, 17, 46, 35}, {541, 53, 46, 15}},
        {{1225, 970, 185, 370}, {306, 152, 46, 99}, {306, 252, 46, 15}}, // ENTER reaches across a band
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key.x() * 10000 + r.key.y());
        EXPECT_EQ(keyPlaceFor(r.key), r.place);
        EXPECT_EQ(fieldPlaceFor(r.key), r.field);
    }
}

// No field covers a legend: neither a key (its own legend and its g legend), nor the band above a key where
// its f legend stands (up to 44 design units above it), nor the CLEAR bracket over the third row's second to
// fifth keys (up to 77 above them).
TEST(KeyEquivPlacement, FieldsCoverNoLegend) {
    constexpr int kFLegendBand = 44, kBracketTop = 77;
    const auto& keys = FaceGeometry::keyTable();
    auto rectOf = [&](int i) {
        const auto& k = keys[size_t(i)].rect;
        return QRect(int(k.x), int(k.y), int(k.w), int(k.h));
    };
    std::vector<QRect> legends;
    for (int i = 0; i < FaceGeometry::kKeyCount; ++i) {
        const QRect key = rectOf(i);
        legends.push_back(keyPlaceFor(key));
        legends.push_back(keyPlaceFor(QRect(key.x(), key.y() - kFLegendBand, key.width(), kFLegendBand)));
    }
    const QRect first = rectOf(26), last = rectOf(29); // GSB and ←, under the bracket
    legends.push_back(keyPlaceFor(
        QRect(first.x(), first.y() - kBracketTop, last.right() - first.x(), kBracketTop - kFLegendBand)));
    for (int i = 0; i < FaceGeometry::kKeyCount; ++i) {
        const QRect field = fieldPlaceFor(rectOf(i));
        EXPECT_LE(field.bottom(), KeyEquivContainer::kCanvasHeight - 1) << i;
        for (const QRect& legend : legends)
            EXPECT_FALSE(field.intersects(legend)) << "field " << i;
    }
}

class KeyEditorTest : public SettingsTestSupport::SettingsFixture {
  protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        holder = std::make_unique<QWidget>();
        holder->resize(KeyEquivContainer::kWidth, KeyEquivContainer::kHeight);
        editor = new KeyEquivContainer(holder.get());
    }
    void TearDown() override {
        holder.reset();
        SettingsFixture::TearDown();
    }
    void open() {
        editor->Event_Open();
        clearRecords();
    }
    void type(int index, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::sendKeyEvent(QTest::Click, editor->efT(index), key, text, mods);
    }
    QString field(int index) const { return editor->efT(index)->text(); }

    std::unique_ptr<QWidget> holder;
    KeyEquivContainer* editor = nullptr;
};

TEST_F(KeyEditorTest, OpeningPlacesTheFieldsAndShowsTheTableInForce) {
    S::keyAsciiEquiv.erase('_'); // CHS, key index 16, has no computer key now
    EXPECT_EQ(field(0), "Del");
    open();

    EXPECT_EQ(editor->efT(11)->geometry(), QRect(12, 53, 46, 15));
    EXPECT_EQ(editor->efT(30)->geometry(), QRect(306, 252, 46, 15));
    EXPECT_EQ(editor->efT(31)->geometry(), QRect(541, 252, 46, 15));
    EXPECT_EQ(editor->dicAsciiLbl().size(), 106u);

    const struct {
        int index;
        QString text;
    } rows[] = {{30, kReturnMark}, {29, kBackArrow}, {28, "TAB"}, {11, "a"}, {0, "0"},
                {17, "*"},         {32, "q"},        {26, "B"},   {16, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(field(r.index), r.text);
    }
    EXPECT_EQ(editor->keyAscii().size(), 39u);
    EXPECT_EQ(editor->keyAscii()[16], KeyEquivContainer::kNoCode);
    EXPECT_EQ(editor->keyIdx(), -1);
    EXPECT_TRUE(editor->keySelect()->isHidden());
    EXPECT_TRUE(tooltips.empty()); // filling the editor leaves the face alone
}

TEST_F(KeyEditorTest, FillingSkipsCodesWithoutLabelOrKeyAndKeepsTheLastCodeOfAKey) {
    S::keyAsciiEquiv.set('A', 11); // 'a' is already on key 11: the later code shows
    S::keyAsciiEquiv.set(200, 5);  // no label
    S::keyAsciiEquiv.set('~', 45); // no such key
    S::keyAsciiEquiv.erase('5');
    const auto before = S::keyAsciiEquiv.pairs();
    open();

    EXPECT_EQ(field(11), "A");
    EXPECT_EQ(editor->keyAscii()[11], 'A');
    EXPECT_EQ(field(5), "");
    EXPECT_EQ(S::keyAsciiEquiv.pairs(), before);
}

TEST_F(KeyEditorTest, TypedKeyIsTakenFromItsOldKeyAndEveryTooltipFollows) {
    open();
    type(20, Qt::Key_A, "a");

    EXPECT_EQ(field(11), "");
    EXPECT_EQ(field(20), "a");
    EXPECT_EQ(S::keyAsciiEquiv.find('a'), 20);
    EXPECT_EQ(std::count_if(S::keyAsciiEquiv.pairs().begin(), S::keyAsciiEquiv.pairs().end(),
                            [](const auto& p) { return p.first == 'a'; }),
              1);
    EXPECT_EQ(S::keyAsciiEquiv.find('S'), std::nullopt); // SIN's old key went with it
    EXPECT_EQ(S::keyAsciiEquiv.pairs().size(), 38u);
    EXPECT_EQ(tooltips.size(), 39u);
    EXPECT_EQ(tooltips[11], "");
    EXPECT_EQ(tooltips[20], "a");
    EXPECT_EQ(tooltips[30], kReturnMark);
    EXPECT_EQ(tooltips[28], "TAB");
    EXPECT_EQ(tooltips[29], kBackArrow);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(KeyEditorTest, TypedCodesAreFoldedAsTheMainWindowFoldsThem) {
    const struct {
        Qt::Key key;
        QString text;
        int stored;
        QString shown;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    } rows[] = {
        {Qt::Key_Comma, ",", '.', "."},
        {Qt::Key_Semicolon, ";", '.', "."},
        {Qt::Key_Colon, ":", '.', "."},
        {Qt::Key_Equal, "=", 13, kReturnMark},
        {Qt::Key_Delete, "\x7f", 127, kBackArrow},
        {Qt::Key_Escape, "\x1b", 27, "ESC"},
        {Qt::Key_Return, "\r", 13, kReturnMark},
        {Qt::Key_Tab, "\t", 9, "TAB"},
        {Qt::Key_A, "A", 'A', "A", Qt::ShiftModifier},
        // Caps Lock on: the platform's text is capital, yet without Shift the key is "a".
        {Qt::Key_A, "A", 'a', "a", Qt::NoModifier},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        S::InitSettings();
        open();
        type(3, r.key, r.text, r.mods);
        EXPECT_EQ(editor->keyAscii()[3], r.stored);
        EXPECT_EQ(field(3), r.shown);
        EXPECT_EQ(S::keyAsciiEquiv.find(r.stored), 3);
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(KeyEditorTest, SpaceAndKeysWithoutLabelAreRefusedWithTheirMessages) {
    open();
    const auto before = S::keyAsciiEquiv.pairs();

    type(3, Qt::Key_Space, " ");
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0].first, "The Space Key is not allowed.");
    EXPECT_EQ(host.errorBoxes[0].second, "It is used for spoken feedback, if it is enabled.");
    EXPECT_FALSE(Global_Variables::bError);

    type(3, Qt::Key_Eacute, QString(QChar(0xE9)));
    type(3, Qt::Key_Left, QString(QChar(28))); // a control code without a label
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Key not allowed ", "Key not allowed "}));

    EXPECT_EQ(S::keyAsciiEquiv.pairs(), before);
    EXPECT_EQ(field(3), "3");
}

TEST_F(KeyEditorTest, ModifierPressesAndKeysWithoutTextAssignNothing) {
    open();
    const auto before = S::keyAsciiEquiv.pairs();
    type(3, Qt::Key_Shift, "", Qt::ShiftModifier);
    type(3, Qt::Key_Control, "", Qt::ControlModifier);
    type(3, Qt::Key_Left, "");
    type(3, Qt::Key_F5, "");
    type(3, Qt::Key_Home, "");

    EXPECT_EQ(S::keyAsciiEquiv.pairs(), before);
    EXPECT_EQ(field(30), kReturnMark); // ENTER keeps Return
    EXPECT_EQ(field(3), "3");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(KeyEditorTest, TextChangesOnlyThroughTheEditor) {
    open();
    QGuiApplication::clipboard()->setText("x");
    type(3, Qt::Key_V, "\x16", Qt::ControlModifier); // paste
    QInputMethodEvent commit;
    commit.setCommitString("x");
    QCoreApplication::sendEvent(editor->efT(3), &commit);
    EXPECT_EQ(field(3), "3");
    EXPECT_EQ(S::keyAsciiEquiv.find('x'), std::nullopt);
    EXPECT_FALSE(editor->efT(3)->acceptDrops());
}

TEST_F(KeyEditorTest, PressSelectsAndFramesAFieldAndClearKeyEmptiesIt) {
    holder->show();
    open();
    QTest::mouseClick(editor->efT(5), Qt::LeftButton);
    EXPECT_EQ(editor->keyIdx(), 5);
    EXPECT_TRUE(editor->keySelect()->isVisible());
    EXPECT_EQ(editor->keySelect()->geometry(), editor->efT(5)->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_EQ(editor->efT(5)->selectedText(), "5");

    QTest::mouseClick(editor->efT(7), Qt::LeftButton);
    const QRect framed = editor->efT(7)->geometry().adjusted(-2, -2, 2, 2);
    EXPECT_EQ(editor->keySelect()->geometry(), framed);

    editor->ClrClear()->click();
    EXPECT_EQ(field(7), "");
    EXPECT_EQ(editor->keyAscii()[7], KeyEquivContainer::kNoCode);
    EXPECT_EQ(S::keyAsciiEquiv.find('7'), std::nullopt);
    EXPECT_EQ(S::keyAsciiEquiv.pairs().size(), 38u);
    EXPECT_EQ(tooltips, (std::map<int, QString>{{7, ""}}));
    EXPECT_EQ(editor->keyIdx(), 7);
    EXPECT_EQ(editor->keySelect()->geometry(), framed);
    EXPECT_TRUE(editor->keySelect()->isVisible());

    // Again on the now empty key: nothing more to remove.
    editor->ClrClear()->click();
    EXPECT_EQ(S::keyAsciiEquiv.pairs().size(), 38u);
}

// A click on a key in the picture chooses it as a click on its field does; a click beside the keys chooses
// nothing. The pointer shows the hand over a key.
TEST_F(KeyEditorTest, ClickOnAKeyChoosesItAsItsFieldDoes) {
    holder->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(holder.get()));
    open();
    QWidget* canvas = editor->keyboard();
    const auto centreOf = [](int index) {
        const auto& k = FaceGeometry::keyTable()[size_t(index)].rect;
        return keyPlaceFor(QRect(int(k.x), int(k.y), int(k.w), int(k.h))).center();
    };
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(2, 2)); // the keyboard's margin
    EXPECT_EQ(editor->keyIdx(), -1);
    EXPECT_TRUE(editor->keySelect()->isHidden());
    for (const int index : {20, 30, 0}) {
        SCOPED_TRACE(index);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf(index));
        EXPECT_EQ(editor->keyIdx(), index);
        EXPECT_TRUE(editor->keySelect()->isVisible());
        EXPECT_EQ(editor->keySelect()->geometry(), editor->efT(index)->geometry().adjusted(-2, -2, 2, 2));
        EXPECT_EQ(QApplication::focusWidget(), editor->efT(index));
    }
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Z, "z", Qt::NoModifier);
    EXPECT_EQ(field(0), "z") << "the key typed next goes to the chosen key";
    QTest::mouseMove(canvas, centreOf(5));
    EXPECT_EQ(canvas->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(canvas, QPoint(2, 2));
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

// A click on Clear Key would leave the keyboard with the button: the key typed next must reach the key just
// cleared, as the keyboard's platform delivers it to whatever holds the focus.
TEST_F(KeyEditorTest, TheKeyTypedAfterClearKeyIsAssignedToTheClearedKey) {
    holder->show();
    holder->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(holder.get()));
    open();
    QTest::mouseClick(editor->efT(7), Qt::LeftButton);
    QTest::mouseClick(editor->ClrClear(), Qt::LeftButton);
    EXPECT_EQ(field(7), "");
    EXPECT_TRUE(editor->efT(7)->hasFocus());
    QTest::keyClick(holder->windowHandle(), Qt::Key_Q);
    EXPECT_EQ(field(7), "q");
    EXPECT_EQ(editor->keyAscii()[7], 'q');
    EXPECT_EQ(S::keyAsciiEquiv.find('q'), 7);
}

TEST_F(KeyEditorTest, ClearKeyBeforeAnyPressDoesNothing) {
    open();
    const auto before = S::keyAsciiEquiv.pairs();
    editor->ClrClear()->click();
    EXPECT_EQ(S::keyAsciiEquiv.pairs(), before);
    EXPECT_TRUE(tooltips.empty());
    EXPECT_EQ(editor->keyAscii()[0], '0');
}

TEST_F(KeyEditorTest, ClearKeyRemovesOnlyTheShownCodeOfAKeyWithTwo) {
    S::keyAsciiEquiv.set('A', 11); // 'a' and 'A' both press key 11; 'A' shows
    open();
    QTest::mouseClick(editor->efT(11), Qt::LeftButton);
    editor->ClrClear()->click();
    EXPECT_EQ(S::keyAsciiEquiv.find('A'), std::nullopt);
    EXPECT_EQ(S::keyAsciiEquiv.find('a'), 11);

    // The next assignment rewrites the table from the fields, which no longer show 'a'.
    type(5, Qt::Key_5, "5");
    EXPECT_EQ(S::keyAsciiEquiv.find('a'), std::nullopt);
}

TEST_F(KeyEditorTest, PointerIsAHandOverAField) {
    open();
    KeyField* f = editor->efT(2);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(f, &enter);
    EXPECT_EQ(f->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f, &leave);
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
}

} // namespace

// The FlexView's mouse and keyboard input: presses move the cursor and reach the cell's item
// before its events, titles raise the title events, button cells push on a release over the
// cell, check box cells toggle, the cursor keys and Return move the cursor as the cursor-move
// mode says, and an item holding the capture sees the input first.

#include "ui_script_support.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QToolTip>

namespace jex::test {
namespace {

using objects::ui::FlexGrid;
using objects::ui::FlexRow;
using objects::ui::FlexViewObject;

// Columns: button b at x 0, check box c at 60, label a at 120, label d at 200; a cell's rectangle
// takes in the right border, so x 200 is still a's and 201 is d's. Rows of 20 pixels under a
// 20-pixel title band: row r spans y 20 + 20r to 39 + 20r.
const char* const kInputGrid =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  FlexView v { x = 0; y = 0; width = 380; height = 200;\n"
    "    function OnClicked(e) { root.out.report(\"view Clicked\"); }\n"
    "    function OnRClicked(e) { root.out.report(\"view RClicked\"); }\n"
    "    function OnLButtonUp(e) { root.out.report(\"view LButtonUp\"); }\n"
    "    function OnDoubleClicked(e) { root.out.report(\"view DoubleClicked\"); }\n"
    "    FlexRecord rec {\n"
    "      FlexButton b { width = 60;\n"
    "        function OnPushed(e) { root.out.report(\"Pushed\", e.row.position); } }\n"
    "      FlexCheckBox c { width = 60;\n"
    "        function OnCheckChanged(e) { root.out.report(\"CheckChanged\", e.row.position, e.row.c.selected); } }\n"
    "      FlexLabel a { width = 80; title = \"A\";\n"
    "        function OnClicked(e) { root.out.report(\"a Clicked\", e.row.position); }\n"
    "        function OnRClicked(e) { root.out.report(\"a RClicked\", e.row.position); }\n"
    "        function OnDoubleClicked(e) { root.out.report(\"a DoubleClicked\", e.row.position); }\n"
    "        function OnTitleLClicked(e) { root.out.report(\"TitleLClicked\", e.shiftKey, e.ctrlKey, e.altKey); } }\n"
    "      FlexLabel d { width = 80;\n"
    "        function OnClicked(e) { root.out.report(\"d Clicked\", e.row.position); } }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "f.v.insertRow(3);\n";

class FlexViewInput : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kInputGrid), std::vector<std::string>{}); }
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexGrid& grid() { return view().grid(); }
    QWidget* port() { return view().view()->viewport(); }

    std::vector<std::string> press(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier,
                                   Qt::MouseButton button = Qt::LeftButton) {
        lines.clear();
        QTest::mousePress(port(), button, mods, at);
        return lines;
    }
    std::vector<std::string> release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        lines.clear();
        QTest::mouseRelease(port(), button, Qt::NoModifier, at);
        return lines;
    }
    void move(QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, port()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port(), &event);
    }
    std::vector<std::string> key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        lines.clear();
        QTest::keyClick(view().view(), k, mods);
        return lines;
    }
    // The script position after the sync pass.
    std::string position() { return run("out.report(f.v.rowPosition, f.v.columnPosition);\n").at(0); }
};

using Lines = std::vector<std::string>;

TEST_F(FlexViewInput, AButtonPushesOnlyWhenReleasedOverItsCell) {
    // Out and released outside: no event, and the capture is over.
    EXPECT_EQ(press({30, 30}), Lines{});
    EXPECT_TRUE(view().isCaptured());
    EXPECT_TRUE(static_cast<objects::ui::FlexButtonCell*>(grid().findMappedRow(0)->cells[0].get())->pressed);
    move({150, 30});
    EXPECT_FALSE(static_cast<objects::ui::FlexButtonCell*>(grid().findMappedRow(0)->cells[0].get())->pressed);
    EXPECT_EQ(release({150, 30}), Lines{});
    EXPECT_FALSE(view().isCaptured());
    // Out and back in before the release: one event.
    press({30, 30});
    move({150, 30});
    move({20, 35});
    EXPECT_EQ(release({20, 35}), Lines{"\"Pushed\" 0"});
    EXPECT_FALSE(view().isCaptured());
}

TEST_F(FlexViewInput, SpacePushesTheCursorButtonOnItsRelease) {
    press({30, 50});
    release({30, 50});
    lines.clear();
    QTest::keyPress(view().view(), Qt::Key_Space);
    EXPECT_TRUE(view().isCaptured());
    // A repeat while pressed changes nothing.
    QTest::keyPress(view().view(), Qt::Key_Space);
    EXPECT_EQ(lines, Lines{});
    QTest::keyRelease(view().view(), Qt::Key_Space);
    EXPECT_EQ(lines, Lines{"\"Pushed\" 1"});
    EXPECT_FALSE(view().isCaptured());
    // With Control the button leaves the key to the grid.
    EXPECT_EQ(key(Qt::Key_Space, Qt::ControlModifier), Lines{});
    EXPECT_FALSE(view().isCaptured());
}

TEST_F(FlexViewInput, ACheckBoxTogglesOnAPressAndOnSpaceButNotShiftSpace) {
    EXPECT_EQ(press({90, 50}), Lines{"\"CheckChanged\" 1 false"});
    release({90, 50});
    EXPECT_EQ(position(), "1 1");
    EXPECT_EQ(key(Qt::Key_Space), Lines{"\"CheckChanged\" 1 true"});
    EXPECT_EQ(key(Qt::Key_Space, Qt::ShiftModifier), Lines{});
    EXPECT_TRUE(static_cast<objects::ui::FlexCheckBoxCell*>(grid().findMappedRow(1)->cells[1].get())->selected);
}

TEST_F(FlexViewInput, ATitlePressRaisesTheTitleEventAndNotTheViewsClicked) {
    EXPECT_EQ(press({150, 10}, Qt::ShiftModifier | Qt::AltModifier), Lines{"\"TitleLClicked\" true false true"});
    EXPECT_EQ(press({150, 10}, Qt::ControlModifier), Lines{"\"TitleLClicked\" false true false"});
}

TEST_F(FlexViewInput, APressBelowTheLastRowRaisesOnlyTheViewsClicked) {
    EXPECT_EQ(press({150, 150}), Lines{"\"view Clicked\""});
    EXPECT_EQ(press({150, 70}), Lines{"\"a Clicked\" 2"});
    EXPECT_EQ(position(), "2 2");
}

TEST_F(FlexViewInput, ARightPressRaisesTheViewsRClickedThenTheItemsAndMovesTheCursor) {
    EXPECT_EQ(press({150, 70}, Qt::NoModifier, Qt::RightButton), (Lines{"\"view RClicked\"", "\"a RClicked\" 2"}));
    EXPECT_EQ(position(), "2 2");
}

TEST_F(FlexViewInput, AHalfHorizontalScaleDividesByTheShrunkFactor) {
    // 100 / (0.5 x 0.995) is 201.005: column d, where 200 would still be column a.
    grid().scaler.x = 0.5;
    EXPECT_EQ(press({100, 30}), Lines{"\"d Clicked\" 0"});
}

struct EnterCase {
    int mode;
    Qt::KeyboardModifiers mods;
    const char* after;
};

class FlexViewEnterKeys : public FlexViewInput, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(FlexViewEnterKeys, ReturnMovesAsTheModeSays) {
    ASSERT_EQ(run("f.v.cursorMove = " + std::to_string(GetParam().mode) +
                  "; f.v.rowPosition = 1; f.v.columnPosition = 2;\n"),
              Lines{});
    key(Qt::Key_Return, GetParam().mods);
    EXPECT_EQ(position(), GetParam().after) << GetParam().mode << " " << int(GetParam().mods);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FlexViewEnterKeys,
    ::testing::Values(EnterCase{2, Qt::NoModifier, "1 3"}, EnterCase{2, Qt::ShiftModifier, "1 1"},
                      EnterCase{10, Qt::NoModifier, "2 2"}, EnterCase{10, Qt::ShiftModifier, "1 2"},
                      EnterCase{0, Qt::NoModifier, "1 2"}, EnterCase{2, Qt::ControlModifier, "1 2"},
                      // The input-item mode stops on buttons and check boxes only.
                      EnterCase{3, Qt::ShiftModifier, "1 1"}, EnterCase{3, Qt::NoModifier, "1 2"},
                      // Line feed: past the last column into the next row's first.
                      EnterCase{6, Qt::NoModifier, "1 3"}));

struct ArrowCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* after;
};

class FlexViewArrowKeys : public FlexViewInput, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(FlexViewArrowKeys, ArrowsMoveOneCellAndModifiedArrowsDoNot) {
    ASSERT_EQ(run("f.v.rowPosition = 1; f.v.columnPosition = 1;\n"), Lines{});
    key(GetParam().key, GetParam().mods);
    EXPECT_EQ(position(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Keys, FlexViewArrowKeys,
                         ::testing::Values(ArrowCase{Qt::Key_Left, Qt::NoModifier, "1 0"},
                                           ArrowCase{Qt::Key_Right, Qt::NoModifier, "1 2"},
                                           ArrowCase{Qt::Key_Up, Qt::NoModifier, "0 1"},
                                           ArrowCase{Qt::Key_Down, Qt::NoModifier, "2 1"},
                                           ArrowCase{Qt::Key_Down, Qt::ControlModifier, "1 1"},
                                           ArrowCase{Qt::Key_Down, Qt::ShiftModifier, "1 1"},
                                           ArrowCase{Qt::Key_Right, Qt::ShiftModifier, "1 1"}));

TEST_F(FlexViewInput, TheCursorStopsAtTheGridsEdges) {
    ASSERT_EQ(run("f.v.rowPosition = 2; f.v.columnPosition = 3;\n"), Lines{});
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(position(), "2 3");
    ASSERT_EQ(run("f.v.cursorMove = 4;\n"), Lines{});
    key(Qt::Key_Right);
    EXPECT_EQ(position(), "2 3");
    ASSERT_EQ(run("f.v.rowPosition = 1; f.v.columnPosition = 0;\n"), Lines{});
    key(Qt::Key_Left);
    EXPECT_EQ(position(), "0 3");
    key(Qt::Key_Right);
    EXPECT_EQ(position(), "1 0");
}

TEST_F(FlexViewInput, AKeyWhileAButtonHoldsTheCaptureReachesThatButtonFirst) {
    press({30, 30});
    ASSERT_TRUE(view().isCaptured());
    // The cursor stays: the button took the arrow (it answers only Space, so the grid moves).
    key(Qt::Key_Down);
    EXPECT_EQ(position(), "1 0");
    release({30, 30});
}

TEST_F(FlexViewInput, CellToolTipsArePlainText) {
    ASSERT_EQ(run("f.v.getRow(0).a.toolTip = \"<b>bold</b>\";\n"), Lines{});
    move({150, 30});
    ASSERT_TRUE(QToolTip::isVisible());
    // The markup is shown as the characters it is made of.
    EXPECT_TRUE(QToolTip::text().contains("&lt;b&gt;bold&lt;/b&gt;")) << QToolTip::text().toStdString();
    // Over a cell without a tip the shown one goes.
    move({150, 50});
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}

TEST_F(FlexViewInput, RowsWithoutHeightScrollAndMoveWithoutFault) {
    ASSERT_EQ(run("f.v.rec.height = 0; f.v.insertRow(20); f.v.vScroll = 6;\n"), Lines{});
    EXPECT_EQ(grid().totalHeight, 0);
    key(Qt::Key_PageDown);
    key(Qt::Key_Down);
    move({150, 30});
    EXPECT_EQ(run("f.v.setScrollPos(3); out.report(f.v.getScrollPos());\n").back(), "3");
}

TEST_F(FlexViewInput, AReleaseOverACellRaisesTheViewsLButtonUpAndOverNothingNone) {
    press({150, 30});
    EXPECT_EQ(release({150, 30}), Lines{"\"view LButtonUp\""});
    press({150, 150});
    EXPECT_EQ(release({150, 150}), Lines{});
}

TEST_F(FlexViewInput, ADoubleClickOnADataCellRaisesItsDoubleClicked) {
    lines.clear();
    QTest::mouseDClick(port(), Qt::LeftButton, Qt::NoModifier, {150, 50});
    // Not the cursor cell: the item is not asked.
    EXPECT_EQ(lines, Lines{"\"a DoubleClicked\" 1"});
    // In the title band no view event follows, title or not.
    lines.clear();
    QTest::mouseDClick(port(), Qt::LeftButton, Qt::NoModifier, {300, 10});
    EXPECT_EQ(lines, Lines{});
}

TEST_F(FlexViewInput, InputWaitingForTheRecordsSyncIsSwallowed) {
    lines.clear();
    loginScript(context(), "f.v.rowPosition = 2;\n", lines);
    EXPECT_EQ(press({150, 30}), Lines{});
    EXPECT_EQ(release({150, 30}), Lines{});
    EXPECT_EQ(press({150, 30}, Qt::NoModifier, Qt::RightButton), Lines{"\"view RClicked\""});
    EXPECT_EQ(position(), "2 0");
}

TEST_F(FlexViewInput, ARowRemovedUnderAHeldButtonEndsThePressWithoutAnEvent) {
    press({30, 30});
    ASSERT_TRUE(view().isCaptured());
    // The row under the press goes; the relayout takes the capture back before the row does.
    ASSERT_EQ(run("f.v.deleteRow(0);\n"), Lines{});
    EXPECT_FALSE(view().isCaptured());
    EXPECT_EQ(release({30, 30}), Lines{"\"view LButtonUp\""});
}

TEST_F(FlexViewInput, ADoubleClickOrRightPressDuringAHeldPressReleasesItFirst) {
    press({30, 50});
    lines.clear();
    QTest::mouseDClick(port(), Qt::LeftButton, Qt::NoModifier, {150, 30});
    EXPECT_EQ(lines, (Lines{"\"Pushed\" 1", "\"view DoubleClicked\""}));
    EXPECT_FALSE(view().isCaptured());
    press({30, 30});
    EXPECT_EQ(press({150, 70}, Qt::NoModifier, Qt::RightButton), (Lines{"\"view RClicked\"", "\"Pushed\" 0"}));
    EXPECT_FALSE(view().isCaptured());
    // The cursor went to the pressed cell, not to the one under the pointer.
    EXPECT_EQ(position(), "0 0");
}

TEST_F(FlexViewInput, ARowDeletedButStillShownTakesNoPress) {
    lines.clear();
    loginScript(context(), "f.v.deleteRow(0);\n", lines);
    // The press would move the cursor, and the relayout that follows unlinks the row.
    EXPECT_EQ(press({30, 30}), Lines{"\"view Clicked\""});
    EXPECT_FALSE(view().isCaptured());
    EXPECT_EQ(release({30, 30}), Lines{});
    sync();
    EXPECT_EQ(grid().rowCount, 2);
}

TEST_F(FlexViewInput, AButtonColumnRemovedUnderAHeldPressEndsThePress) {
    press({30, 30});
    ASSERT_TRUE(view().isCaptured());
    ASSERT_TRUE(view().findRecord()->removeChild(symbol_t(string_t(u"b"))));
    EXPECT_FALSE(view().isCaptured());
    sync();
    EXPECT_EQ(release({30, 30}), Lines{"\"view LButtonUp\""});
}

TEST_F(FlexViewInput, DraggingAResizableTitlesEdgeSetsTheWidth) {
    ASSERT_EQ(run("f.v.rec.a.titleResize = true;\n"), Lines{});
    // Column a's title runs from x 120 to its right border at 200.
    EXPECT_EQ(press({200, 10}), Lines{});
    EXPECT_EQ(view().view()->cursor().shape(), Qt::SizeHorCursor);
    move({230, 10});
    EXPECT_EQ(run("out.report(f.v.rec.a.width);\n"), Lines{"110"});
    // Left of the title's left edge the width stays.
    move({100, 10});
    EXPECT_EQ(run("out.report(f.v.rec.a.width);\n"), Lines{"110"});
    move({121, 10});
    EXPECT_EQ(run("out.report(f.v.rec.a.width);\n"), Lines{"1"});
    release({121, 10});
    EXPECT_NE(view().view()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(grid().dataColumns[3]->cellRect.x(), 121);
}

struct SkipCase {
    int mode;
    Qt::Key key;
    int from;
    const char* after;
};

class FlexViewHiddenColumns : public FlexViewInput, public ::testing::WithParamInterface<SkipCase> {};

// Column c has no width: the skipping mode passes over it both ways.
TEST_P(FlexViewHiddenColumns, SkipOrStop) {
    ASSERT_EQ(run("f.v.rec.c.width = 0; f.v.cursorMove = " + std::to_string(GetParam().mode) +
                  "; f.v.rowPosition = 1; f.v.columnPosition = " + std::to_string(GetParam().from) + ";\n"),
              Lines{});
    key(GetParam().key);
    EXPECT_EQ(position(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Modes, FlexViewHiddenColumns,
                         ::testing::Values(SkipCase{16, Qt::Key_Right, 0, "1 2"}, SkipCase{16, Qt::Key_Left, 2, "1 0"},
                                           SkipCase{0, Qt::Key_Right, 0, "1 1"}, SkipCase{0, Qt::Key_Left, 2, "1 1"}));

TEST_F(FlexViewInput, TheCursorKeysScrollTheCursorRowIntoView) {
    ASSERT_EQ(run("f.v.insertRow(27); f.v.rowPosition = 0; f.v.columnPosition = 2;\n"), Lines{});
    const auto cursorShown = [&] {
        objects::ui::FlexCellPtr cell = grid().findCell(int(grid().focusRow), 2, 0);
        QRect rect;
        return grid().calcCellRect(cell, rect) && rect.top() >= 20 && rect.bottom() < view().view()->clientRect().height();
    };
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Down);
        ASSERT_TRUE(cursorShown()) << i;
    }
    EXPECT_EQ(grid().focusRow, 12);
    EXPECT_GT(grid().topRow, 0);
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Up);
        ASSERT_TRUE(cursorShown()) << i;
    }
    EXPECT_EQ(grid().topRow, 0);
    // A page key scrolls a page and leaves the cursor.
    key(Qt::Key_PageDown);
    const int paged = grid().topRow;
    EXPECT_GT(paged, 3);
    EXPECT_EQ(position(), "0 2");
    key(Qt::Key_PageUp);
    EXPECT_LT(grid().topRow, paged);
}

struct ImageCase {
    const char* source;
    Lines lines;
};

class FlexViewImages : public FlexViewInput, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(FlexViewImages, OnlyPicturesAreIcons) {
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FlexViewImages,
    ::testing::Values(ImageCase{"f.v.rec.b.setImage(1, 5);\n", {"! JEX::Common::UI::Image-1:1 Format_InvalidImageFile"}},
                      ImageCase{"f.v.rec.b.setImage(1, new Image());\n",
                                {"! JEX::Common::UI::Image-1:1 Format_InvalidImageFile"}},
                      ImageCase{"f.v.rec.b.resetImage(7); out.report(1);\n", {"1"}}));

// Focus: a grid beside a text box, in the active window.
class FlexViewFocus : public UiScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox x { x = 0; y = 250; width = 100; height = 20; }\n"
                      "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                      "    function OnGetFocus(e) { root.out.report(\"GetFocus\"); }\n"
                      "    function OnLostFocus(e) { root.out.report(\"LostFocus\"); }\n"
                      "    FlexRecord rec { FlexLabel a { width = 80; } } } }\n"
                      "f.v.insertRow(2);\n"),
                  Lines{});
        base().show();
        QApplication::setActiveWindow(&base());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
        focus(widget("f.x"), Qt::TabFocusReason);
        lines.clear();
    }
    QAbstractScrollArea* grid() { return dynamic_cast<FlexViewObject&>(*object("f.v")).view(); }
    Lines focus(QWidget* w, Qt::FocusReason reason) {
        lines.clear();
        w->setFocus(reason);
        QCoreApplication::processEvents();
        return lines;
    }
};

TEST_F(FlexViewFocus, APopupTakingTheFocusRaisesNoSecondGetFocusOnItsReturn) {
    lines.clear();
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, {40, 30});
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, Lines{"\"GetFocus\""});
    // The focus base raises nothing for a popup's focus change; the grid still counts itself
    // focused, so the focus coming back raises no second "GetFocus".
    EXPECT_EQ(focus(widget("f.x"), Qt::PopupFocusReason), Lines{});
    EXPECT_EQ(focus(grid(), Qt::OtherFocusReason), Lines{});
    EXPECT_EQ(focus(widget("f.x"), Qt::TabFocusReason), Lines{"\"LostFocus\""});
    EXPECT_EQ(focus(grid(), Qt::TabFocusReason), Lines{"\"GetFocus\""});
}

// A tree header groups the rows by its value: groups start at rows 0, 2 and 4, each with a
// group title line above its first row's data line.
const char* const kTreeGrid =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  FlexView v { x = 0; y = 0; width = 380; height = 280;\n"
    "    FlexRecord rec { FlexTreeHeader t { width = 40;\n"
    "        function OnClicked(e) { root.out.report(\"t Clicked\", e.row.position); } }\n"
    "      FlexLabel a { width = 80; function OnClicked(e) { root.out.report(\"a Clicked\", e.row.position); } }\n"
    "      FlexIndentLabel k { width = 80; } } } }\n"
    "f.v.insertRow(5); var keys = [0, 0, 1, 1, 2];\n"
    "for (var i = 0; i < 5; i++) f.v.getRow(i).t.value = keys[i];\n";

class FlexViewGroups : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kTreeGrid), std::vector<std::string>{}); }
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexGrid& grid() { return view().grid(); }
    // The cursor row and line after keys.
    std::string after(std::initializer_list<Qt::Key> keys) {
        for (Qt::Key k : keys)
            QTest::keyClick(view().view(), k);
        return std::to_string(grid().focusRow) + " " + std::to_string(grid().focusLine);
    }
    void fold(int row) {
        grid().findMappedRow(row)->groupState[1] = 1;
        grid().calcTotalHeight();
    }
};

TEST_F(FlexViewGroups, TheCursorStepsOverGroupTitleLines) {
    ASSERT_EQ(run("f.v.rowPosition = 0; f.v.columnPosition = 0;\n"), Lines{});
    EXPECT_EQ(after({Qt::Key_Down}), "1 0");
    EXPECT_EQ(after({Qt::Key_Down}), "2 1");
    // Left and right stay off the title lines, and the keys still count as used.
    EXPECT_EQ(after({Qt::Key_Right}), "2 1");
    EXPECT_EQ(grid().focusCol, 0);
    EXPECT_EQ(after({Qt::Key_Down}), "2 0");
    EXPECT_EQ(after({Qt::Key_Up, Qt::Key_Up}), "1 0");
    EXPECT_EQ(after({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}), "0 1");
}

TEST_F(FlexViewGroups, AFoldedGroupHoldsTheCursorOnItsTitleLine) {
    ASSERT_EQ(run("f.v.rowPosition = 1; f.v.columnPosition = 0;\n"), Lines{});
    EXPECT_EQ(after({Qt::Key_Down}), "2 1");
    fold(2);
    EXPECT_EQ(after({Qt::Key_Down}), "4 1");
    EXPECT_EQ(after({Qt::Key_Up}), "2 1");
    EXPECT_EQ(after({Qt::Key_Up}), "1 0");
    // From below, up into the folded group lands on its title line.
    EXPECT_EQ(after({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}), "4 0");
    EXPECT_EQ(after({Qt::Key_Up, Qt::Key_Up}), "2 1");
}

TEST_F(FlexViewGroups, APressOnAGroupTitleLinePutsTheCursorOnIt) {
    // Row 2's title line follows the title band, row 0 with its title line and row 1.
    const int line = grid().groupLineHeight, title = 20 + line + 20 + 20;
    QTest::mousePress(view().view()->viewport(), Qt::LeftButton, Qt::NoModifier, {150, title + 2});
    EXPECT_EQ(grid().focusRow, 2);
    EXPECT_EQ(grid().focusLine, 1);
    lines.clear();
    QTest::mousePress(view().view()->viewport(), Qt::LeftButton, Qt::NoModifier, {80, title + line + 2});
    EXPECT_EQ(lines, Lines{"\"a Clicked\" 2"});
    EXPECT_EQ(grid().focusLine, 0);
}

TEST_F(FlexViewGroups, APressOnAHeaderCellMovesTheCursorRowAndKeepsTheColumn) {
    ASSERT_EQ(run("f.v.rowPosition = 0; f.v.columnPosition = 1;\n"), Lines{});
    // Row 1's data line, in the header column at the left.
    lines.clear();
    QTest::mousePress(view().view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      {20, 20 + grid().groupLineHeight + 20 + 10});
    EXPECT_EQ(lines, Lines{"\"t Clicked\" 1"});
    EXPECT_EQ(run("out.report(f.v.rowPosition, f.v.columnPosition);\n"), Lines{"1 1"});
}

TEST_F(FlexViewGroups, APressOnATopLevelIndentLabelFoldsTheRowsBelowIt) {
    ASSERT_EQ(run("for (var i = 0; i < 5; i++) f.v.getRow(i).t.value = 0;\n"
                  "f.v.getRow(0).k.key = \"r\"; f.v.getRow(1).k.parentKey = \"r\"; f.v.getRow(2).k.parentKey = \"r\";\n"
                  "f.v.getRow(3).k.key = \"s\";\n"),
              Lines{});
    const auto hidden = [&] {
        std::string flags;
        for (FlexRow* r = grid().rowTop; r; r = r->next)
            flags += r->has(objects::ui::RowHidden) ? 'h' : '-';
        return flags;
    };
    QWidget* port = view().view()->viewport();
    // One group now: row 0's data line follows its title line.
    const int row0 = 20 + grid().groupLineHeight + 10;
    // A child row: nothing.
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, {160, row0 + 20});
    EXPECT_EQ(hidden(), "-----");
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, {160, row0});
    EXPECT_EQ(hidden(), "-hh--");
    EXPECT_EQ(grid().totalHeight, grid().groupLineHeight + 3 * 20);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, {160, row0});
    EXPECT_EQ(hidden(), "-----");
}

} // namespace
} // namespace jex::test

// The list box's cells: the keys and the press that open the drop-down list, the entries it
// offers, choosing with Return or leaving with Escape, the key selection by typed prefix on a
// closed cell against a clock the test drives, and the open list's own search.

#include "ui_script_support.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/objects/key_tables.h>
#include <jex_ui/widgets/qjex_flex_combo_box.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

namespace jex::test {
namespace {

using objects::ui::FlexCellPtr;
using objects::ui::FlexListBoxObject;
using objects::ui::FlexListCell;
using objects::ui::FlexViewObject;
using objects::ui::QJEXFlexComboBox;
using objects::ui::QJEXFlexComboItemModel;
using Clock = FlexListBoxObject::Clock;

class FlexListEditing : public UiScript {
protected:
    void open(const char* settings = "") {
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                                  "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                                  "    FlexRecord rec {\n"
                                  "      FlexHeader h { width = 40; }\n"
                                  "      FlexListBox l { width = 100; listData = \"Apple,Banana,Cherry\"; ") +
                      settings +
                      "\n"
                      "        function OnSelectChanged(e) { root.out.report(\"SelectChanged\", e.row.position); }\n"
                      "      }\n"
                      "      FlexTextBox t { width = 80; }\n"
                      "    }\n"
                      "  }\n"
                      "}\n"
                      "f.v.insertRow(2); f.v.rowPosition = 0; f.v.columnPosition = 0;\n"),
                  std::vector<std::string>{});
        base().show();
        QApplication::setActiveWindow(&base());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
        view().view()->setFocus();
        item().setTimeSource([this] { return mNow; });
        lines.clear();
    }
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexListBoxObject& item() {
        return dynamic_cast<FlexListBoxObject&>(*view().findRecord()->getChild(symbol_t(string_t(u"l"))));
    }
    FlexCellPtr cursorCell() {
        const auto& g = view().grid();
        return g.findCell(int(g.focusRow), int(g.focusCol), g.focusLine);
    }
    FlexListCell& cell() { return static_cast<FlexListCell&>(*cursorCell().cell); }
    bool key(int code, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, code, mods);
        FlexCellPtr c = cursorCell();
        return item().onKeyDown(c, &event, code, mods);
    }
    QJEXFlexComboBox* menu() { return item().listMenu(); }
    void later(int ms) { mNow += std::chrono::milliseconds(ms); }

    Clock::time_point mNow = Clock::time_point(std::chrono::hours(1));
};

TEST_F(FlexListEditing, ListDataCountsEveryEntryButATrailingEmptyOne) {
    open();
    const std::pair<const char*, int> cases[] = {{"a,,b", 3}, {"a,b,", 2}, {"", 0}, {"\\\"a,b\\\",c", 2}};
    for (const auto& [text, count] : cases) {
        ASSERT_EQ(run(std::string("f.v.rec.l.listData = \"") + text + "\";\n"), std::vector<std::string>{});
        EXPECT_EQ(item().listItems().size(), count) << text;
    }
}

struct OpenCase {
    const char* settings;
    int key;
    Qt::KeyboardModifiers mods;
    bool opens;
};

class FlexListOpeningKeys : public FlexListEditing, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(FlexListOpeningKeys, OpenTheListOrNot) {
    open(GetParam().settings);
    EXPECT_EQ(key(GetParam().key, GetParam().mods), GetParam().opens);
    EXPECT_EQ(menu() != nullptr, GetParam().opens);
    EXPECT_EQ(view().isEditing(), GetParam().opens);
    if (GetParam().opens) {
        EXPECT_TRUE(menu()->view()->isVisible());
        EXPECT_TRUE(menu()->hasFocus() || menu()->view()->hasFocus());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FlexListOpeningKeys,
    ::testing::Values(OpenCase{"", Qt::Key_F4, Qt::NoModifier, true}, OpenCase{"", Qt::Key_Space, Qt::NoModifier, true},
                      OpenCase{"", Qt::Key_Space, Qt::ControlModifier, false},
                      OpenCase{"", Qt::Key_F4, Qt::ShiftModifier, false}, OpenCase{"", Qt::Key_F2, Qt::NoModifier, false},
                      OpenCase{"dropdownKey = 4;", Qt::Key_F2, Qt::NoModifier, true},
                      OpenCase{"dropdownKey = 4;", Qt::Key_F4, Qt::NoModifier, false},
                      OpenCase{"dropdownKey = 4;", Qt::Key_Space, Qt::NoModifier, true},
                      OpenCase{"dropdownKey = 20;", Qt::Key_Return, Qt::ShiftModifier, true},
                      OpenCase{"active = false;", Qt::Key_F4, Qt::NoModifier, false}));

TEST_F(FlexListEditing, AnInactiveCellOpensNeitherByPressNorKeyAndSwallowsTheRightPress) {
    open("active = false;");
    FlexCellPtr c = cursorCell();
    const QPoint zone(item().getCellRect().right() - 2, item().getCellRect().center().y());
    EXPECT_FALSE(item().onLButtonDown(c, zone));
    EXPECT_TRUE(item().onRButtonDown(c, zone));
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(FlexListEditing, APressOnTheDropDownZoneOpensTheList) {
    open();
    FlexCellPtr c = cursorCell();
    const QRect r = item().getCellRect();
    EXPECT_FALSE(item().onLButtonDown(c, QPoint(r.right() - 20, r.center().y())));
    EXPECT_EQ(menu(), nullptr);
    EXPECT_FALSE(item().onRButtonDown(c, QPoint(r.right() - 2, r.center().y())));
    EXPECT_TRUE(item().onLButtonDown(c, QPoint(r.right() - 15, r.center().y())));
    EXPECT_NE(menu(), nullptr);
}

TEST_F(FlexListEditing, AValueOutsideTheListIsOfferedFirstAndCurrent) {
    open();
    cell().value = Primitive::String(string_t(u"Durian"));
    key(Qt::Key_F4);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->count(), 4);
    EXPECT_EQ(menu()->itemText(0), QStringLiteral("Durian"));
    EXPECT_EQ(menu()->currentIndex(), 0);
    menu()->hidePopup();
    cell().value = Primitive::String(string_t(u"Cherry"));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view().isEditing());
    key(Qt::Key_F4);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->count(), 3);
    EXPECT_EQ(menu()->currentIndex(), 2);
}

TEST_F(FlexListEditing, ReturnInTheListStoresTheEntryTellsAndMovesOn) {
    open("autoCursorMove = true;");
    key(Qt::Key_F4);
    ASSERT_NE(menu(), nullptr);
    // The entry highlighted in the open list is the one stored.
    QTest::keyClick(menu()->view(), Qt::Key_Down);
    QTest::keyClick(menu()->view(), Qt::Key_Return);
    EXPECT_EQ(view().grid().findActiveRow(0)->cells.at(1)->value.toString(), string_t(u"Banana"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"SelectChanged\" 0"});
    EXPECT_FALSE(view().isEditing());
    EXPECT_EQ(view().grid().focusCol, 1);
}

TEST_F(FlexListEditing, AChoiceByTheListItselfStoresWithoutMovingTheCursor) {
    open("autoCursorMove = true;");
    key(Qt::Key_F4);
    ASSERT_NE(menu(), nullptr);
    QTest::keyClick(menu()->view(), Qt::Key_Down);
    QTest::keyClick(menu()->view(), Qt::Key_Down);
    // The keypad Enter is the list's own choice, as a click is.
    QTest::keyClick(menu()->view(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(cell().value.toString(), string_t(u"Cherry"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"SelectChanged\" 0"});
    EXPECT_FALSE(view().isEditing());
    EXPECT_EQ(view().grid().focusCol, 0);
}

TEST_F(FlexListEditing, EscapeInTheListChangesNothing) {
    open();
    cell().value = Primitive::String(string_t(u"Apple"));
    key(Qt::Key_F4);
    ASSERT_NE(menu(), nullptr);
    menu()->setCurrentIndex(2);
    QTest::keyClick(menu()->view(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cell().value.toString(), string_t(u"Apple"));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(view().isEditing());
}

TEST_F(FlexListEditing, NewListDataEndsAnOpenList) {
    open();
    key(Qt::Key_F4);
    ASSERT_TRUE(view().isEditing());
    ASSERT_EQ(run("f.v.rec.l.listData = \"x,y\";\n"), std::vector<std::string>{});
    EXPECT_FALSE(view().isEditing());
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(FlexListEditing, KeySelectionFollowsTheTypedPrefixWithinItsTimeOut) {
    open("keySelect = true;");
    struct Step {
        int waitMs;
        int key;
        const char* value;
    };
    const Step steps[] = {{0, Qt::Key_B, "Banana"},  {500, Qt::Key_C, "Cherry"}, {500, Qt::Key_B, "Banana"},
                          {100, Qt::Key_A, "Banana"}, {399, Qt::Key_N, "Banana"}, {401, Qt::Key_A, "Apple"}};
    for (const Step& s : steps) {
        later(s.waitMs);
        EXPECT_TRUE(key(s.key));
        EXPECT_EQ(cell().value.toString().q_str(), QString::fromLatin1(s.value)) << s.key;
    }
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(menu(), nullptr);
}

// Keys as the window system delivers them reach the cursor cell's item through the grid.
TEST_F(FlexListEditing, KeysTypedOnTheGridSelectAndOpen) {
    open("keySelect = true;");
    QWindow* window = base().windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_C);
    EXPECT_EQ(cell().value.toString(), string_t(u"Cherry"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"SelectChanged\" 0"});
    QTest::keyClick(window, Qt::Key_F4);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->currentIndex(), 2);
    EXPECT_TRUE(view().isEditing());
}

TEST_F(FlexListEditing, KeySelectionOffOrWithoutAMatchLeavesTheKey) {
    open();
    EXPECT_FALSE(key(Qt::Key_B));
    ASSERT_EQ(run("f.v.rec.l.keySelect = true;\n"), std::vector<std::string>{});
    EXPECT_FALSE(key(Qt::Key_Z));
    EXPECT_TRUE(cell().value.toString().empty());
    later(1000);
    cell().value = Primitive::String(string_t(u"Banana"));
    EXPECT_TRUE(key(Qt::Key_B));
    EXPECT_TRUE(lines.empty());
}

TEST_F(FlexListEditing, TypingTheSameLetterAgainWalksThroughItsEntries) {
    open("keySelect = true; listData = \"Bean,Beet,Corn\";");
    const char* const expected[] = {"Bean", "Beet", "Bean"};
    for (const char* value : expected) {
        later(1000);
        EXPECT_TRUE(key(Qt::Key_B));
        EXPECT_EQ(cell().value.toString().q_str(), QString::fromLatin1(value));
    }
}

TEST(FlexComboItemModel, MatchesByPrefixWithoutCaseFromTheStartRowAndWraps) {
    QJEXFlexComboItemModel model(nullptr);
    for (const char16_t* text : {u"apple", u"Banana", u"\uFF22\uFF45\uFF45\uFF54", u"cherry"})
        model.appendRow(new QStandardItem(QString::fromUtf16(text)));
    const auto rows = [&](int start, const char* text, int hits) {
        std::vector<int> out;
        for (const QModelIndex& i : model.match(model.index(start, 0), Qt::DisplayRole, QString::fromLatin1(text), hits,
                                                Qt::MatchExactly))
            out.push_back(i.row());
        return out;
    };
    EXPECT_EQ(rows(0, "b", 1), std::vector<int>{1});
    EXPECT_EQ(rows(2, "b", 1), std::vector<int>{2});
    EXPECT_EQ(rows(3, "b", -1), (std::vector<int>{1, 2}));
    EXPECT_EQ(rows(3, "BEE", 5), std::vector<int>{2});
    EXPECT_EQ(rows(0, "x", 1), std::vector<int>{});
}

TEST(FlexComboBoxStyle, AsksForThePlainListPopup) {
    QJEXFlexComboBoxStyle style(nullptr);
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 0);
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_ListMouseTracking),
              QApplication::style()->styleHint(QStyle::SH_ComboBox_ListMouseTracking));
}

} // namespace
} // namespace jex::test

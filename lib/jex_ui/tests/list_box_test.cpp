// The ListBox and its ListItems: rows in child order, the value and the items' selection in
// single and multiple selection, "Touch" on the items whose selection changed, the items'
// mouse events, the selection colours, bulk loads numbered once, and the request parameters
// of a previous-generation form.

#include "ui_script_support.h"

#include "support/log_capture.h"

#include <jex_ui/objects/list_box_object.h>
#include <jex_ui/objects/list_item_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reference_manager.h>

#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::ListBoxObject;
using objects::ui::ListItemObject;

// Three items that report their events with their title.
const char* const kThree =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  ListBox b { x = 10; y = 10; width = 200; height = 150;\n"
    "    ListItem i0 { function OnTouch(e) { root.out.report(\"Touch\", title, selected); }\n"
    "      function OnClicked(e) { root.out.report(\"Clicked\", title); }\n"
    "      function OnLButtonUp(e) { root.out.report(\"LButtonUp\", title); } }\n"
    "    ListItem i1 { function OnTouch(e) { root.out.report(\"Touch\", title, selected); }\n"
    "      function OnClicked(e) { root.out.report(\"Clicked\", title, e.xPos, e.yPos); }\n"
    "      function OnRClicked(e) { root.out.report(\"RClicked\", title); }\n"
    "      function OnDoubleClicked(e) { root.out.report(\"DoubleClicked\", title); }\n"
    "      function OnLButtonUp(e) { root.out.report(\"LButtonUp\", title); } }\n"
    "    ListItem i2 { function OnTouch(e) { root.out.report(\"Touch\", title, selected); } }\n"
    "  }\n"
    "}\n"
    "f.b.i0.title = \"a\"; f.b.i1.title = \"b\"; f.b.i2.title = \"c\";\n";

class ListBoxes : public UiScript {
protected:
    ListBoxObject& box(const char* path = "f.b") { return dynamic_cast<ListBoxObject&>(*object(path)); }
    QListWidget& list() { return *box().listWidget(); }
    QRect rowRect(int row) { return list().visualItemRect(list().item(row)); }
    ListItemObject& item(const char* name) {
        return dynamic_cast<ListItemObject&>(*object("f.b")->getChild(symbol_t(string_t(QString::fromLatin1(name)))));
    }
    void show() {
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
};

TEST_F(ListBoxes, RowsFollowTheItemsInChildOrder) {
    ASSERT_EQ(run(kThree), std::vector<std::string>{});
    ASSERT_EQ(list().count(), 3);
    EXPECT_EQ(list().item(0)->text(), QStringLiteral("a"));
    EXPECT_EQ(list().item(2)->text(), QStringLiteral("c"));
    EXPECT_EQ(run("out.report(f.b.value, f.b.selectionMode, f.b.i1.title, f.b.i2.owner == f.b);\n"),
              std::vector<std::string>{"-1 0 \"b\" true"});
    run("f.b.i1.delete();\n");
    EXPECT_EQ(item("i2").getItemId(), 1);
    EXPECT_EQ(list().count(), 2);
    EXPECT_EQ(run("f.b.value = 2;\n"), std::vector<std::string>{"! JEX::Common::Core-1:1 General_InvalidValue"});
}

struct Case {
    const char* source;
    std::vector<std::string> lines;
};

class ListBoxScripts : public ListBoxes, public ::testing::WithParamInterface<Case> {};

TEST_P(ListBoxScripts, Report) {
    ASSERT_EQ(run(kThree), std::vector<std::string>{});
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    ValueAndTouch, ListBoxScripts,
    ::testing::Values(
        Case{"f.b.value = 3;\n", {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        Case{"f.b.value = -2;\n", {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        Case{"f.b.value = -1; out.report(f.b.value);\n", {"-1"}},
        // Single selection touches only the newly selected item.
        Case{"f.b.value = 1; f.b.value = 2; out.report(f.b.value, f.b.i1.selected, f.b.i2.selected);\n",
             {"\"Touch\" \"b\" true", "\"Touch\" \"c\" true", "2 false true"}},
        Case{"f.b.i1.selected = true; out.report(f.b.value); f.b.i0.selected = true;"
             " out.report(f.b.value, f.b.i1.selected);\n",
             {"\"Touch\" \"b\" true", "1", "\"Touch\" \"a\" true", "0 false"}},
        Case{"f.b.i1.selected = false; out.report(f.b.value);\n", {"-1"}},
        // Multiple selection touches the items that lose their selection too.
        Case{"f.b.selectionMode = 4; f.b.value = 0; f.b.value = 2; f.b.i0.selected = false;"
             " out.report(f.b.value, f.b.i0.selected, f.b.i2.selected);\n",
             {"\"Touch\" \"a\" true", "\"Touch\" \"c\" true", "\"Touch\" \"a\" false", "2 false true"}},
        Case{"f.b.selectionMode = 4; f.b.value = 0; f.b.value = 2; f.b.selectionMode = 0;"
             " out.report(f.b.value, f.b.selectionMode, f.b.i0.selected, f.b.i2.selected);\n",
             {"\"Touch\" \"a\" true", "\"Touch\" \"c\" true", "\"Touch\" \"a\" false", "\"Touch\" \"c\" false",
              "-1 0 false false"}},
        Case{"f.b.selectionMode = 1;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::ListBox, selectionMode)"}},
        Case{"f.b.textElideMode = 3; out.report(f.b.textElideMode);\n", {"3"}},
        Case{"f.b.textElideMode = 4;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::ListBox, textElideMode)"}},
        Case{"var i = new ListItem(); i.title = \"x\"; out.report(i.owner, i.title, i.selected);\n", {"null \"\" false"}},
        Case{"var i = new ListItem(); i.value = 12; out.report(i.value);\n", {"\"12\""}}));

TEST_F(ListBoxes, AnItemOutsideABoxWarnsAndKeepsNothing) {
    SavedLogLevels levels;
    Log::setLogLevel(LogType::Runtime, LogLevel::Warning);
    CaptureSink sink(true, [](LogLevel level, LogType type) { return level == LogLevel::Warning && type == LogType::Runtime; });
    const ScopedSink scoped(&sink);
    EXPECT_EQ(run("var i = new ListItem(); i.title = \"x\"; i.selected = true; out.report(i.title, i.selected);\n"),
              std::vector<std::string>{"\"\" false"});
    std::vector<QString> warnings;
    for (const LogEntry& entry : sink.entries())
        warnings.push_back(entry.text);
    EXPECT_EQ(warnings, (std::vector<QString>{
                            QStringLiteral("ListItem : 'title' への変更は破棄されました。 LitBoxに接続されていません。"),
                            QStringLiteral("ListItem : 'selected' への変更は破棄されました。 LitBoxに接続されていません。")}));
}

TEST_F(ListBoxes, AClickTouchesAndClicksTheItem) {
    run(kThree);
    show();
    const QRect row = rowRect(1);
    lines.clear();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "\"Touch\" \"b\" true");
    EXPECT_EQ(lines[1].rfind("\"Clicked\" \"b\"", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "\"LButtonUp\" \"b\"");
    EXPECT_EQ(run("out.report(f.b.value);\n"), std::vector<std::string>{"1"});
    // Clicking it again changes nothing but raises its mouse events.
    lines.clear();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
}

TEST_F(ListBoxes, ADoubleClickRaisesItsEventsInOrder) {
    run(kThree);
    show();
    const QPoint at = rowRect(1).center();
    lines.clear();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, at);
    std::vector<std::string> names;
    for (const std::string& line : lines)
        if (line.rfind("\"Touch\"", 0) != 0)
            names.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(names, (std::vector<std::string>{"\"Clicked\"", "\"LButtonUp\"", "\"DoubleClicked\"", "\"LButtonUp\""}))
        << ::testing::PrintToString(lines);
}

TEST_F(ListBoxes, ARightPressRaisesRClickedWithoutTouch) {
    run(kThree);
    show();
    lines.clear();
    QTest::mousePress(list().viewport(), Qt::RightButton, {}, rowRect(1).center());
    EXPECT_EQ(lines, std::vector<std::string>{"\"RClicked\" \"b\""});
    QTest::mouseRelease(list().viewport(), Qt::RightButton, {}, rowRect(1).center());
}

TEST_F(ListBoxes, PositionsAreInTheScriptsUnscaledCoordinates) {
    run(std::string(kThree) + "f.horizontalScale = 2; f.verticalScale = 2;\n");
    show();
    lines.clear();
    const QPoint inWidget(10, rowRect(1).top() + 2);
    QTest::mousePress(list().viewport(), Qt::LeftButton, {}, list().viewport()->mapFrom(&list(), inWidget));
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, list().viewport()->mapFrom(&list(), inWidget));
    const std::string expected = "\"Clicked\" \"b\" " + std::to_string(inWidget.x() / 2) + " " +
                                 std::to_string(inWidget.y() / 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << ::testing::PrintToString(lines);
}

TEST_F(ListBoxes, ReleasingBelowTheLastRowRaisesNothing) {
    run(kThree);
    show();
    lines.clear();
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, QPoint(5, rowRect(2).bottom() + 20));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(ListBoxes, SelectionColoursMakeTheSelectedRowsRule) {
    run(kThree);
    run("f.b.selectionFgColor = 0;\n");
    sync();
    const QString sheet = list().styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("QListView#") + box().computedStyleSheetIdentifier() +
                               QStringLiteral("::item:selected { color: #ff000000; } ")))
        << sheet.toStdString();
}

TEST_F(ListBoxes, ValueChangesAreNotified) {
    run("Form f { ListBox b { ListItem a; ListItem c; } }\n");
    box().setMonitorable();
    context().pvo().reflect();
    object("f.b")->property(sym(u"value"), -1).set(Variant(Primitive::Integer(1)), false);
    object("f.b")->property(sym(u"value"), -1).set(Variant(Primitive::Integer(1)), false);
    EXPECT_EQ(context().pvo().pendingKeys().count(reflect::Key(&box(), sym(u"value"))), 1u);
    EXPECT_EQ(box().value(), 1);
}

TEST_F(ListBoxes, BulkLoadsNumberTheItemsOnce) {
    ASSERT_EQ(run("Form f { ListBox b; }\n"), std::vector<std::string>{});
    const std::uint64_t before = box().numberings();
    run("var items = [];\n"
        "for (var i = 0; i < 2000; i++) { var item = new ListItem(); f.b.append(item); item.title = i; items.push(item); }\n"
        "out.report(items[1999].title);\n"
        "for (var j = 0; j < 500; j++) items[j].delete();\n");
    EXPECT_EQ(lines, std::vector<std::string>{"\"1999\""});
    EXPECT_EQ(box().numberings(), before + 1);
    ASSERT_EQ(list().count(), 1500);
    EXPECT_EQ(list().item(0)->text(), QStringLiteral("500"));
    EXPECT_EQ(list().item(1499)->text(), QStringLiteral("1999"));
    EXPECT_EQ(run("f.b.value = 1499; out.report(f.b.value);\n"), std::vector<std::string>{"1499"});
    // Removing rows that exist numbers the rest once, at their next use.
    for (int k = 0; k < 100; ++k)
        object("f.b")->removeChild(object("f.b")->getChildren(IJEXObject::EnumChildrenMode::None).front()->handleId());
    EXPECT_EQ(list().count(), 1400);
    sync();
    EXPECT_EQ(box().numberings(), before + 2);
    EXPECT_EQ(run("f.b.value = 1399; out.report(f.b.value);\n"), std::vector<std::string>{"1399"});
}

// Rows of the widget, as texts, with the selected ones marked by a star.
std::vector<std::string> shownRows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list.count(); ++r)
        rows.push_back((list.item(r)->isSelected() ? "*" : "") + list.item(r)->text().toStdString());
    return rows;
}

// An item held by the script keeps its row, and reads and writes that row, while rows come
// and go above it; the value follows the selected row it names.
TEST_F(ListBoxes, AHeldItemKeepsItsRowWhileRowsComeAndGoAboveIt) {
    ASSERT_EQ(run(kThree), std::vector<std::string>{});
    EXPECT_EQ(run("var t = f.b.i2; t.selected = true; out.report(f.b.value);\n"
                  "f.b.i0.insert(new ListItem(), \"n0\"); f.b.n0.title = \"n0\";\n"
                  "f.b.i0.insert(new ListItem(), \"n1\"); f.b.n1.title = \"n1\";\n"
                  "out.report(f.b.value, t.title, t.selected);\n"),
              (std::vector<std::string>{"\"Touch\" \"c\" true", "2", "4 \"c\" true"}));
    EXPECT_EQ(shownRows(list()), (std::vector<std::string>{"n0", "n1", "a", "b", "*c"}));
    EXPECT_EQ(item("i2").getItemId(), 4);
    EXPECT_EQ(run("var t = f.b.i2; f.b.i0.delete(); f.b.n0.delete(); out.report(f.b.value);\n"
                  "t.title = \"C\"; out.report(t.title, t.selected, f.b.value);\n"),
              (std::vector<std::string>{"2", "\"C\" true 2"}));
    EXPECT_EQ(shownRows(list()), (std::vector<std::string>{"n1", "b", "*C"}));
    EXPECT_EQ(item("i2").getItemId(), 2);
    // Writing the held item's selection moves the selection to its row.
    EXPECT_EQ(run("var t = f.b.i2; t.selected = false; f.b.i1.selected = true; out.report(f.b.value, t.selected);\n"),
              (std::vector<std::string>{"\"Touch\" \"b\" true", "1 false"}));
    EXPECT_EQ(shownRows(list()), (std::vector<std::string>{"n1", "*b", "C"}));
    EXPECT_EQ(run("var t = f.b.i2; f.b.value = 2; out.report(t.selected, f.b.value);\n"),
              (std::vector<std::string>{"\"Touch\" \"C\" true", "true 2"}));
}

// The rows made in one run stay in child order with the titles given before and after the run.
TEST_F(ListBoxes, ItemsInsertedBetweenRowsGetTheirPlacesInOneSync) {
    ASSERT_EQ(run(kThree), std::vector<std::string>{});
    sync();
    run("for (var i = 0; i < 3; i++) { var x = new ListItem(); f.b.i1.insert(x); x.title = i; }\n"
        "f.b.append(new ListItem(), \"y\"); f.b.y.title = \"y\";\n"
        "f.b.i0.insert(new ListItem(), \"z\");\n");
    sync();
    EXPECT_EQ(shownRows(list()), (std::vector<std::string>{"", "a", "0", "1", "2", "b", "c", "y"}));
    EXPECT_EQ(item("i1").getItemId(), 5);
    EXPECT_EQ(run("f.b.z.title = \"z\"; f.b.y.title = \"Y\"; out.report(f.b.i1.title, f.b.z.title);\n"),
              std::vector<std::string>{"\"b\" \"z\""});
    EXPECT_EQ(shownRows(list()), (std::vector<std::string>{"z", "a", "0", "1", "2", "b", "c", "Y"}));
}

// Rows that go in between selected rows come unselected, and the rows around them stay
// selected: in a short list, and in a long one selected whole.
TEST_F(ListBoxes, RowsInsertedIntoASelectionComeUnselected) {
    for (const int count : {3, 1200}) {
        SCOPED_TRACE(count);
        const std::string form = "g" + std::to_string(count);
        const std::string b = form + ".b.";
        ASSERT_EQ(run("Form " + form + " { ListBox b { selectionMode = 4; ListItem n0; ListItem n1; } }\n" + b +
                      "n0.title = 0; " + b + "n1.title = 1;\n"
                      "for (var i = 2; i < " + std::to_string(count) + "; i++) {\n"
                      "  var x = new ListItem(); " + b + "append(x); x.title = i; }\n"),
                  std::vector<std::string>{});
        sync();
        QListWidget& view = *box((form + ".b").c_str()).listWidget();
        view.selectAll();
        ASSERT_EQ(view.selectionModel()->selectedIndexes().size(), count);
        EXPECT_EQ(run("var y = new ListItem(); " + b + "n1.insert(y); y.title = \"new\";\n"
                      "out.report(y.selected, " + b + "n0.selected, " + b + "n1.selected);\n"),
                  std::vector<std::string>{"false true true"});
        const std::vector<std::string> rows = shownRows(view);
        ASSERT_EQ(rows.size(), std::size_t(count + 1));
        EXPECT_EQ(rows[0], "*0");
        EXPECT_EQ(rows[1], "new");
        EXPECT_EQ(rows[2], "*1");
        EXPECT_EQ(rows.back(), "*" + std::to_string(count - 1));
        EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), count);
    }
}

// A title written to a shown row tells the views of that row alone, and only when it changes.
TEST_F(ListBoxes, ATitleWrittenToAShownRowChangesThatRowAlone) {
    ASSERT_EQ(run(kThree), std::vector<std::string>{});
    sync();
    std::vector<std::pair<int, int>> changed;
    QObject::connect(list().model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) { changed.emplace_back(first.row(), last.row()); });
    run("f.b.i2.title = \"C\"; f.b.i2.title = \"C\"; f.b.i0.title = \"a\";\n");
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(shownRows(list()), (std::vector<std::string>{"a", "b", "C"}));
}

// An item taken out of its list box and put in another shows there the title it was given
// last, and reads it back.
TEST_F(ListBoxes, AnItemMovedToAnotherBoxShowsTheTitleGivenLast) {
    ASSERT_EQ(run(std::string(kThree) + "Form g { ListBox e; }\n"), std::vector<std::string>{});
    sync();
    run("f.b.i1.title = \"B\";\n");
    const Reference::Local<IJEXObject> held(item("i1").handleId());
    ASSERT_TRUE(object("f.b")->removeChild(held.handleId()));
    object("g.e")->appendChild(held, sym(u"i1"), Handle::Id());
    sync();
    EXPECT_EQ(run("out.report(g.e.i1.title);\n"), std::vector<std::string>{"\"B\""});
    EXPECT_EQ(shownRows(*box("g.e").listWidget()), std::vector<std::string>{"B"});
    EXPECT_EQ(shownRows(list()), (std::vector<std::string>{"a", "c"}));
}

// After removals the selection, "Touch" and the mouse events reach the items now shown in the
// rows.
TEST_F(ListBoxes, EventsReachTheItemsOfTheRowsLeftAfterARemoval) {
    run(kThree);
    run("f.b.value = 2;\n");
    run("f.b.i0.delete();\n");
    show();
    EXPECT_EQ(run("out.report(f.b.value, f.b.i2.selected);\n"), std::vector<std::string>{"1 true"});
    lines.clear();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rowRect(0).center());
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "\"Touch\" \"b\" true");
    EXPECT_EQ(lines[1].rfind("\"Clicked\" \"b\"", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "\"LButtonUp\" \"b\"");
    EXPECT_EQ(run("out.report(f.b.value, f.b.i1.selected, f.b.i2.selected);\n"),
              std::vector<std::string>{"0 true false"});
    // Deleting the selected item leaves no value.
    EXPECT_EQ(run("f.b.i1.delete(); out.report(f.b.value);\n"), std::vector<std::string>{"-1"});
}

// Counts the rows measured: laying a list out measures each of its rows.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

// The look is set before the rows go in, so a sync of a long new list measures no row; the
// list is laid out once, when it is drawn.
TEST_F(ListBoxes, ANewListIsLaidOutWhenDrawnNotWhenSynchronised) {
    loginScript(context(),
                "Form f { x = 0; y = 0; width = 300; height = 300;\n"
                "  ListBox b { x = 0; y = 0; width = 200; height = 200; selectionFgColor = \"red\"; } }\n"
                "for (var i = 0; i < 400; i++) { var item = new ListItem(); f.b.append(item); item.title = i; }\n",
                lines);
    ASSERT_EQ(lines, std::vector<std::string>{});
    auto* delegate = new CountingDelegate(&list());
    list().setItemDelegate(delegate);
    sync();
    ASSERT_EQ(list().count(), 400);
    EXPECT_TRUE(list().styleSheet().contains(QStringLiteral("::item:selected")));
    EXPECT_EQ(delegate->measured, 0) << "the sync laid the rows out";
    show();
    const QPixmap drawn = list().grab();
    EXPECT_GE(delegate->measured, 400) << "drawing lays every row out";
    EXPECT_EQ(rowRect(1).top(), rowRect(0).bottom() + 1);
    EXPECT_EQ(list().item(399)->text(), QStringLiteral("399"));
}

// Taking a long list out of its Form restyles the widget without laying its rows out; put
// back, it is laid out again when drawn, rows in place.
TEST_F(ListBoxes, AListTakenOutOfItsFormIsLaidOutOnlyOnceItIsBack) {
    loginScript(context(),
                "Form f { x = 0; y = 0; width = 300; height = 300;\n"
                "  ListBox b { x = 0; y = 0; width = 200; height = 200; selectionFgColor = \"red\"; } }\n"
                "for (var i = 0; i < 300; i++) { var item = new ListItem(); f.b.append(item); item.title = i; }\n",
                lines);
    ASSERT_EQ(lines, std::vector<std::string>{});
    sync();
    show();
    auto* delegate = new CountingDelegate(&list());
    list().setItemDelegate(delegate);
    (void)list().grab();
    const Reference::Local<IJEXObject> held(object("f.b")->handleId());
    QListWidget* widget = &list();
    delegate->measured = 0;
    ASSERT_TRUE(object("f")->removeChild(held.handleId()));
    sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->parentWidget(), nullptr);
    // The view may measure one row for its scroll steps; a layout measures every row.
    EXPECT_LE(delegate->measured, 1) << "the rows out of the Form were laid out";
    object("f")->appendChild(held, sym(u"b"), Handle::Id());
    sync();
    show();
    (void)list().grab();
    EXPECT_GE(delegate->measured, 300) << "the rows back in the Form were not laid out";
    EXPECT_EQ(rowRect(299).top(), rowRect(0).top() + 299 * rowRect(0).height());
    EXPECT_EQ(list().item(299)->text(), QStringLiteral("299"));
}

// A collected Form's list box drops its rows in one reset, and the selected items are not
// touched on the way out.
TEST_F(ListBoxes, ACollectedBoxDropsItsRowsAtOnceWithoutTouchingItsItems) {
    run(kThree);
    run("f.b.selectionMode = 4; f.b.i0.selected = true; f.b.i2.selected = true;\n");
    ASSERT_EQ(shownRows(list()), (std::vector<std::string>{"*a", "b", "*c"}));
    int removals = 0;
    int resets = 0;
    QObject::connect(list().model(), &QAbstractItemModel::rowsAboutToBeRemoved, [&] { ++removals; });
    QObject::connect(list().model(), &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });
    lines.clear();
    run("f.delete();\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    context().referenceManager().fullGC(false);
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(resets, 1);
}

TEST_F(ListBoxes, AMultipleSelectionFormGetsOneParameterPerItem) {
    run(kThree);
    run("f.b.selectionMode = 4; f.b.value = 1;\n");
    loader::Request request;
    EXPECT_TRUE(box().addRequestParameterCompatV(request, sym(u"x")));
    std::vector<std::string> values;
    for (const auto& [name, value] : request.params()) {
        EXPECT_EQ(name, sym(u"b"));
        values.push_back((*value).toStdString());
    }
    EXPECT_EQ(values, (std::vector<std::string>{"0", "1", "0"}));
    run("Form g { ListBox e { selectionMode = 4; } }\n");
    loader::Request none;
    EXPECT_TRUE(box("g.e").addRequestParameterCompatV(none, sym(u"x")));
    EXPECT_TRUE(none.params().empty());
}

// An item's value before one is given is its subtype's form of the empty text, read as often
// as asked; a value given is kept in that form.
TEST_F(ListBoxes, AnItemsValueIsItsSubtypesFormOfTheEmptyTextUntilGiven) {
    struct Case {
        const char16_t* subType;
        Primitive::Type unset;
        Primitive::Type given;
    };
    const Class& cls = context().classManager().get(ListItemObject::spec());
    for (const Case& c : {Case{u"", Primitive::Type::String, Primitive::Type::String},
                          Case{u"Number", Primitive::Type::Number, Primitive::Type::Number},
                          Case{u"Fixed", Primitive::Type::Fixed, Primitive::Type::Fixed},
                          Case{u"Date", Primitive::Type::Date, Primitive::Type::Date},
                          Case{u"NativeString", Primitive::Type::NativeString, Primitive::Type::NativeString}}) {
        const Reference::Local<IJEXObject> item = cls.instantiation({}, symbol_t(), sym(c.subType), false);
        ASSERT_TRUE(item);
        const Property::Accessor value = item->property(sym(u"value"), -1);
        ASSERT_TRUE(value);
        for (int read = 0; read < 2; ++read) {
            const Primitive unset = value.get().toPrimitive();
            EXPECT_EQ(unset.type(), c.unset) << str(string_t(c.subType));
            EXPECT_EQ(str(unset.toString()), c.unset == Primitive::Type::Number || c.unset == Primitive::Type::Fixed
                                                  ? std::string("0")
                                                  : std::string())
                << str(string_t(c.subType));
        }
        value.set(Variant(Primitive::String(string_t(u"12"))), false);
        const Primitive given = value.get().toPrimitive();
        EXPECT_EQ(given.type(), c.given) << str(string_t(c.subType));
        if (c.given != Primitive::Type::Date) {
            EXPECT_EQ(str(given.toString()), "12") << str(string_t(c.subType));
        }
    }
}

} // namespace
} // namespace jex::test

// The previous generation's list view over its item array: defaults and the row check of
// "value", headers made on request, cells by item index, the display order with its sorting and
// moves, the selection in both directions with "Touch", mouse events on the row under the
// mouse, the built-in icon strip, and what the model shows from its cache.

#include "compat_actor_support.h"

#include <jex_compat/globals.h>
#include <jex_compat/objects/list_view_header_object.h>
#include <jex_compat/objects/list_view_item_object.h>
#include <jex_compat/objects/list_view_object.h>

#include <jexrt/runtime/resource_loader.h>

#include <QHeaderView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::ListViewObject;
using objects::compatible::QCompatListModel;

// A form with the list view "v" of `rows` items, each with the sub-items "a" and "b"; the
// items report their "Touch" and mouse events with their value.
std::string listView(int rows, const std::string& more = std::string()) {
    std::string items;
    if (rows > 0)
        items = "    @ListViewItem items[" + std::to_string(rows) +
                "] { @ListViewSubItem a; @ListViewSubItem b;\n"
                "      function OnTouch(e) { root.out.report(\"Touch\", value); }\n"
                "      function OnClicked(e) { root.out.report(\"Clicked\", value); }\n"
                "      function OnRClicked(e) { root.out.report(\"RClicked\", value); }\n"
                "      function OnDoubleClicked(e) { root.out.report(\"DoubleClicked\", value); } }\n";
    return writtenOut(kExtension4Groups + "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                                          "  @ListView v { x = 0; y = 0; width = 300; height = 200;\n" +
                          items + more + "  } }\n",
                      "@", "JEX::Compatible::V51::Extension4::");
}

// A line of an item's handler: the event's name and the item's value, both texts.
std::string said(const char* event, const char* value) {
    return std::string("\"") + event + "\" \"" + value + "\"";
}

// The source setting the items' values in index order.
std::string values(const std::vector<std::string>& keys) {
    std::string source;
    for (std::size_t i = 0; i < keys.size(); ++i)
        source += "f.v.items[" + std::to_string(i) + "].value = " + keys[i] + ";\n";
    return source;
}

class ListViews : public CompatWindowScript {
protected:
    ListViewObject& view() { return dynamic_cast<ListViewObject&>(*object("f.v")); }
    std::vector<std::int64_t> order() { return view().sortOrder(); }
    QString shown(int row, int column, int role = Qt::DisplayRole) {
        QCompatListModel* model = view().model();
        return model->data(model->index(row, column), role).toString();
    }
};

TEST_F(ListViews, ANewListViewHasNoRowNoValueAndTheBorderKindEight) {
    ASSERT_EQ(run(listView(0)), std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.v.value, f.v.border, f.v.listStyle, f.v.singleSel, f.v.horzIconSpacing,"
                  " f.v.vertIconSpacing, f.v.gridLine);\n"),
              std::vector<std::string>{"-1 true 0 false 46 43 false"});
    EXPECT_EQ(objects::ui::DisplayObject::borderInfoToBorderType(context(), view().border()), 8);
    EXPECT_EQ(view().model()->rowCount(), 0);
    EXPECT_EQ(view().model()->columnCount(), 0);
    EXPECT_EQ(view().listView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(view().tableView()->selectionModel(), view().listView()->selectionModel());
    EXPECT_EQ(run("f.v.border = false; out.report(f.v.border);\n"), std::vector<std::string>{"false"});
    EXPECT_EQ(objects::ui::DisplayObject::borderInfoToBorderType(context(), view().border()), -1);
}

struct SettingCase {
    const char* source;
    std::function<bool(ListViewObject&)> shown;
};

// Each setting reaches the widgets at once.
TEST_F(ListViews, SettingsReachTheViews) {
    ASSERT_EQ(run(listView(1)), std::vector<std::string>{});
    const SettingCase cases[] = {
        {"f.v.gridLine = true;", [](ListViewObject& v) { return v.tableView()->showGrid(); }},
        {"f.v.colFixed = true;",
         [](ListViewObject& v) { return v.tableView()->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Fixed; }},
        {"f.v.colFixed = false;",
         [](ListViewObject& v) {
             return v.tableView()->horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive;
         }},
        {"f.v.singleSel = true;",
         [](ListViewObject& v) {
             return v.listView()->selectionMode() == QAbstractItemView::SingleSelection &&
                    v.tableView()->selectionMode() == QAbstractItemView::SingleSelection;
         }},
        {"f.v.editable = true;",
         [](ListViewObject& v) {
             return v.tableView()->editTriggers() ==
                    (QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
         }},
        {"f.v.listStyle = 1; f.v.dragStyle = 1;",
         [](ListViewObject& v) { return v.listView()->dragDropMode() == QAbstractItemView::NoDragDrop; }},
        {"f.v.listStyle = 3;",
         [](ListViewObject& v) {
             return v.listView()->dragDropMode() == QAbstractItemView::InternalMove &&
                    v.listView()->movement() == QListView::Free && !v.listView()->isWrapping();
         }},
        {"f.v.listStyle = 2;", [](ListViewObject& v) { return v.container()->focusProxy() == v.tableView(); }},
        {"f.v.colHeader = 4;", [](ListViewObject& v) { return v.tableView()->horizontalHeader()->isHidden(); }},
        {"f.v.colHeader = 2;",
         [](ListViewObject& v) {
             return !v.tableView()->horizontalHeader()->isHidden() &&
                    !v.tableView()->horizontalHeader()->sectionsClickable();
         }},
        {"f.v.textBgColor = 0;",
         [](ListViewObject& v) {
             return v.listView()->styleSheet().startsWith(QLatin1String("QListView { border: none; background-color: #ffffffff; }"));
         }},
        {"f.v.textBgColor = 3;",
         [this](ListViewObject& v) {
             const QString colour = QColor::fromRgba(QRgb(objects::compatible::colorTableValue(context(), 3))).name(QColor::HexArgb);
             return v.listView()->styleSheet().contains(QStringLiteral("background-color: ") + colour + QStringLiteral("; }"));
         }},
    };
    for (const SettingCase& c : cases) {
        ASSERT_EQ(run(std::string(c.source) + "\n"), std::vector<std::string>{}) << c.source;
        EXPECT_TRUE(c.shown(view())) << c.source;
    }
}

// The shown view changes with the style; the control keeps the focus it had, and takes none.
TEST_F(ListViews, AStyleChangeKeepsTheFocusOnTheControl) {
    ASSERT_EQ(run(listView(1) + writtenOut("f.append(new @ListView(), \"w\"); f.v.listStyle = 2;\n", "@",
                                           "JEX::Compatible::V51::Extension4::")),
              std::vector<std::string>{});
    base().show();
    QApplication::setActiveWindow(&base());
    auto& other = dynamic_cast<ListViewObject&>(*object("f.w"));
    view().tableView()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), view().tableView());
    ASSERT_EQ(run("f.v.listStyle = 0;\n"), std::vector<std::string>{});
    EXPECT_EQ(QApplication::focusWidget(), view().listView());
    ASSERT_EQ(run("f.w.listStyle = 2;\n"), std::vector<std::string>{});
    EXPECT_EQ(QApplication::focusWidget(), view().listView());
    EXPECT_EQ(other.container()->focusProxy(), other.tableView());
}

// A user's resize of a shown column notifies the header's width; a hidden one keeps its width.
TEST_F(ListViews, AResizedColumnNotifiesItsHeadersWidth) {
    ASSERT_EQ(run(listView(1) + "var h = f.v.GetHeader(1); var g = f.v.GetHeader(2); g.visible = false; f.v.listStyle = 2;\n"
                                "h.title = \"T\"; out.report(h.width);\n"),
              std::vector<std::string>{"100"});
    EXPECT_EQ(view().getHeader(1)->text(), QStringLiteral("T"));
    QHeaderView* header = view().tableView()->horizontalHeader();
    header->resizeSection(1, 44);
    header->resizeSection(2, 33);
    EXPECT_EQ(run("out.report(f.v.GetHeader(1).width, f.v.GetHeader(2).width);\n"), std::vector<std::string>{"44 100"});
}

// Rows come and go with the array at the sync pass, and the value follows its item.
TEST_F(ListViews, RowsFollowTheArrayAndTheValueItsItem) {
    ASSERT_EQ(run(listView(3) + values({"10", "11", "12"}) + "f.v.value = 2;\n"), std::vector<std::string>{said("Touch", "12")});
    QSignalSpy inserted(view().model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(view().model(), &QAbstractItemModel::rowsRemoved);
    ASSERT_EQ(run("f.v.items.insert(3);\n"), std::vector<std::string>{});
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    EXPECT_EQ(inserted[0][2].toInt(), 5);
    EXPECT_EQ(run("f.v.items[0].delete(); out.report(f.v.value, f.v.GetCell(f.v.value, 0));\n"),
              (std::vector<std::string>{"1 \"12\""}));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(view().model()->rowCount(), 5);
    EXPECT_EQ(run("f.v.items[1].delete(); out.report(f.v.value);\n"), (std::vector<std::string>{"-1"}));
}

// Of two item arrays the later one in child order holds the rows.
TEST_F(ListViews, TheLaterItemArrayHoldsTheRows) {
    ASSERT_EQ(run(listView(2, "    @ListViewItem more[3] { }\n")), std::vector<std::string>{});
    EXPECT_EQ(view().model()->rowCount(), 3);
    EXPECT_EQ(view().model()->columnCount(), 1);
}

// A clone of an item carries its values, its format and its selection.
TEST_F(ListViews, AClonedItemCarriesItsValues) {
    ASSERT_EQ(run(listView(1) + "f.v.items[0].value = \"v\"; f.v.items[0].bgColor = 4; f.v.items[0].bold = true;"
                                " f.v.items[0].icon = 7; f.v.items[0].format = \"\"; f.v.items[0].selected = true;\n"),
              (std::vector<std::string>{said("Touch", "v")}));
    const auto item = view().getItem(0);
    ASSERT_TRUE(item);
    const Reference::Local<IJEXObject> made = item->clone();
    auto* copy = dynamic_cast<objects::compatible::ListViewItemObject*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value().toQString(), QStringLiteral("v"));
    EXPECT_EQ(copy->text(), QStringLiteral("v"));
    EXPECT_EQ(copy->bgColor(), 4);
    EXPECT_EQ(copy->bgQColor(), item->bgQColor());
    EXPECT_TRUE(copy->bold());
    EXPECT_EQ(copy->icon(), 7);
    EXPECT_TRUE(copy->selected());
}

class ListViewChildren : public ListViews, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ListViewChildren, Report) {
    ASSERT_EQ(run(listView(3) + values({"10", "11", "12"})), std::vector<std::string>{});
    EXPECT_EQ(run(writtenOut(GetParam().source, "@", "JEX::Compatible::V51::Extension4::")), GetParam().expected)
        << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Items, ListViewChildren,
    ::testing::Values(
        ScriptCase{"a new item has nothing set",
                   "var i = new @ListViewItem(); out.report(i.value, i.bgColor, i.fgColor, i.selected, i.checked, i.bold,"
                   " i.icon);\n",
                   {"\"\" 0 0 false false false 0"}},
        ScriptCase{"colour numbers past 116 are refused",
                   "f.v.items[0].bgColor = 116; try { f.v.items[0].bgColor = 117; } catch (e) { out.report(\"refused\"); }"
                   " out.report(f.v.items[0].bgColor);\n",
                   {"\"refused\"", "116"}},
        ScriptCase{"selecting a selected item again touches nothing",
                   "f.v.items[0].selected = true; f.v.items[0].selected = true; out.report(f.v.value);\n",
                   {said("Touch", "10"), "0"}},
        // Extended selection: the items that stay selected are touched with the new one.
        ScriptCase{"a value in extended selection adds its item",
                   "f.v.items[0].selected = true; f.v.items[1].selected = true; f.v.value = 2;"
                   " out.report(f.v.items[0].selected, f.v.items[1].selected, f.v.items[2].selected);\n",
                   {said("Touch", "10"), said("Touch", "11"), said("Touch", "10"), said("Touch", "11"),
                    said("Touch", "12"), "true true true"}},
        ScriptCase{"deselecting in extended selection keeps the value",
                   "f.v.value = 1; f.v.items[1].selected = false; out.report(f.v.value);\n",
                   {said("Touch", "11"), said("Touch", "11"), "1"}},
        ScriptCase{"a sub-item goes only under an item",
                   "try { f.append(new @ListViewSubItem(), \"s\"); } catch (e) { out.report(\"refused\"); }\n",
                   {"\"refused\""}},
        ScriptCase{"a sub-item's value is its cell's",
                   "f.v.items[2].b.value = 7; f.v.items[2].b.bgColor = 5; out.report(f.v.GetCell(2, 2), f.v.items[2].b.bgColor);\n",
                   {"\"7\" 5"}}));

TEST_F(ListViews, TheValueMustNameARow) {
    ASSERT_EQ(run(listView(3) + values({"10", "11", "12"})), std::vector<std::string>{});
    EXPECT_EQ(shortenedErrors(run("f.v.value = 2; out.report(f.v.value);\n"
                                  "try { f.v.value = 3; } catch (e) { out.report(e.Code); } out.report(f.v.value);\n"
                                  "f.v.value = 3;\n")),
              (std::vector<std::string>{said("Touch", "12"), "2", "33", "2", "! PKG-33"}));
    EXPECT_EQ(run("f.v.value = -1; out.report(f.v.value, f.v.items[2].selected);\n"),
              (std::vector<std::string>{said("Touch", "12"), "-1 false"}));
}

TEST_F(ListViews, HeadersAreMadeOnRequest) {
    ASSERT_EQ(run(listView(2)), std::vector<std::string>{});
    EXPECT_EQ(run("var h = f.v.GetHeader(3); out.report(h.width, h.visible, h.title, h.colHorzAlign,"
                  " h.horizontalAlign, f.v.GetHeader(-1), f.v.GetHeader(3) == h);\n"
                  "h.width = 32767; h.width = 0; out.report(h.width);\n"
                  "try { h.width = 32768; } catch (e) { out.report(\"refused\"); }"
                  " try { h.width = -1; } catch (e) { out.report(\"refused\"); } out.report(h.width);\n"),
              (std::vector<std::string>{"100 true  0 0 null true", "0", "\"refused\"", "\"refused\"", "0"}));
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(view().getHeader(column)) << column;
    EXPECT_FALSE(view().getHeader(4));
    // A column past the last a report shows makes nothing.
    EXPECT_EQ(run("try { f.v.GetHeader(32768); } catch (e) { out.report(e.Code); }\n"), std::vector<std::string>{"146"});
    EXPECT_FALSE(view().getHeader(4));
    // The titles and widths reach the report at the sync pass.
    ASSERT_EQ(run("f.v.GetHeader(1).title = \"Name\"; f.v.GetHeader(1).width = 70; f.v.GetHeader(2).visible = false;\n"),
              std::vector<std::string>{});
    QHeaderView* header = view().tableView()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(1), 70);
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_EQ(view().model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // A user's resize comes back as the header's width.
    header->resizeSection(1, 55);
    EXPECT_EQ(run("out.report(f.v.GetHeader(1).width);\n"), std::vector<std::string>{"55"});
    // A clone carries the values but no list view: its changes reach nobody.
    const Reference::Local<IJEXObject> made = view().getHeader(1)->clone();
    auto* copy = dynamic_cast<objects::compatible::ListViewHeaderObject*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Name"));
    EXPECT_EQ(copy->width(), 55);
    copy->setWidth(20, false, true);
    sync();
    EXPECT_EQ(header->sectionSize(1), 55);
}

TEST_F(ListViews, CellsAreAddressedByItemIndex) {
    ASSERT_EQ(run(listView(3) + values({"5", "7", "6"}) + "f.v.items[1].b.value = \"x\";\n"), std::vector<std::string>{});
    EXPECT_EQ(shortenedErrors(run("out.report(f.v.GetCell(1, 0), f.v.GetCell(1, 2)); f.v.SetCell(2, 1, \"s\");"
                                  " f.v.SetCell(9, 0, 1); out.report(f.v.items[2].a.value, f.v.GetCell(2, 1));\n"
                                  "f.v.GetCell(9, 0);\n")),
              (std::vector<std::string>{"\"7\" \"x\"", "\"s\" \"s\"", "! PKG-31"}));
    EXPECT_EQ(shown(2, 1), QStringLiteral("s"));
    // A sort by the user leaves the item indexes alone.
    view().updateSortOrder(0, true);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{0, 2, 1}));
    EXPECT_EQ(run("out.report(f.v.GetCell(0, 0));\n"), std::vector<std::string>{"\"5\""});
    EXPECT_EQ(shown(1, 0), QStringLiteral("6"));
}

struct SortCase {
    const char* what;
    std::vector<Primitive> keys;
    std::int64_t section;
    bool ascending;
    std::vector<std::int64_t> order;
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.what;
}

class ListViewSorting : public ListViews, public ::testing::WithParamInterface<SortCase> {};

// The keys go in as they are, whatever the items' declared type.
TEST_P(ListViewSorting, RowsTakeTheOrderOfTheirKeys) {
    const SortCase& c = GetParam();
    ASSERT_EQ(run(listView(int(c.keys.size()))), std::vector<std::string>{});
    for (std::size_t i = 0; i < c.keys.size(); ++i)
        view().getItem(std::int64_t(i))->setValue(c.keys[i], false, true);
    view().updateSortOrder(c.section, c.ascending);
    EXPECT_EQ(order(), c.order);
}

Primitive n(long long value) {
    return Primitive::Integer(value);
}

Primitive text(const char16_t* value) {
    return Primitive::String(value);
}

const std::vector<Primitive> kMixed = {text(u"b"), n(3), Primitive::Number(std::numeric_limits<double>::quiet_NaN()),
                                       Primitive::Number(1.5), text(u"a"), n(1)};

INSTANTIATE_TEST_SUITE_P(
    Keys, ListViewSorting,
    ::testing::Values(
        SortCase{"equal keys keep the array order ascending", {n(2), n(1), n(2), n(1)}, 0, true, {1, 3, 0, 2}},
        SortCase{"equal keys keep the array order descending", {n(2), n(1), n(2), n(1)}, 0, false, {0, 2, 1, 3}},
        SortCase{"a section past the last column leaves the array order", {n(2), n(1)}, 3, true, {0, 1}},
        SortCase{"a negative section is the array order", {n(2), n(1)}, -1, true, {0, 1}},
        // Keys of different kinds order by kind, then value; a NaN goes after every number.
        SortCase{"mixed kinds order by kind first", kMixed, 0, true, {5, 1, 3, 2, 4, 0}},
        SortCase{"mixed kinds order by kind first, descending", kMixed, 0, false, {0, 4, 2, 3, 1, 5}}));

TEST_F(ListViews, ThreeClicksOnAHeaderSortUpDownAndBack) {
    ASSERT_EQ(run(listView(4) + values({"2", "1", "2", "1"}) + "f.v.listStyle = 2;\n"), std::vector<std::string>{});
    base().show();
    QHeaderView* header = view().tableView()->horizontalHeader();
    const QPoint section0(header->sectionViewportPosition(0) + 5, header->height() / 2);
    const std::vector<std::vector<std::int64_t>> expected = {{1, 3, 0, 2}, {0, 2, 1, 3}, {0, 1, 2, 3}};
    for (std::size_t click = 0; click < expected.size(); ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section0);
        EXPECT_EQ(order(), expected[click]) << click;
    }
    EXPECT_FALSE(header->isSortIndicatorShown());
    // Leaving the report shows the array order; the header mode drops a sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section0);
    EXPECT_EQ(order(), expected[0]);
    ASSERT_EQ(run("f.v.colHeader = 4; f.v.colHeader = 0;\n"), std::vector<std::string>{});
    EXPECT_EQ(order(), expected[2]);
}

// A row linked and selected in one script: the selection is applied over the rows rebuilt in
// the order they stand in, never over a half-made one.
TEST_F(ListViews, ARowLinkedAndSelectedTakesItsPlaceInTheSortedOrder) {
    ASSERT_EQ(run(listView(3) + values({"1", "3", "2"}) + "f.v.listStyle = 2; f.v.singleSel = true;\n"),
              std::vector<std::string>{});
    base().show();
    QHeaderView* header = view().tableView()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    ASSERT_EQ(order(), (std::vector<std::int64_t>{0, 2, 1}));
    EXPECT_EQ(run("f.v.items.insert(); f.v.items[3].value = \"0\"; f.v.items[3].selected = true; out.report(f.v.value);\n"),
              (std::vector<std::string>{said("Touch", "0"), "3"}));
    EXPECT_EQ(order(), (std::vector<std::int64_t>{3, 0, 2, 1}));
    const QModelIndexList rows = view().listView()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].row(), 0);
}

TEST_F(ListViews, MovedRowsChangeOnlyTheDisplayOrder) {
    ASSERT_EQ(run(listView(5)), std::vector<std::string>{});
    struct Move {
        std::int64_t from, count, to;
        bool done;
        std::vector<std::int64_t> order;
    };
    for (const Move& m : {Move{2, 1, 0, true, {2, 0, 1, 3, 4}}, Move{0, 1, 2, true, {1, 2, 0, 3, 4}},
                          Move{0, 1, 5, false, {0, 1, 2, 3, 4}}, Move{3, 2, 0, true, {3, 4, 0, 1, 2}}}) {
        view().updateSortOrder(-1, true);
        EXPECT_EQ(view().moveRows(m.from, m.count, m.to), m.done) << m.from << " " << m.to;
        EXPECT_EQ(order(), m.order) << m.from << " " << m.to;
    }
}

TEST_F(ListViews, TheValueOfMinusOneDeselectsAndTouchesTheSelectedItem) {
    ASSERT_EQ(run(listView(3) + values({"10", "11", "12"}) + "f.v.singleSel = true;\n"), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.items[1].selected = true; out.report(f.v.value);\n"),
              (std::vector<std::string>{said("Touch", "11"), "1"}));
    QItemSelectionModel* selection = view().listView()->selectionModel();
    EXPECT_TRUE(selection->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(run("f.v.value = 2; out.report(f.v.items[1].selected, f.v.items[2].selected);\n"),
              (std::vector<std::string>{said("Touch", "12"), "false true"}));
    EXPECT_EQ(run("f.v.value = -1; out.report(f.v.items[0].selected, f.v.items[1].selected, f.v.items[2].selected);\n"),
              (std::vector<std::string>{said("Touch", "12"), "false false false"}));
    EXPECT_FALSE(selection->hasSelection());
}

TEST_F(ListViews, AUserSelectionReachesTheItems) {
    ASSERT_EQ(run(listView(3) + values({"10", "11", "12"}) + "f.v.singleSel = true; f.v.listStyle = 2;\n"),
              std::vector<std::string>{});
    view().tableView()->selectionModel()->select(view().model()->index(2, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(run("out.report(f.v.value, f.v.items[2].selected);\n"), (std::vector<std::string>{"2 true"}));
    // After a sort the item stays selected on its new row, and the value names it.
    view().updateSortOrder(0, false);
    EXPECT_TRUE(view().listView()->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(run("out.report(f.v.value);\n"), std::vector<std::string>{"2"});
    // The icon styles show the same selection.
    ASSERT_EQ(run("f.v.listStyle = 0;\n"), std::vector<std::string>{});
    EXPECT_TRUE(view().listView()->selectionModel()->isSelected(view().model()->index(2, 0)));
}

TEST_F(ListViews, MouseButtonsRaiseTheirEventsOnTheRowUnderTheMouse) {
    ASSERT_EQ(run(listView(2, "    function OnClicked(e) { root.out.report(\"view Clicked\"); }\n") +
                  values({"10", "11"}) + "f.v.listStyle = 2;\n"),
              std::vector<std::string>{});
    base().show();
    QAbstractItemView* table = view().tableView();
    const QPoint row1 = table->visualRect(view().model()->index(1, 0)).center();
    const QPoint below(row1.x(), table->viewport()->height() - 2);
    struct Click {
        QEvent::Type type;
        Qt::MouseButton button;
        QPoint at;
        std::vector<std::string> raised;
    };
    // The press selects the row, so its item is touched; the others leave the selection, but
    // for the press on the empty area, which clears it.
    for (const Click& c : {Click{QEvent::MouseButtonPress, Qt::RightButton, row1, {said("RClicked", "11"), said("Touch", "11")}},
                           Click{QEvent::MouseButtonDblClick, Qt::RightButton, row1, {said("RClicked", "11")}},
                           Click{QEvent::MouseButtonDblClick, Qt::LeftButton, row1, {said("DoubleClicked", "11")}},
                           Click{QEvent::MouseButtonPress, Qt::MiddleButton, row1, {}},
                           Click{QEvent::MouseButtonPress, Qt::LeftButton, below, {"\"view Clicked\"", said("Touch", "11")}}}) {
        lines.clear();
        QMouseEvent event(c.type, c.at, c.button, c.button, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, c.at, c.button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &release);
        EXPECT_EQ(lines, c.raised) << c.type << " " << c.button;
    }
}

TEST_F(ListViews, CtrlSpaceTogglesTheCurrentRowOutsideSingleSelection) {
    ASSERT_EQ(run(listView(3) + values({"10", "11", "12"}) + "f.v.listStyle = 2;\n"), std::vector<std::string>{});
    QAbstractItemView* table = view().tableView();
    for (const bool single : {true, false}) {
        ASSERT_EQ(run(std::string("f.v.singleSel = ") + (single ? "true" : "false") + ";\n"), std::vector<std::string>{});
        table->selectionModel()->setCurrentIndex(view().model()->index(1, 0), QItemSelectionModel::NoUpdate);
        lines.clear();
        QTest::keyClick(table, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(lines, single ? std::vector<std::string>{} : std::vector<std::string>{said("Touch", "11")}) << single;
        EXPECT_EQ(run("out.report(f.v.items[1].selected);\n"), std::vector<std::string>{single ? "false" : "true"});
    }
}

TEST_F(ListViews, CtrlPlusFitsTheColumnsUnlessTheyAreFixed) {
    ASSERT_EQ(run(listView(1) + values({"10"}) + "f.v.listStyle = 2;\n"), std::vector<std::string>{});
    auto* table = view().tableView();
    for (const bool fixed : {true, false}) {
        ASSERT_EQ(run(std::string("f.v.colFixed = ") + (fixed ? "true" : "false") + ";\n"), std::vector<std::string>{});
        table->horizontalHeader()->resizeSection(0, 100);
        QTest::keyClick(table, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(table->horizontalHeader()->sectionSize(0) == 100, fixed) << fixed;
    }
}

TEST_F(ListViews, TheIconStripIsFetchedOnceForSixtyOneIcons) {
    ASSERT_EQ(run(listView(1)), std::vector<std::string>{});
    const QUrl other(QStringLiteral("assets:/internal/compat/images/stree-vline.png"));
    ASSERT_EQ(context().resourceLoader().load(other, loader::Verb::Get).statusCode(), 200);
    ASSERT_EQ(run(writtenOut("f.append(new @ListView(), \"w\");\n", "@", "JEX::Compatible::V51::Extension4::")),
              std::vector<std::string>{});
    EXPECT_EQ(context().resourceLoader().getLastAccessUrl(HostLocator(other)), other);
    auto& second = dynamic_cast<ListViewObject&>(*object("f.w"));
    for (ListViewObject* v : {&view(), &second}) {
        ASSERT_EQ(v->iconList().size(), 61u);
        EXPECT_EQ(v->smallIconSize(), QSize(16, 16));
        EXPECT_EQ(v->largeIconSize(), QSize(16, 16));
        for (const QPixmap& icon : v->iconList())
            EXPECT_EQ(icon.size(), QSize(16, 16));
    }
    // An item shows no icon until the script names one (the strip's icon 0 is a black
    // square), then the icon of its index while there is one.
    QCompatListModel* model = view().model();
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).isValid());
    ASSERT_EQ(run("out.report(f.v.items[0].icon); f.v.items[0].icon = 0;\n"), std::vector<std::string>{"0"});
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).value<QPixmap>().isNull());
    ASSERT_EQ(run("f.v.items[0].icon = 61;\n"), std::vector<std::string>{});
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).isValid());
}

// The scripts' image list: two entries, a picture of 19 by 16 and no picture.
const std::string kImageList =
    "namespace JEX::Compatible::V51::Extension4 {\n"
    "  class ImageList extends JEX::Common::Core::Object {\n"
    "    property IconCount { get { return 2; } }\n"
    "    function GetImage(i) { return i == 0 ? new JEX::Common::UI::Image(\"assets:/internal/compat/images/stree-vline.png\") : 5; }\n"
    "  }\n"
    "}\n";

TEST_F(ListViews, ImageListsReplaceTheBuiltInIcons) {
    ASSERT_EQ(run(listView(2) + kImageList + "f.v.listStyle = 1; f.v.items[0].icon = 0; f.v.items[1].icon = 1;\n"), std::vector<std::string>{});
    EXPECT_EQ(shortenedErrors(run("f.v.SetImage(new JEX::Compatible::V51::Extension4::ImageList());\n"
                                  "try { f.v.SetImage(f); } catch (e) { out.report(\"refused\"); }\n")),
              std::vector<std::string>{"\"refused\""});
    ASSERT_EQ(view().iconList().size(), 2u);
    EXPECT_EQ(view().smallIconSize(), QSize(19, 16));
    QCompatListModel* model = view().model();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DecorationRole).value<QPixmap>().size(), QSize(19, 16));
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::DecorationRole).isValid());
    // The large list stays the built-in one until it is set; a reset brings the strip back.
    EXPECT_EQ(view().largeIconSize(), QSize(16, 16));
    ASSERT_EQ(run("f.v.ResetImage();\n"), std::vector<std::string>{});
    EXPECT_EQ(view().iconList().size(), 61u);
    EXPECT_EQ(view().smallIconSize(), QSize(16, 16));
}

// A clone of the list view takes its settings and image lists.
TEST_F(ListViews, AClonedListViewTakesItsSettings) {
    ASSERT_EQ(run(listView(0) + kImageList + "f.v.listStyle = 2; f.v.singleSel = true; f.v.horzIconSpacing = 10;"
                  " f.v.textBgColor = 3; f.v.gridLine = true; f.v.colHeader = 2;"
                  " f.v.SetLargeImage(new JEX::Compatible::V51::Extension4::ImageList());\n"),
              std::vector<std::string>{});
    const Reference::Local<IJEXObject> made = view().clone();
    auto* copy = dynamic_cast<ListViewObject*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->listStyle(), 2);
    EXPECT_TRUE(copy->singleSel());
    EXPECT_EQ(copy->horzIconSpacing(), 10);
    EXPECT_EQ(copy->textBgColor(), 3);
    EXPECT_TRUE(copy->tableView()->showGrid());
    EXPECT_EQ(copy->colHeader(), 2);
    EXPECT_EQ(copy->largeIconSize(), QSize(19, 16));
    EXPECT_EQ(copy->value(), -1);
    EXPECT_EQ(copy->tableView()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(ListViews, TheModelShowsTheItemsThroughItsCache) {
    ASSERT_EQ(run(listView(2) + values({"\"one\"", "\"two\""}) +
                  "f.v.listStyle = 2; f.v.checkBoxes = true; f.v.items[1].checked = true;"
                  " f.v.items[0].bgColor = 3; f.v.items[0].a.value = \"x\"; f.v.GetHeader(1).horizontalAlign = 3;\n"),
              std::vector<std::string>{});
    QCompatListModel* model = view().model();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(shown(1, 0), QStringLiteral("two"));
    EXPECT_EQ(shown(0, 1), QStringLiteral("x"));
    EXPECT_EQ(shown(0, 1, Qt::EditRole), QString());
    EXPECT_EQ(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), 0x182);
    EXPECT_EQ(model->data(model->index(0, 2), Qt::TextAlignmentRole).toInt(), 0x181);
    // The sub-item without a colour shows its item's; the item without one shows white.
    const QRgb three = QRgb(objects::compatible::colorTableValue(context(), 3));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QBrush>().color().rgba(), three);
    EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    // A change shows once the rows are read again.
    ASSERT_EQ(run("f.v.items[1].value = \"deux\"; f.v.items[1].b.value = 4;\n"), std::vector<std::string>{});
    EXPECT_EQ(shown(1, 0), QStringLiteral("deux"));
    EXPECT_EQ(shown(1, 2), QStringLiteral("4"));
    // Ticking the box writes the item back with a notification.
    EXPECT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(run("out.report(f.v.items[0].checked);\n"), std::vector<std::string>{"true"});
    // An edit in place is stored as the item's value.
    ASSERT_EQ(run("f.v.editable = true;\n"), std::vector<std::string>{});
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("neu"), Qt::EditRole));
    EXPECT_EQ(run("out.report(f.v.items[0].value);\n"), std::vector<std::string>{"\"neu\""});
    EXPECT_EQ(shown(0, 0), QStringLiteral("neu"));
    // Rows come and go with the array.
    ASSERT_EQ(run("f.v.items.insert();\n"), std::vector<std::string>{});
    EXPECT_EQ(model->rowCount(), 3);
}

// Changes made while the report shows reach the list's layout when the list shows again.
TEST_F(ListViews, TheListLaysOutWhatChangedWhileTheReportShowed) {
    ASSERT_EQ(run(listView(2) + values({"\"a\"", "\"b\""}) + "f.v.listStyle = 1;\n"), std::vector<std::string>{});
    base().show();
    QCoreApplication::processEvents();
    const int narrow = view().listView()->visualRect(view().model()->index(0, 0)).width();
    ASSERT_EQ(run("f.v.listStyle = 2; f.v.items[0].value = \"a much longer text than before\";\n"),
              std::vector<std::string>{});
    ASSERT_EQ(run("f.v.listStyle = 1;\n"), std::vector<std::string>{});
    QCoreApplication::processEvents();
    EXPECT_GT(view().listView()->visualRect(view().model()->index(0, 0)).width(), narrow + 40);
}

struct DateCase {
    const char* what;
    QDateTime value;
    const char* format;
    const char* text;
};

TEST_F(ListViews, DatesShowTheirDayAndTheTimeWhenThereIsOne) {
    const DateCase cases[] = {
        {"midnight shows the day", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "", "2024/03/05"},
        {"whole minutes show hours and minutes", QDateTime(QDate(2024, 3, 5), QTime(13, 5)), "", "2024/03/05 13:05"},
        {"seconds show the default form", QDateTime(QDate(2024, 3, 5), QTime(13, 5, 7)), "", "2024/03/05 13:05:07"},
        {"an invalid date shows nothing", QDateTime(), "", ""},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(ListViewObject::formatText(context(), Primitive::Type::Date,
                                             Primitive::Date(date_t(c.value)), c.format),
                  QString::fromLatin1(c.text))
            << c.what;
}

} // namespace
} // namespace jex::test

// The whole sheet view offscreen: frozen panes laid over the main pane, item scroll bars and
// whole-line scrolling, sizes shared by every pane, the delayed full redraw, the corner button
// and the operation-mode selection of the frozen panes.

#include "spread_style_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>

#include <tuple>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadViewTest : public UiScript {
protected:
    SpreadViewTest() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // A view of `rows` x `columns` lines whose viewport is `width` x `height` pixels.
    JEXSpreadView& show(std::int64_t rows, std::int64_t columns, int width, int height) {
        sheet.setMaxRows(rows);
        sheet.setMaxColumns(columns);
        view = std::make_unique<JEXSpreadView>(model);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        const QSize viewport = view->viewport()->size();
        view->resize(view->size() + QSize(width, height) - viewport);
        QCoreApplication::processEvents();
        view->layoutViews();
        EXPECT_EQ(view->viewport()->size(), QSize(width, height));
        return *view;
    }
    QScrollBar& bar(Qt::Orientation o) { return *view->itemBar(o); }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    std::unique_ptr<JEXSpreadView> view;
};

TEST_F(SpreadViewTest, TheItemBarCountsWholeColumnsAndPixelScrollingSnapsToThem) {
    sheet.setDefaultColumnWidth(100);
    JEXSpreadView& v = show(20, 10, 350, 200);
    EXPECT_EQ(bar(Qt::Horizontal).minimum(), 0);
    EXPECT_EQ(bar(Qt::Horizontal).maximum(), 7);
    EXPECT_EQ(bar(Qt::Horizontal).pageStep(), 3);
    EXPECT_EQ(bar(Qt::Horizontal).geometry(), v.horizontalScrollBar()->geometry()) << "it lies over Qt's own bar";
    EXPECT_EQ(bar(Qt::Horizontal).parentWidget(), v.horizontalScrollBar()->parentWidget());
    const struct { int pixel, item; } cases[] = {{49, 0}, {50, 1}, {149, 1}, {150, 2}, {10000, 7}};
    for (const auto& c : cases) {
        v.horizontalScrollBar()->setValue(c.pixel);
        EXPECT_EQ(bar(Qt::Horizontal).value(), c.item) << "pixel " << c.pixel;
        EXPECT_EQ(v.horizontalScrollBar()->value(), c.item * 100) << "snapped to the line";
        EXPECT_EQ(v.horizontalHeader()->offset(), c.item * 100);
        EXPECT_EQ(v.columnAt(0), c.item);
    }
}

TEST_F(SpreadViewTest, ScrollingRowElevenToTheTopChangesTheTopLeftOnce) {
    JEXSpreadView& v = show(100, 5, 300, 200);
    QSignalSpy topLeft(&v, &JEXSpreadView::jexTopLeftChange);
    bar(Qt::Vertical).setValue(10);
    EXPECT_EQ(topLeft.count(), 1);
    EXPECT_EQ(v.scrolledSectionCount(false), 10) << "row 11 is the first shown";
    EXPECT_EQ(v.rowAt(0), 10);
    EXPECT_EQ(v.verticalScrollBar()->value(), 250);
    EXPECT_EQ(v.verticalHeader()->offset(), 250);
    // A hidden first row is no item: position 1 passes it and the row after it.
    v.applyRowHidden(0, true);
    bar(Qt::Vertical).setValue(1);
    EXPECT_EQ(v.scrolledSectionCount(false), 2);
    EXPECT_EQ(v.rowAt(0), 2);
}

TEST_F(SpreadViewTest, FrozenRowsShowInATopBandThatScrollsSidewaysWithTheSheet) {
    JEXSpreadView& v = show(50, 30, 400, 300);
    v.setLockRows(2);
    v.layoutViews();
    JEXSpreadViewBase* top = v.pane(JEXSpreadView::TopPane);
    EXPECT_TRUE(top->isVisible());
    EXPECT_FALSE(v.pane(JEXSpreadView::CornerPane)->isVisible());
    EXPECT_FALSE(v.pane(JEXSpreadView::LeftPane)->isVisible());
    const int fw = v.frameWidth(), rw = v.verticalHeader()->width(), ch = v.horizontalHeader()->height();
    EXPECT_EQ(top->geometry(), QRect(fw, ch + fw, rw + 400, 50));
    EXPECT_TRUE(top->verticalHeader()->isVisible()) << "its own row header over the main one";
    EXPECT_FALSE(top->horizontalHeader()->isVisible());
    EXPECT_TRUE(top->styleSheet().contains(QStringLiteral("border-bottom: 1px solid #646464;")));
    EXPECT_EQ(top->model(), v.model());
    EXPECT_EQ(top->selectionModel(), v.selectionModel()) << "one selection for all panes";
    // The item bar scrolls the rows below the band; the band moves only sideways.
    bar(Qt::Vertical).setValue(5);
    EXPECT_EQ(v.rowAt(v.totalRowHeight()), 7) << "the first row shown below the band";
    EXPECT_EQ(top->rowAt(0), 0);
    bar(Qt::Horizontal).setValue(3);
    EXPECT_EQ(top->horizontalHeader()->offset(), 3 * 72);
    EXPECT_EQ(top->columnAt(0), 3);
    // Frozen columns keep the item position and take their place in the corner and left band.
    v.setLockColumns(1);
    v.layoutViews();
    EXPECT_TRUE(v.pane(JEXSpreadView::CornerPane)->isVisible());
    EXPECT_EQ(v.pane(JEXSpreadView::LeftPane)->geometry(), QRect(rw + fw, fw, 72, ch + 300));
    EXPECT_EQ(bar(Qt::Horizontal).value(), 3);
    EXPECT_EQ(v.columnAt(72), 4);
}

TEST_F(SpreadViewTest, ASizeSetInOnePaneReachesEveryPaneAndIsAnnouncedPerHeader) {
    JEXSpreadView& v = show(10, 10, 400, 300);
    v.setLockRows(1);
    v.setLockColumns(1);
    v.layoutViews();
    QSignalSpy widths(&v, &JEXSpreadView::columnWidthChanged);
    v.applyColumnWidth(0, 40);
    v.eachView([](JEXSpreadViewBase* pane) { EXPECT_EQ(pane->columnWidth(0), 40); });
    ASSERT_GE(widths.count(), 1);
    EXPECT_EQ(widths.first(), (QList<QVariant>{0, 40}));
    // Headers laid out afresh keep the size; layout requests merge into one queued layout.
    v.pane(JEXSpreadView::TopPane)->setRowHeight(0, 60);
    v.eachView([](JEXSpreadViewBase* pane) { EXPECT_EQ(pane->rowHeight(0), 60); });
    QCoreApplication::processEvents();
    EXPECT_EQ(v.pane(JEXSpreadView::TopPane)->height(), 60) << "the band follows its rows at the next layout";
}

TEST_F(SpreadViewTest, CellsWaitForTheDelayedRedrawWhileTheItemBarIsDragged) {
    JEXSpreadView& v = show(100, 5, 300, 200);
    sheet.cell(20, 1)->setValue(Primitive::String(u"x"));
    v.deferRedrawOnScroll = true;
    QTest::mousePress(&bar(Qt::Vertical), Qt::LeftButton, {}, QPoint(5, 100));
    bar(Qt::Vertical).setValue(10);
    EXPECT_TRUE(v.verticalScrollPending);
    EXPECT_TRUE(v.isCellRedrawDeferred(model.index(20, 1)));
    EXPECT_FALSE(model.data(model.index(20, 1)).isValid()) << "the cell's text waits";
    QTest::mouseRelease(&bar(Qt::Vertical), Qt::LeftButton, {}, QPoint(5, 100));
    ASSERT_TRUE(QTest::qWaitFor([&v] { return !v.verticalScrollPending; }, 1000));
    EXPECT_EQ(model.data(model.index(20, 1)).toString(), QStringLiteral("x"));
    // Redrawing on scroll sets nothing pending.
    v.deferRedrawOnScroll = false;
    bar(Qt::Vertical).setValue(20);
    EXPECT_FALSE(v.verticalScrollPending);
}

// A drag selection from the scrolled cells into the frozen column finds the scrolled column
// hidden under it and scrolls it back into sight, one column per move, until the frozen column
// itself is under the pointer; one from the frozen column out to the scrolled cells first
// brings them back to their start, so that the cell selected is the cell shown there.
TEST_F(SpreadViewTest, ADragSelectionAcrossTheFrozenColumnSelectsWhatItShows) {
    JEXSpreadView& v = show(10, 20, 400, 200);
    v.setLockColumns(1);
    v.layoutViews();
    const auto moveHeld = [](JEXSpreadViewBase* pane, const QPoint& to) {
        QMouseEvent move(QEvent::MouseMove, to, pane->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(pane->viewport(), &move);
    };
    // The first and last selected column of row 2.
    const auto columns = [&v] {
        std::pair<int, int> span(-1, -1);
        for (const QModelIndex& index : v.selectionModel()->selectedIndexes())
            if (index.row() == 2)
                span = span.first < 0 ? std::pair(index.column(), index.column())
                                      : std::pair(std::min(span.first, index.column()), std::max(span.second, index.column()));
        return span;
    };
    const int y = v.visualRect(model.index(2, 0)).center().y();

    bar(Qt::Horizontal).setValue(3);
    ASSERT_EQ(v.columnAt(72 + 72 + 36), 5);
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(72 + 72 + 36, y));
    const struct {
        int left, itemPosition;
    } steps[] = {{3, 2}, {2, 1}, {1, 0}, {0, 0}, {0, 0}};
    for (const auto& step : steps) {
        moveHeld(&v, QPoint(30, y));
        EXPECT_EQ(columns(), std::pair(step.left, 5)) << step.left;
        EXPECT_EQ(bar(Qt::Horizontal).value(), step.itemPosition) << step.left;
        EXPECT_GE(v.columnViewportPosition(step.left), step.left < 1 ? 0 : v.totalColumnWidth())
            << "column " << step.left << " shows";
    }
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(30, y));

    bar(Qt::Horizontal).setValue(3);
    JEXSpreadViewBase* left = v.pane(JEXSpreadView::LeftPane);
    QTest::mousePress(left->viewport(), Qt::LeftButton, {}, QPoint(36, y));
    moveHeld(left, QPoint(72 + 72 + 36, y));
    EXPECT_EQ(bar(Qt::Horizontal).value(), 0) << "the scrolled cells are back at their start";
    EXPECT_EQ(columns(), std::pair(0, 2));
    EXPECT_EQ(v.columnAt(72 + 72 + 36), 2) << "the last selected column is the one under the pointer";
    moveHeld(left, QPoint(36, y));
    EXPECT_EQ(columns(), std::pair(0, 0));
    EXPECT_EQ(bar(Qt::Horizontal).value(), 0);
    QTest::mouseRelease(left->viewport(), Qt::LeftButton, {}, QPoint(36, y));
}

// The wheel: the main pane scrolls; the top band passes the sideways wheel on and the left band
// the vertical one, each holding the other still; the corner holds both; with the setting off
// and no vertical bar nothing scrolls. A wheel step that scrolls leaves the full redraw pending.
TEST_F(SpreadViewTest, TheWheelScrollsThroughThePaneItReaches) {
    JEXSpreadView& v = show(100, 40, 300, 200);
    v.setLockRows(1);
    v.setLockColumns(1);
    v.layoutViews();
    const struct {
        const char* name;
        JEXSpreadView::ViewPos pane;
        bool sideways;
        bool rows, columns;
    } cases[] = {
        {"main, down", JEXSpreadView::MainPane, false, true, false},
        {"main, sideways", JEXSpreadView::MainPane, true, false, true},
        {"top band, down", JEXSpreadView::TopPane, false, false, false},
        {"top band, sideways", JEXSpreadView::TopPane, true, false, true},
        {"left band, down", JEXSpreadView::LeftPane, false, true, false},
        {"left band, sideways", JEXSpreadView::LeftPane, true, false, false},
        {"corner", JEXSpreadView::CornerPane, false, false, false},
    };
    v.deferRedrawOnScroll = true;
    for (const auto& c : cases) {
        bar(Qt::Vertical).setValue(10);
        bar(Qt::Horizontal).setValue(10);
        v.verticalScrollPending = v.horizontalScrollPending = false;
        JEXSpreadViewBase* pane = v.pane(c.pane);
        const QPoint at = pane->viewport()->rect().center();
        QWheelEvent event(at, pane->viewport()->mapToGlobal(at), QPoint(),
                          c.sideways ? QPoint(-120, 0) : QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane->viewport(), &event);
        EXPECT_EQ(bar(Qt::Vertical).value() > 10, c.rows) << c.name;
        EXPECT_EQ(bar(Qt::Horizontal).value() > 10, c.columns) << c.name;
        EXPECT_EQ(v.verticalScrollPending, c.rows) << c.name;
        EXPECT_EQ(v.horizontalScrollPending, c.columns) << c.name;
    }
    v.wheelScrollWithNoScrollBar = false;
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar(Qt::Vertical).setValue(10);
    const QPoint at = v.viewport()->rect().center();
    QWheelEvent event(at, v.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(v.viewport(), &event);
    EXPECT_EQ(bar(Qt::Vertical).value(), 10) << "no wheel without the scroll bar";
}

TEST_F(SpreadViewTest, WhileScrollingThePanesShowWhiteCellsWithGridLinesOnly) {
    JEXSpreadView& v = show(100, 5, 300, 200);
    sheet.cell(3, 0)->setValue(Primitive::String(u"WWWWWW"));
    v.deferRedrawOnScroll = true;
    const auto darkIn = [&](const QImage& image, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                n += image.pixelColor(x, y).red() < 128;
        return n;
    };
    QTest::mousePress(&bar(Qt::Vertical), Qt::LeftButton, {}, QPoint(5, 100));
    bar(Qt::Vertical).setValue(2);
    const QRect a4(v.columnViewportPosition(0), v.rowViewportPosition(3), 72, 25);
    QImage image = v.viewport()->grab().toImage();
    EXPECT_EQ(darkIn(image, a4), 0) << "no text while the bar is held";
    EXPECT_EQ(image.pixelColor(a4.center().x(), a4.bottom()), QColor(212, 212, 212));
    EXPECT_EQ(image.pixelColor(a4.center()), QColor(255, 255, 255));
    QTest::mouseRelease(&bar(Qt::Vertical), Qt::LeftButton, {}, QPoint(5, 100));
    ASSERT_TRUE(QTest::qWaitFor([&v] { return !v.verticalScrollPending; }, 1000));
    image = v.viewport()->grab().toImage();
    EXPECT_GT(darkIn(image, a4), 10) << "the full redraw after the release";
}

TEST_F(SpreadViewTest, AReceiverThatMovesTheCurrentCellWhileItChangesHasTheLastWord) {
    JEXSpreadView& v = show(10, 5, 300, 200);
    std::vector<QModelIndex> changed;
    QObject::connect(&v, &JEXSpreadViewBase::activeCellChanged,
                     [&](const QModelIndex& current, const QModelIndex&) { changed.push_back(current); });
    QObject::connect(&v, &JEXSpreadViewBase::activeCellChanging, [&](const QModelIndex& current, const QModelIndex&) {
        if (current == model.index(2, 2))
            v.setCurrentIndex(model.index(4, 4));
    });
    v.setCurrentIndex(model.index(1, 1));
    v.setCurrentIndex(model.index(2, 2));
    EXPECT_EQ(v.currentIndex(), model.index(4, 4));
    EXPECT_EQ(changed, (std::vector<QModelIndex>{model.index(1, 1), model.index(4, 4)}))
        << "the change the receiver overrode is not announced";
}

TEST_F(SpreadViewTest, FilledNeighboursShowTheGridAsTheBackColourStyleSays) {
    JEXSpreadView& v = show(6, 4, 300, 200);
    for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 1}}) {
        sheet.cell(r, c)->setStyle(heldStyle(context(), [](SpreadStyle& s) {
            s.setPatternType(1);
            s.setPatternBgColor(SpreadThemeColor(QColor(0, 0, 255)));
        }));
        sheet.invalidateCellStyleCache(r, c);
    }
    const QRect b2(v.columnViewportPosition(1), v.rowViewportPosition(1), 72, 25);
    const struct { std::int64_t style; bool between, below; } cases[] = {
        {0, false, false}, {1, true, true}, {2, false, true}, {3, true, false}};
    for (const auto& c : cases) {
        sheet.setBackColorStyle(c.style);
        const QImage image = v.viewport()->grab().toImage();
        const QColor grid(212, 212, 212);
        EXPECT_EQ(image.pixelColor(b2.right(), b2.center().y()) == grid, c.between) << "B2|C2, style " << c.style;
        EXPECT_EQ(image.pixelColor(b2.center().x(), b2.bottom()) == grid, c.below) << "B2/B3, style " << c.style;
    }
}

// Counts the mouse releases an object receives.
class ReleaseCounter : public QObject {
public:
    int releases = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        releases += event->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

TEST_F(SpreadViewTest, LosingTheFocusReleasesAHeldItemBar) {
    JEXSpreadView& v = show(100, 5, 300, 200);
    ReleaseCounter counter;
    bar(Qt::Vertical).installEventFilter(&counter);
    QTest::mousePress(&bar(Qt::Vertical), Qt::LeftButton, {}, QPoint(5, 100));
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&v, &out);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.releases, 1) << "one release for the left button";
    QCoreApplication::sendEvent(&v, &out);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.releases, 1) << "nothing is held any more";
}

TEST_F(SpreadViewTest, TheCornerButtonReportsClicksDoubleClicksAndRightPresses) {
    JEXSpreadView& v = show(10, 5, 300, 200);
    auto* corner = v.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    QSignalSpy clicked(&v, &JEXSpreadView::jexCornerClicked), doubled(&v, &JEXSpreadView::jexCornerDoubleClicked);
    std::vector<std::tuple<string_t, jex::int_t, jex::int_t, jex::int_t>> mouse;
    QObject::connect(&v, &JEXSpreadViewBase::jexMouseEvent,
                     [&](symbol_t name, jex::int_t row, jex::int_t, jex::int_t x, jex::int_t y, bool, bool, bool) {
                         mouse.emplace_back(name.str(), row, x, y);
                     });
    // Three presses 10 ms apart by the events' own clock.
    for (ulong t : {10ul, 20ul, 30ul})
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPoint(2, 2), corner->mapToGlobal(QPoint(2, 2)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            e.setTimestamp(ulong(QTest::lastMouseTimestamp) + t);
            QCoreApplication::sendEvent(corner, &e);
        }
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_TRUE(v.selectionModel()->selection().isEmpty()) << "the corner selects nothing";
    mouse.clear();
    QTest::mousePress(corner, Qt::RightButton, {}, QPoint(2, 3));
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(mouse[0], std::make_tuple(string_t(u"RClicked"), jex::int_t(-1), jex::int_t(2 - corner->width()),
                                        jex::int_t(3 - corner->height())));
}

TEST_F(SpreadViewTest, FrozenPanesSelectAsTheOperationModeAllows) {
    JEXSpreadView& v = show(10, 5, 300, 200);
    const struct { std::int64_t mode; QAbstractItemView::SelectionMode selection; QAbstractItemView::SelectionBehavior behaviour; } cases[] = {
        {0, QAbstractItemView::ExtendedSelection, QAbstractItemView::SelectItems},
        {1, QAbstractItemView::NoSelection, QAbstractItemView::SelectItems},
        {2, QAbstractItemView::SingleSelection, QAbstractItemView::SelectRows},
        {5, QAbstractItemView::ExtendedSelection, QAbstractItemView::SelectRows},
        {7, QAbstractItemView::SingleSelection, QAbstractItemView::SelectColumns},
    };
    for (const auto& c : cases) {
        v.setOperationModeFlags(c.mode);
        v.applySelectionModes();
        v.eachSubView([&](JEXSpreadViewBase* pane) {
            EXPECT_EQ(pane->selectionMode(), c.selection) << "mode " << c.mode;
            EXPECT_EQ(pane->selectionBehavior(), c.behaviour) << "mode " << c.mode;
        });
    }
    EXPECT_FALSE(v.operationModeAllowEdit);
}

TEST_F(SpreadViewTest, ACellIsBroughtIntoViewByWholeLines) {
    JEXSpreadView& v = show(100, 40, 360, 250);
    v.setLockColumns(1);
    v.layoutViews();
    // Right of the shown part: its far edge comes to the end of the room beside the frozen one.
    v.scrollTo(model.index(0, 10));
    const int right = v.columnViewportPosition(10) + v.columnWidth(10);
    EXPECT_LE(right, 360);
    EXPECT_GT(right, 360 - 72);
    // Left of the shown part: it becomes the first scrolled column shown.
    v.scrollTo(model.index(0, 3));
    EXPECT_EQ(v.columnAt(v.totalColumnWidth()), 3);
    const int before = bar(Qt::Horizontal).value();
    v.scrollTo(model.index(0, 0));
    EXPECT_EQ(bar(Qt::Horizontal).value(), before) << "frozen columns never scroll";
    v.ensureVisible(50, 5, true, false, true, false);
    EXPECT_EQ(v.rowAt(0), 50);
    EXPECT_EQ(v.columnAt(v.totalColumnWidth()), 5);
    v.ensureVisible(0, 39, false, false, false, true);
    EXPECT_EQ(v.columnViewportPosition(39) + v.columnWidth(39), 360) << "the last column shows whole at the right edge";
}

} // namespace
} // namespace jex::test

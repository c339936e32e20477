// The sheet's row and column headers offscreen: presses reported for the script, whole lines
// selected as the operation mode allows, a resize announced once at its end, a moved line
// reported instead of reordered, and merged runs hovered as one section.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QSignalSpy>
#include <QMouseEvent>
#include <QTest>

#include <tuple>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadHeaderViewTest : public UiScript {
protected:
    SpreadHeaderViewTest() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(10);
        sheet.setMaxColumns(6);
        view = std::make_unique<JEXSpreadView>(model);
        view->resize(600, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
        QObject::connect(view.get(), &JEXSpreadViewBase::jexMouseEvent,
                         [this](symbol_t name, jex::int_t row, jex::int_t column, jex::int_t x, jex::int_t y, bool,
                                bool, bool) { reports.emplace_back(name.str(), row, column, x, y); });
    }
    JEXSpreadHeaderView& columns() { return *view->columnHeader(); }
    JEXSpreadHeaderView& rows() { return *view->rowHeader(); }
    // The middle of a section along its header.
    QPoint inside(const QHeaderView& header, int section) const {
        const int mid = header.sectionViewportPosition(section) + header.sectionSize(section) / 2;
        return header.orientation() == Qt::Horizontal ? QPoint(mid, header.height() / 2) : QPoint(header.width() / 2, mid);
    }
    QPoint edge(const QHeaderView& header, int section) const {
        const int end = header.sectionViewportPosition(section) + header.sectionSize(section) - 1;
        return header.orientation() == Qt::Horizontal ? QPoint(end, header.height() / 2) : QPoint(header.width() / 2, end);
    }
    void press(QHeaderView& header, int section, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(header.viewport(), button, {}, inside(header, section));
        QTest::mouseRelease(header.viewport(), button, {}, inside(header, section));
    }
    // A move with the left button held.
    static void drag(QHeaderView& header, const QPoint& to) {
        QMouseEvent move(QEvent::MouseMove, to, header.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(header.viewport(), &move);
    }
    QItemSelection selection() const { return view->selectionModel()->selection(); }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    std::unique_ptr<JEXSpreadView> view;
    std::vector<std::tuple<string_t, jex::int_t, jex::int_t, jex::int_t, jex::int_t>> reports;
};

TEST_F(SpreadHeaderViewTest, ARightPressIsReportedAndSelectsNothing) {
    const QPoint at = inside(columns(), 2);
    QTest::mousePress(columns().viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(columns().viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], std::make_tuple(string_t(u"RClicked"), jex::int_t(-1), jex::int_t(2), jex::int_t(at.x()),
                                          jex::int_t(at.y() - columns().height())));
    EXPECT_EQ(std::get<0>(reports[1]), string_t(u"RButtonUp"));
    EXPECT_TRUE(selection().isEmpty());
    reports.clear();
    QTest::mouseDClick(rows().viewport(), Qt::LeftButton, {}, inside(rows(), 4));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_tuple(string_t(u"DoubleClicked"), jex::int_t(4), jex::int_t(-1),
                                              jex::int_t(inside(rows(), 4).x() - rows().width()),
                                              jex::int_t(inside(rows(), 4).y())));
}

TEST_F(SpreadHeaderViewTest, APressSelectsWholeLinesAsTheOperationModeAllows) {
    const auto rowRange = [this](int r) { return QItemSelectionRange(model.index(r, 0), model.index(r, 5)); };
    // Normal mode: the table view selects the pressed column.
    press(columns(), 3);
    ASSERT_EQ(selection().size(), 1);
    EXPECT_EQ(selection().first(), QItemSelectionRange(model.index(0, 3), model.index(9, 3)));
    // Row mode: a row press selects that row and makes its first cell current; a column press nothing.
    view->selectionModel()->clear();
    view->setOperationModeFlags(2);
    press(rows(), 4);
    ASSERT_EQ(selection().size(), 1);
    EXPECT_EQ(selection().first(), rowRange(4));
    EXPECT_EQ(view->currentIndex(), model.index(4, 0));
    press(columns(), 1);
    EXPECT_EQ(selection().first(), rowRange(4));
    // Multiple rows: a second press on a selected row unselects it.
    view->setOperationModeFlags(4);
    press(rows(), 6);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(6, QModelIndex()));
    EXPECT_TRUE(view->selectionModel()->isRowSelected(4, QModelIndex()));
    press(rows(), 6);
    EXPECT_FALSE(view->selectionModel()->isRowSelected(6, QModelIndex()));
    // Single cells, a read-only sheet and a switched-off click action select no lines.
    for (std::int64_t mode : {6, 1}) {
        view->selectionModel()->clear();
        view->setOperationModeFlags(mode);
        press(rows(), 2);
        press(columns(), 2);
        EXPECT_TRUE(selection().isEmpty()) << "mode " << mode;
    }
    view->setOperationModeFlags(0);
    view->columnHeaderClickAction = false;
    press(columns(), 2);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(reports.size(), 2u * 10) << "every press and release is reported";
}

TEST_F(SpreadHeaderViewTest, DraggingAnEdgeResizesInEveryPaneAndAnnouncesTheEndOnce) {
    view->setLockRows(1);
    view->layoutViews();
    QSignalSpy completed(&columns(), &JEXSpreadHeaderView::sectionResizeCompleted);
    QSignalSpy widths(view.get(), &JEXSpreadView::columnWidthChanged);
    const QPoint from = edge(columns(), 1);
    QTest::mousePress(columns().viewport(), Qt::LeftButton, {}, from);
    EXPECT_TRUE(columns().isSectionResizing());
    drag(columns(), from + QPoint(15, 0));
    drag(columns(), from + QPoint(30, 0));
    EXPECT_EQ(view->pane(JEXSpreadView::TopPane)->columnWidth(1), 72 + 30) << "the band follows the drag";
    EXPECT_EQ(completed.count(), 0);
    QTest::mouseRelease(columns().viewport(), Qt::LeftButton, {}, from + QPoint(30, 0));
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.first(), (QList<QVariant>{1, 102}));
    EXPECT_EQ(widths.count(), 0) << "a mouse resize is announced by its end only";
    EXPECT_FALSE(columns().isSectionResizing());
    EXPECT_TRUE(selection().isEmpty()) << "a press on an edge selects nothing";
    // The grip just after the last section resizes the last one.
    const int last = columns().sectionViewportPosition(5) + columns().sectionSize(5);
    EXPECT_EQ(columns().sectionHandleAt(last + 1), 5);
    EXPECT_EQ(columns().sectionHandleAt(inside(columns(), 3).x()), -1);
}

TEST_F(SpreadHeaderViewTest, AMovedRowIsReportedAndTheSectionsKeepTheirOrder) {
    view->setAllowRowMove(true);
    QSignalSpy moved(&rows(), &JEXSpreadHeaderView::sectionMoveOperation);
    QSignalSpy clicked(&rows(), &QHeaderView::sectionClicked);
    QTest::mousePress(rows().viewport(), Qt::LeftButton, {}, inside(rows(), 1));
    drag(rows(), inside(rows(), 3));
    drag(rows(), inside(rows(), 4));
    QTest::mouseRelease(rows().viewport(), Qt::LeftButton, {}, inside(rows(), 4));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first(), (QList<QVariant>{1, 1, 4}));
    for (int i = 0; i < rows().count(); ++i)
        EXPECT_EQ(rows().logicalIndex(i), i);
    // Dropped back on itself it is a click.
    QTest::mousePress(rows().viewport(), Qt::LeftButton, {}, inside(rows(), 2));
    drag(rows(), inside(rows(), 4));
    drag(rows(), inside(rows(), 2));
    QTest::mouseRelease(rows().viewport(), Qt::LeftButton, {}, inside(rows(), 2));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SpreadHeaderViewTest, AMergedRunIsPaintedAndHoveredAsOneSection) {
    ASSERT_TRUE(sheet.columnHeader().merges().insert(1, 3));
    EXPECT_EQ(columns().headerMerge().getMergeIndex(2), 1);
    EXPECT_EQ(columns().headerMerge().getMergeCount(3), 3);
    columns().setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #e6e6e6; border: none; "
                                           "border-right: 1px solid #B7B7B7; } "
                                           "QHeaderView::section:hover { background-color: #9FD5B7; }"));
    const auto shot = [this] {
        QImage image(columns().size(), QImage::Format_RGB32);
        columns().render(&image);
        return image;
    };
    const int y = columns().height() / 2;
    const auto at = [&](const QImage& image, int section, int dx) {
        return image.pixelColor(columns().sectionViewportPosition(section) + dx, y);
    };
    QImage image = shot();
    EXPECT_EQ(at(image, 0, 10), QColor(0xe6, 0xe6, 0xe6));
    EXPECT_EQ(at(image, 1, -1), QColor(0xb7, 0xb7, 0xb7)) << "a single section ends with its line";
    for (int section : {2, 3})
        EXPECT_EQ(at(image, section, -1), QColor(0xe6, 0xe6, 0xe6)) << "no section line inside the run";
    EXPECT_EQ(at(image, 4, -1), QColor(0xb7, 0xb7, 0xb7)) << "the run ends with one line";
    // Hovering its last member lights the whole run, and nothing else.
    QHoverEvent enter(QEvent::HoverEnter, inside(columns(), 3), QPoint(-1, -1));
    QCoreApplication::sendEvent(&columns(), &enter);
    image = shot();
    for (int section : {1, 2, 3})
        EXPECT_EQ(at(image, section, 5), QColor(0x9f, 0xd5, 0xb7)) << "section " << section;
    EXPECT_EQ(at(image, 4, 5), QColor(0xe6, 0xe6, 0xe6));
    EXPECT_EQ(at(image, 0, 5), QColor(0xe6, 0xe6, 0xe6));
}

} // namespace
} // namespace jex::test

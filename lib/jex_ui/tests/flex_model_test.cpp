// The flexible grid's model without a widget: the record template's layout and the rules for
// linking items, the row list in both index spaces, row heights with folded groups, and the hit
// tests from a point or a cursor position to a cell.

#include <jex_ui/objects/flex_grid.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace jex::objects::ui;

namespace {

struct Template {
    std::vector<std::unique_ptr<FlexTemplateItem>> items;
    FlexTemplateItem* record = add(FlexItemKind::Record, nullptr, "rec");

    FlexTemplateItem* add(FlexItemKind kind, FlexTemplateItem* parent, const char* name, int width = 100) {
        items.push_back(std::make_unique<FlexTemplateItem>(kind, QString::fromLatin1(name)));
        FlexTemplateItem* item = items.back().get();
        item->itemId = jex::Handle::Id(items.size(), {});
        item->width = width;
        if (parent)
            parent->append(item);
        return item;
    }
};

// Stands in for relayout: places every live row.
void mapRows(FlexGrid& g) {
    for (FlexRow* r = g.rowTop; r; r = r->next) {
        r->set(RowNew, false);
        r->set(RowMapped, !r->has(RowRemoved));
    }
    g.calcTotalHeight();
}

void sync(FlexGrid& g, Template& t) {
    g.setRecord(t.record);
    g.collectColumns();
    g.layoutItems();
}

QRect lr(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

} // namespace

TEST(FlexModel, KeyHashSumsTheFirst32CodeUnits) {
    EXPECT_EQ(flexKeyHash("ab"), 195);
    EXPECT_EQ(flexKeyHash("ab"), flexKeyHash("ba"));
    EXPECT_EQ(flexKeyHash(""), 0);
    const QString longKey = QString(32, 'x') + "tail";
    EXPECT_EQ(flexKeyHash(longKey), flexKeyHash(QString(32, 'x')));
    FlexILabelCell cell;
    cell.setParentKey("ab");
    EXPECT_EQ(cell.parentKeyHash, 195);
}

TEST(FlexModel, MagicWrapsToZero) {
    FlexGrid g;
    g.magic = INT32_MAX;
    g.updateMagic();
    EXPECT_EQ(g.getMagic(), 0);
}

TEST(FlexModel, ScaleRectShrinksBelowOneALittleMore) {
    FlexScaler s;
    s.x = 0.8;
    QRect r = lr(0, 0, 100, 20);
    scaleRect(s, r);
    EXPECT_EQ(r, lr(0, 0, 79, 20));
    s.y = 2.0;
    r = lr(10, 10, 20, 20);
    scaleRect(s, r);
    EXPECT_EQ(r, lr(7, 20, 15, 40));
}

TEST(FlexModel, HeadersStandLeftmostWhereverDeclared) {
    Template t;
    auto* a = t.add(FlexItemKind::Label, t.record, "A", 80);
    auto* h = t.add(FlexItemKind::Header, t.record, "H", 40);
    auto* b = t.add(FlexItemKind::TextBox, t.record, "B", 60);
    FlexGrid g;
    sync(g, t);
    EXPECT_EQ(h->titleRect, lr(0, 0, 40, 20));
    EXPECT_EQ(a->titleRect, lr(40, 0, 120, 20));
    EXPECT_EQ(b->titleRect, lr(120, 0, 180, 20));
    EXPECT_EQ(b->cellRect, lr(120, 0, 180, 20));
    EXPECT_EQ(g.lockedWidth, 40);
    EXPECT_EQ(g.slideWidth, 140);
    EXPECT_EQ(g.getColCount(), 2);
    ASSERT_EQ(g.dataColumns.size(), 2u);
    EXPECT_EQ(g.dataColumns[0], a);
    EXPECT_EQ(g.headerItems.size(), 1u);
}

TEST(FlexModel, LockedAndSlidingWidthsAlone) {
    Template onlyHeaders;
    onlyHeaders.add(FlexItemKind::Header, onlyHeaders.record, "H1", 30);
    onlyHeaders.add(FlexItemKind::Header, onlyHeaders.record, "H2", 20);
    FlexGrid g1;
    sync(g1, onlyHeaders);
    EXPECT_EQ(g1.lockedWidth, 50);
    EXPECT_EQ(g1.slideWidth, 0);

    Template noHeaders;
    noHeaders.add(FlexItemKind::Label, noHeaders.record, "A", 30);
    noHeaders.add(FlexItemKind::Label, noHeaders.record, "B", 20);
    FlexGrid g2;
    sync(g2, noHeaders);
    EXPECT_EQ(g2.lockedWidth, 0);
    EXPECT_EQ(g2.slideWidth, 50);
}

TEST(FlexModel, RowSetSharesTitleRowsAndSubLines) {
    for (bool ownTitle : {false, true}) {
        Template t;
        auto* set = t.add(FlexItemKind::RowSet, t.record, "S");
        set->titleVisible = ownTitle;
        set->titleRows = 0; // counts as one row
        FlexTemplateItem* kids[3];
        for (int i = 0; i < 3; ++i)
            kids[i] = t.add(FlexItemKind::Label, set, "k");
        FlexGrid g;
        sync(g, t);
        SCOPED_TRACE(ownTitle);
        const int titles[2][4] = {{0, 6, 12, 20}, {5, 10, 15, 20}};
        const int* e = titles[ownTitle];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(kids[i]->titleRect.top(), e[i]);
            EXPECT_EQ(kids[i]->titleRect.bottom(), e[i + 1]);
        }
        EXPECT_EQ(set->titleRect.bottom(), ownTitle ? 5 : 20);
        EXPECT_EQ(kids[0]->cellRect, lr(0, 0, 100, 7));
        EXPECT_EQ(kids[1]->cellRect, lr(0, 7, 100, 14));
        EXPECT_EQ(kids[2]->cellRect, lr(0, 14, 100, 20));
    }
}

TEST(FlexModel, ColumnSetCutsChildrenAtItsRightEdge) {
    Template t;
    auto* set = t.add(FlexItemKind::ColumnSet, t.record, "C", 100);
    set->titleVisible = false;
    auto* a = t.add(FlexItemKind::Label, set, "a", 60);
    auto* b = t.add(FlexItemKind::Label, set, "b", 60);
    auto* c = t.add(FlexItemKind::Label, set, "c", 60);
    FlexGrid g;
    sync(g, t);
    EXPECT_EQ(a->cellRect, lr(0, 0, 60, 20));
    EXPECT_EQ(b->cellRect, lr(60, 0, 100, 20));
    EXPECT_EQ(c->cellRect, lr(100, 0, 100, 20));
    EXPECT_EQ(b->titleRect, lr(60, 0, 100, 20));
    EXPECT_EQ(set->cellRect, lr(0, 0, 100, 20));
    EXPECT_EQ(g.getColCount(), 3);
}

TEST(FlexModel, DeletedItemsAreNotCountedNorLaidOut) {
    Template t;
    auto* set = t.add(FlexItemKind::RowSet, t.record, "S");
    set->titleVisible = false;
    auto* a = t.add(FlexItemKind::Label, set, "a");
    auto* b = t.add(FlexItemKind::Label, set, "b");
    b->deleted = true;
    FlexGrid g;
    sync(g, t);
    EXPECT_EQ(set->getCellRows(), 1);
    EXPECT_EQ(set->getChildColCount(), 1);
    EXPECT_EQ(a->cellRect, lr(0, 0, 100, 20));
    EXPECT_TRUE(b->cellRect.isNull());
}

TEST(FlexModel, LinkingRules) {
    struct Case {
        const char* what;
        FlexItemKind containerKind; // Record, or a set directly under the record
        FlexItemKind existing;      // already in the container; Record for nothing
        bool existingInRecord;      // the existing item stands directly under the record
        bool setInRowSet;           // the container set is inside a row set
        FlexItemKind child;
        FlexLinkRefusal expected;
    };
    const Case cases[] = {
        {"header after a label", FlexItemKind::Record, FlexItemKind::Label, true, false, FlexItemKind::Header, FlexLinkRefusal::InvalidLayout},
        {"header first", FlexItemKind::Record, FlexItemKind::Record, true, false, FlexItemKind::Header, FlexLinkRefusal::None},
        {"label after a header", FlexItemKind::Record, FlexItemKind::Header, true, false, FlexItemKind::Label, FlexLinkRefusal::None},
        {"second indent label", FlexItemKind::Record, FlexItemKind::IndentLabel, true, false, FlexItemKind::IndentLabel, FlexLinkRefusal::MultipleIndentLabel},
        {"group header in a row set", FlexItemKind::RowSet, FlexItemKind::Record, true, false, FlexItemKind::GroupHeader, FlexLinkRefusal::InvalidLayout},
        {"header in a row set after data", FlexItemKind::RowSet, FlexItemKind::Label, true, false, FlexItemKind::Header, FlexLinkRefusal::InvalidLayout},
        {"header in a row set", FlexItemKind::RowSet, FlexItemKind::Record, true, false, FlexItemKind::Header, FlexLinkRefusal::None},
        {"group header in a column set in a row set", FlexItemKind::ColumnSet, FlexItemKind::Record, true, true, FlexItemKind::TreeHeader, FlexLinkRefusal::InvalidLayout},
        {"group header in a column set", FlexItemKind::ColumnSet, FlexItemKind::Record, true, false, FlexItemKind::GroupHeader, FlexLinkRefusal::None},
        {"data in a column set holding a header", FlexItemKind::ColumnSet, FlexItemKind::Header, false, false, FlexItemKind::Label, FlexLinkRefusal::InvalidLayout},
        {"data in a column set", FlexItemKind::ColumnSet, FlexItemKind::Label, false, false, FlexItemKind::Label, FlexLinkRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Template t;
        FlexTemplateItem* container = t.record;
        if (c.containerKind != FlexItemKind::Record) {
            FlexTemplateItem* holder = c.setInRowSet ? t.add(FlexItemKind::RowSet, t.record, "outer") : t.record;
            container = t.add(c.containerKind, holder, "set");
        }
        if (c.existing != FlexItemKind::Record)
            t.add(c.existing, c.existingInRecord ? t.record : container, "old");
        FlexTemplateItem child(c.child, "new");
        EXPECT_EQ(container->validateLinkeableChild(child), c.expected);
    }
    EXPECT_STREQ(FlexTemplateItem(FlexItemKind::GroupHeader).className(), "FlexGroupHeader");
}

TEST(FlexModel, RowsInBothIndexSpaces) {
    Template t;
    t.add(FlexItemKind::Header, t.record, "H", 40);
    auto* a = t.add(FlexItemKind::Label, t.record, "A", 80);
    FlexGrid g;
    sync(g, t);
    FlexRow* r0 = g.newRow(nullptr);
    FlexRow* r1 = g.newRow(nullptr);
    mapRows(g);
    FlexRow* r2 = g.newRow(nullptr);
    EXPECT_EQ(g.rowCount, 3);
    EXPECT_EQ(g.findActiveRow(-1), nullptr);
    EXPECT_EQ(g.findActiveRow(2), r2);
    EXPECT_EQ(g.findMappedRow(2), nullptr);
    EXPECT_EQ(g.findMappedRow(1), r1);
    ASSERT_EQ(r0->cells.size(), 2u);
    EXPECT_EQ(r0->cells[0]->kind(), FlexItemKind::Header);
    EXPECT_EQ(r0->cellOf(*a), r0->cells[1].get());
    FlexRow* first = g.newRow(r0);
    EXPECT_EQ(g.rowTop, first);
    EXPECT_EQ(g.findActiveRow(1), r0);
    EXPECT_EQ(r1->top, 20);
    EXPECT_EQ(g.totalHeight, 40);
}

TEST(FlexModel, InsertedRowsKeepTheirOrderBeforeThePosition) {
    FlexGrid g;
    FlexRow* a = g.insertRows(-1, 2);
    FlexRow* b = a->next;
    FlexRow* end = g.insertRows(9, 1); // past the rows: at the end
    FlexRow* mid = g.insertRows(1, 2);
    EXPECT_EQ(g.insertRows(0, 0), nullptr);
    EXPECT_EQ(g.rowCount, 5);
    const FlexRow* expected[] = {a, mid, mid->next, b, end};
    const FlexRow* r = g.rowTop;
    for (const FlexRow* e : expected) {
        ASSERT_EQ(r, e);
        EXPECT_EQ(r->flags, RowNew);
        r = r->next;
    }
    EXPECT_EQ(g.rowBottom, end);
}

TEST(FlexModel, RowKeptByAnObjectOutlivesItsUnlinking) {
    FlexGrid g;
    FlexRow* r = g.newRow(nullptr);
    ++r->refCount; // a script row object
    g.unlinkRow(r);
    EXPECT_EQ(g.rowTop, nullptr);
    EXPECT_EQ(r->refCount, 1);
    r->release();
}

namespace {
// A grid with one tree header (one slide level) and a label, and `n` mapped rows.
struct GroupedGrid {
    Template t;
    FlexTemplateItem* header = t.add(FlexItemKind::TreeHeader, t.record, "T", 30);
    FlexTemplateItem* label = t.add(FlexItemKind::Label, t.record, "L", 100);
    FlexGrid g;
    std::vector<FlexRow*> rows;

    explicit GroupedGrid(int n) {
        sync(g, t);
        for (int i = 0; i < n; ++i)
            rows.push_back(g.newRow(nullptr));
        mapRows(g);
    }
};
} // namespace

TEST(FlexModel, FoldedGroupTakesOneTitleLine) {
    GroupedGrid gg(5);
    auto& rows = gg.rows;
    rows[1]->groupState[0] = GroupStart;
    rows[1]->groupState[1] = 1; // folded
    rows[3]->groupState[0] = GroupEnd;
    rows[4]->groupState[0] = GroupStart;
    gg.g.calcTotalHeight();
    const int tops[] = {0, 20, 20, 20, 38};
    const int heights[] = {20, 18, 20, 20, 38};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i]->top, tops[i]) << i;
        EXPECT_EQ(rows[i]->height, heights[i]) << i;
    }
    EXPECT_EQ(gg.g.totalHeight, 76);
    EXPECT_EQ(gg.g.calcRowOffset(rows[4], 1), 38 + 18);

    gg.g.hideRows(rows[0], rows[1], true);
    EXPECT_EQ(rows[0]->height, 0);
    EXPECT_EQ(rows[0]->top, 0);
    EXPECT_EQ(rows[1]->top, 0);
}

TEST(FlexModel, RowAccessorRemovesAndMovesOn) {
    {
        FlexGrid g;
        g.newRow(nullptr);
        mapRows(g);
        FlexRowAc ac(g);
        ASSERT_TRUE(ac.seekActive(0));
        EXPECT_TRUE(ac.removeCurrent());
        EXPECT_EQ(ac.current, nullptr);
        EXPECT_TRUE(g.rowTop->has(RowRemoved));
        EXPECT_FALSE(ac.removeCurrent());
    }
    {
        FlexGrid g;
        for (int i = 0; i < 3; ++i)
            g.newRow(nullptr);
        mapRows(g);
        FlexRowAc ac(g);
        ASSERT_TRUE(ac.seekActive(2));
        EXPECT_EQ(ac.mappedIndex, 2);
        EXPECT_TRUE(ac.removeCurrent());
        EXPECT_EQ(ac.current, g.rowTop->next);
        EXPECT_EQ(ac.activeIndex, 1);
        EXPECT_LT(ac.mappedIndex, 2); // moving back never counts as passing a laid-out row
    }
}

TEST(FlexModel, PointHitsTitlesRowsAndCells) {
    Template t;
    auto* h = t.add(FlexItemKind::Header, t.record, "H", 40);
    auto* a = t.add(FlexItemKind::Label, t.record, "A", 60);
    auto* b = t.add(FlexItemKind::Label, t.record, "B", 80);
    FlexGrid g;
    sync(g, t);
    for (int i = 0; i < 3; ++i)
        g.newRow(nullptr);
    mapRows(g);
    const QRect client(0, 0, 400, 300);

    FlexCellPtr title = g.findPointCell({50, 5}, client);
    EXPECT_EQ(title.kind, 3u);
    EXPECT_EQ(title.item, a);

    FlexCellPtr cell = g.findPointCell({50, 45}, client); // second row
    EXPECT_EQ(cell.kind, 1u);
    EXPECT_EQ(cell.item, a);
    EXPECT_EQ(cell.column, 0);
    EXPECT_EQ(cell.mappedRow, 1);
    EXPECT_EQ(cell.row, g.findMappedRow(1));
    EXPECT_EQ(cell.cell, cell.row->cellOf(*a));

    // The shared border belongs to the earlier item; lockedWidth itself is in the data columns.
    EXPECT_EQ(g.findPointCell({100, 45}, client).item, a);
    EXPECT_EQ(g.findPointCell({40, 45}, client).item, a);
    FlexCellPtr header = g.findPointCell({10, 25}, client);
    EXPECT_EQ(header.kind, 2u);
    EXPECT_EQ(header.item, h);
    EXPECT_EQ(g.findPointCell({50, 85}, client).kind, 0u); // below the last row

    g.showTitle = false;
    FlexCellPtr noTitle = g.findPointCell({50, 5}, client);
    EXPECT_EQ(noTitle.kind, 1u);
    EXPECT_EQ(noTitle.mappedRow, 0);
    g.showTitle = true;

    g.scrollX = 50;
    EXPECT_EQ(g.findPointCell({130, 25}, client).item, b); // b runs 100..180, shown 50..130
    EXPECT_EQ(g.findPointCell({131, 25}, client).kind, 0u);
    EXPECT_EQ(g.findPointCell({50, 25}, client).item, a);
    EXPECT_EQ(g.findPointCell({10, 25}, client).item, h); // header never moves
    EXPECT_EQ(g.findPointTitle({40, 5}), h);              // locked zone includes the edge
    EXPECT_EQ(g.findPointTitle({60, 5}), b);
}

TEST(FlexModel, HitTestStopsAtTheClientBottom) {
    FlexGrid g;
    Template t;
    t.add(FlexItemKind::Label, t.record, "A", 60);
    sync(g, t);
    for (int i = 0; i < 10; ++i)
        g.newRow(nullptr);
    mapRows(g);
    EXPECT_EQ(g.findPointCell({10, 65}, QRect(0, 0, 100, 300)).mappedRow, 2);
    // The client area ends inside the second row: rows past it are never hit.
    EXPECT_EQ(g.findPointCell({10, 65}, QRect(0, 0, 100, 50)).kind, 0u);
}

TEST(FlexModel, GroupTitleLinesAndFolding) {
    GroupedGrid gg(3);
    auto& rows = gg.rows;
    rows[0]->groupState[0] = GroupStart;
    rows[1]->groupState[0] = GroupStart;
    rows[1]->groupState[1] = 1;
    rows[2]->groupState[0] = GroupEnd;
    gg.g.calcTotalHeight();
    const QRect client(0, 0, 400, 300);
    FlexGrid& g = gg.g;

    FlexCellPtr line = g.findPointCell({50, 25}, client);
    EXPECT_EQ(line.kind, 2u);
    EXPECT_EQ(line.item, gg.header);
    EXPECT_EQ(line.column, 0);
    EXPECT_EQ(g.findPointCell({50, 45}, client).item, gg.label);  // row 0's data band 38..58
    EXPECT_EQ(g.findPointCell({50, 60}, client).kind, 2u);        // row 1's folded title line
    EXPECT_EQ(g.findPointCell({50, 80}, client).kind, 0u);        // nothing below the fold

    // With the top row's first group line scrolled out, the band below the title is its data.
    g.topRowLine = 1;
    EXPECT_EQ(g.findPointCell({50, 21}, client).kind, 1u);
    QRect r;
    FlexCellPtr at;
    at.item = gg.label;
    at.mappedRow = 0;
    ASSERT_TRUE(g.calcCellRect(at, r));
    EXPECT_EQ(r, lr(30, 20, 130, 40));
    EXPECT_EQ(at.row, rows[0]);
}

TEST(FlexModel, DragTitleOnlyOnResizableTopLevelBorders) {
    Template t;
    auto* a = t.add(FlexItemKind::Label, t.record, "A", 60);
    auto* set = t.add(FlexItemKind::ColumnSet, t.record, "C", 100);
    auto* inner = t.add(FlexItemKind::Label, set, "i", 50);
    FlexGrid g;
    sync(g, t);
    EXPECT_EQ(g.findDragTitle({59, 5}), nullptr); // titleResize false
    a->lockFlags &= ~LockWidth;
    inner->lockFlags &= ~LockWidth;
    set->lockFlags &= ~LockWidth;
    EXPECT_EQ(g.findDragTitle({58, 5}), a);
    EXPECT_EQ(g.findDragTitle({61, 5}), a);
    EXPECT_EQ(g.findDragTitle({62, 5}), nullptr);
    EXPECT_EQ(g.findDragTitle({60, 20}), nullptr); // the bottom edge line
    EXPECT_EQ(g.findDragTitle({110, 15}), nullptr); // inside a set
    EXPECT_EQ(g.findDragTitle({160, 5}), nullptr);  // the set itself
}

TEST(FlexModel, CursorCellNeedsACursor) {
    GroupedGrid gg(2);
    FlexGrid& g = gg.g;
    EXPECT_EQ(g.findCell(0, 0, 0).kind, 0u);
    g.focusRow = 1;
    FlexCellPtr c = g.findCell(1, 0, 0);
    EXPECT_EQ(c.kind, 1u);
    EXPECT_EQ(c.item, gg.label);
    EXPECT_EQ(c.cell, gg.rows[1]->cellOf(*gg.label));
    FlexCellPtr line = g.findCell(1, 0, 1);
    EXPECT_EQ(line.kind, 2u);
    EXPECT_EQ(line.column, 0);
    EXPECT_EQ(line.cell, nullptr);
    EXPECT_EQ(g.findCell(1, 5, 0).kind, 0u);
    EXPECT_EQ(g.findCell(7, 0, 0).kind, 0u);
    EXPECT_EQ(g.findColumn(gg.rows[0]->cells[1].get()).item, gg.label);
}

TEST(FlexModel, CellColoursFallBackToTheItems) {
    const QColor base(10, 20, 30, 100);
    FlexLabelCell cell;
    EXPECT_EQ(flexCellBgColor(base, &cell), QColor(10, 20, 30));
    EXPECT_EQ(flexCellFgColor(base, &cell), base); // an unset colour never reaches the painter
    EXPECT_EQ(flexCellFgColor(base, nullptr), base);
    cell.bgColor = QColor(0, 0, 0, 0);
    cell.fgColor = QColor(0, 0, 0, 0);
    EXPECT_EQ(flexCellBgColor(base, &cell), QColor(10, 20, 30));
    EXPECT_EQ(flexCellFgColor(base, &cell), base);
    cell.bgColor = QColor(255, 0, 0, 128);
    cell.fgColor = QColor(0, 255, 0, 128);
    EXPECT_EQ(flexCellBgColor(base, &cell), QColor(255, 0, 0));
    EXPECT_EQ(flexCellFgColor(base, &cell), QColor(0, 255, 0, 128));
}

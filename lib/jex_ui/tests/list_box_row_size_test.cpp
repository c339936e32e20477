// The rows of a list box sized without laying out their text: exactly as tall as Qt measures
// them and never narrower, so that the list lays out as a plain Qt list does, also when its
// view narrows below a row's estimated width or a row is wider than the view.

#include "widgets_app_support.h"

namespace jex::test {
inline const auto* const kWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
} // namespace jex::test

#include <jex_ui/widgets/list_box_row_delegate.h>
#include <jex_ui/widgets/qlist_box_widget.h>

#include <QCoreApplication>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::ui::ListBoxRowDelegate;
using objects::ui::QListBoxWidget;

class OpenListBox : public QListBoxWidget {
public:
    using QListBoxWidget::QListBoxWidget;
    using QListBoxWidget::executeDelayedItemsLayout;
    using QListBoxWidget::viewOptions;
    ListBoxRowDelegate& rowDelegate() { return *dynamic_cast<ListBoxRowDelegate*>(itemDelegate()); }
};

class OpenList : public QListWidget {
public:
    using QListWidget::QListWidget;
    using QListWidget::executeDelayedItemsLayout;
};

// Each row alone: its size from the list box's delegate against Qt's own, and whether it was
// estimated (as every row of plain Latin text should be within a wide limit).
struct RowCase {
    QString text;
    bool estimated;
};

std::vector<RowCase> rowCases() {
    std::vector<RowCase> cases;
    for (char16_t c = 0x20; c < 0x250; ++c) {
        const QChar ch(c);
        if (c < 0x7F || (c >= 0xA0 && c != 0xAD && ch.category() != QChar::Other_NotAssigned))
            cases.push_back({QString(ch) + QString(ch) + QStringLiteral("Wo"), QFontMetricsF(QFont()).inFont(ch)});
    }
    for (const char* text : {"AVATAR", "To Ty Yo Wa", "ffi fl", "  leading spaces", "trailing spaces   ",
                             "LT-AV-Tj-P., \"quoted\" 'pairs'", "9999", "1234567890"})
        cases.push_back({QString::fromUtf8(text), true});
    // Other scripts, line breaks and controls are measured.
    for (const char* text : {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "two\nlines", "tab\there", "a\xCC\x81",
                             "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", "zero\xE2\x80\x8Bwidth"})
        cases.push_back({QString::fromUtf8(text), false});
    return cases;
}

TEST(ListBoxRowSize, PlainRowsAreAsTallAsQtMeasuresAndNeverNarrower) {
    QWidget parent;
    OpenListBox list(&parent);
    QStyledItemDelegate qt;
    int estimated = 0;
    for (const RowCase& row : rowCases()) {
        list.clear();
        list.addItem(row.text);
        const QModelIndex index = list.model()->index(0, 0);
        const QStyleOptionViewItem option = list.viewOptions();
        ListBoxRowDelegate& delegate = list.rowDelegate();
        delegate.beginLayout(1 << 20);
        const QSize size = delegate.sizeHint(option, index);
        const QSize exact = qt.sizeHint(option, index);
        const bool wasEstimated = delegate.widestEstimate() > 0;
        EXPECT_EQ(wasEstimated, row.estimated) << row.text.toStdString();
        estimated += wasEstimated ? 1 : 0;
        EXPECT_EQ(size.height(), exact.height()) << row.text.toStdString();
        if (wasEstimated)
            EXPECT_GE(size.width(), exact.width()) << row.text.toStdString();
        else
            EXPECT_EQ(size, exact) << row.text.toStdString();
    }
    EXPECT_GT(estimated, 300);
}

// Rows that hold more than text, and any row past the limit, are measured.
TEST(ListBoxRowSize, RowsWithMoreThanTextOrPastTheLimitAreMeasured) {
    QWidget parent;
    OpenListBox list(&parent);
    QStyledItemDelegate qt;
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    new QListWidgetItem(QIcon(icon), QStringLiteral("icon"), &list);
    auto* checked = new QListWidgetItem(QStringLiteral("checked"), &list);
    checked->setCheckState(Qt::Checked);
    auto* bold = new QListWidgetItem(QStringLiteral("bold"), &list);
    QFont font = list.font();
    font.setBold(true);
    font.setPointSize(font.pointSize() * 2);
    bold->setFont(font);
    auto* sized = new QListWidgetItem(QStringLiteral("sized"), &list);
    sized->setSizeHint(QSize(40, 61));
    new QListWidgetItem(QString(), &list);
    new QListWidgetItem(QStringLiteral("a rather long title"), &list);
    const QStyleOptionViewItem option = list.viewOptions();
    for (int row = 0; row < list.count(); ++row) {
        ListBoxRowDelegate& delegate = list.rowDelegate();
        delegate.beginLayout(row + 1 == list.count() ? 40 : 1 << 20);
        const QModelIndex index = list.model()->index(row, 0);
        EXPECT_EQ(delegate.sizeHint(option, index), qt.sizeHint(option, index)) << "row " << row;
        EXPECT_EQ(delegate.widestEstimate(), 0) << "row " << row;
    }
}

// The list box beside a plain Qt list of the same rows and size: the same row rectangles and
// scroll ranges, before and after the view narrows and widens again. A horizontal bar that
// comes or goes changes the view's height, which lays a list out again anyway; one that is
// always there does not.
struct Lists {
    QWidget parent;
    OpenListBox box{&parent};
    OpenList plain{&parent};
    Lists(const QStringList& titles, int width, Qt::ScrollBarPolicy across, const QString& sheet = QString()) {
        parent.resize(1200, 500);
        parent.setStyleSheet(sheet);
        for (QListWidget* list : {static_cast<QListWidget*>(&box), static_cast<QListWidget*>(&plain)}) {
            list->setResizeMode(QListView::Adjust);
            list->setHorizontalScrollBarPolicy(across);
            list->addItems(titles);
            list->setGeometry(0, 0, width, 300);
        }
        parent.show();
        settle();
    }
    void resize(int width) {
        box.resize(width, 300);
        plain.resize(width, 300);
        settle();
    }
    // What a frame would do: the pending layouts run and the lists are drawn. Neither is laid
    // out again otherwise: a plain list keeps its rows' sizes when its view narrows.
    void settle() {
        QCoreApplication::sendPostedEvents();
        box.executeDelayedItemsLayout();
        plain.executeDelayedItemsLayout();
        (void)box.grab();
        (void)plain.grab();
    }
    void expectAlike(const std::string& when) {
        EXPECT_EQ(box.horizontalScrollBar()->maximum(), plain.horizontalScrollBar()->maximum()) << when;
        EXPECT_EQ(box.horizontalScrollBar()->isVisible(), plain.horizontalScrollBar()->isVisible()) << when;
        EXPECT_EQ(box.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum()) << when;
        for (int row = 0; row < box.count(); ++row)
            ASSERT_EQ(box.visualItemRect(box.item(row)), plain.visualItemRect(plain.item(row)))
                << when << ", row " << row;
    }
};

QStringList titles(int count, const QString& longOne = QString()) {
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << (i % 7 == 3 ? QStringLiteral("customer number %1").arg(i) : QString::number(i));
    if (!longOne.isEmpty())
        rows[count / 2] = longOne;
    return rows;
}

TEST(ListBoxRowSize, AListLaysOutAsAPlainQtListAsItsViewNarrowsAndWidens) {
    const QString longTitle = QStringLiteral("a title far longer than the view is wide, which scrolls it sideways");
    for (const Qt::ScrollBarPolicy across : {Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOn})
    for (const QString& longOne : {QString(), longTitle}) {
        Lists lists(titles(300, longOne), 400, across);
        const std::string kind = std::string(across == Qt::ScrollBarAsNeeded ? "bar as needed, " : "bar always, ") +
                                 (longOne.isEmpty() ? "short titles" : "a long title");
        lists.expectAlike(kind + " at 400");
        EXPECT_EQ(lists.box.horizontalScrollBar()->isVisible(), !longOne.isEmpty() || across == Qt::ScrollBarAlwaysOn);
        // Narrower than the estimates of the "customer" rows, then narrower than their text.
        for (const int width : {150, 90, 60, 400, 900}) {
            lists.resize(width);
            lists.expectAlike(kind + " at " + std::to_string(width));
        }
    }
}

// A list whose rows all take the short road within the view takes one row's size for all; one
// row that is measured (wider than the view, an icon, a view too narrow) makes each row count.
// Either way it lays out as the plain list does.
TEST(ListBoxRowSize, OneRowsSizeStandsForAllOnlyWhileEveryRowTakesTheShortRoad) {
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    const QString longTitle = QStringLiteral("a title far longer than the view is wide, which scrolls it sideways");
    struct Case {
        const char* name;
        QString longOne;
        bool withIcon;
        int width;
        bool shared;
    };
    for (const Case& c : {Case{"short titles", QString(), false, 400, true},
                          Case{"a long title", longTitle, false, 400, false},
                          Case{"an icon", QString(), true, 400, false},
                          Case{"a narrow view", QString(), false, 60, false}}) {
        Lists lists(titles(300, c.longOne), 400, Qt::ScrollBarAsNeeded);
        if (c.withIcon) {
            lists.box.item(7)->setIcon(QIcon(icon));
            lists.plain.item(7)->setIcon(QIcon(icon));
        }
        lists.resize(c.width);
        EXPECT_EQ(lists.box.uniformItemSizes(), c.shared) << c.name;
        lists.expectAlike(c.name);
        lists.resize(400);
        EXPECT_EQ(lists.box.uniformItemSizes(), c.longOne.isEmpty() && !c.withIcon) << c.name << ", widened again";
        lists.expectAlike(std::string(c.name) + ", widened again");
    }
}

// A sheet's rule for the rows may give them a font and padding of their own: such rows are all
// measured. One for the selected rows alone changes no row's size.
TEST(ListBoxRowSize, RowsGivenALookOfTheirOwnByASheetAreMeasured) {
    for (const char* sheet :
         {"QListView::item { padding: 5px; font-size: 21px; }", "QListView::item:selected { color: red; }"}) {
        Lists lists(titles(50), 300, Qt::ScrollBarAsNeeded, QString::fromLatin1(sheet));
        lists.expectAlike(sheet);
        const bool selectedOnly = std::string(sheet).find(":selected") != std::string::npos;
        EXPECT_EQ(lists.box.rowDelegate().widestEstimate() > 0, selectedOnly) << sheet;
    }
}

} // namespace
} // namespace jex::test

// The compatibility classes' Qt helpers: the list views' signals in their declared order and
// what they report, the list model over its owner, the line edit's focus signals and its veto
// on committed input-method text, the value holder, the resize filter and the edit style.

#include "widgets_app_support.h"

#include <jex_compat/widgets/qcompat_list_model.h>
#include <jex_compat/widgets/qcompat_list_views.h>
#include <jex_compat/widgets/qjex_line_edit.h>
#include <jex_compat/widgets/small_helpers.h>

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

inline const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

using namespace objects::compatible;

std::vector<std::string> ownSignals(const QMetaObject& meta) {
    std::vector<std::string> names;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            names.push_back(method.methodSignature().toStdString());
    }
    return names;
}

TEST(CompatQtHelpers, ViewsDeclareTheirSignalsInOrder) {
    const std::vector<std::string> expected = {
        "startDragItem(QModelIndexList,Qt::DropActions)",
        "viewMouseMoved(QPoint,Qt::KeyboardModifiers,Qt::MouseButtons)",
        "viewPressed(QModelIndex)",
        "viewDoubleClicked(QModelIndex)",
        "viewReleased(QModelIndex,Qt::MouseButton)",
        "closeItemEditor(QModelIndex,QAbstractItemDelegate::EndEditHint)",
    };
    EXPECT_EQ(ownSignals(QCompatListView::staticMetaObject), expected);
    EXPECT_EQ(ownSignals(QCompatTableView::staticMetaObject), expected);
    EXPECT_EQ(ownSignals(QJEXLineEdit::staticMetaObject),
              (std::vector<std::string>{"focusIn(int_t)", "focusOut(int_t)", "inputMethod(QString,QString)"}));
}

// Press, release and double click name the item under the mouse; an editor's close names the
// item it edited, after the editor is gone.
TEST(CompatQtHelpers, ATableViewReportsItsItemsAndClosedEditors) {
    QStandardItemModel model(3, 2);
    QCompatTableView view(nullptr);
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QSignalSpy pressed(&view, &QCompatTableView::viewPressed);
    std::vector<std::pair<QModelIndex, Qt::MouseButton>> released;
    QObject::connect(&view, &QCompatTableView::viewReleased,
                     [&released](const QModelIndex& index, Qt::MouseButton button) { released.emplace_back(index, button); });
    QSignalSpy closed(&view, &QCompatTableView::closeItemEditor);
    const QModelIndex cell = model.index(1, 1);
    const QPoint at = view.visualRect(cell).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<QModelIndex>(), cell);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released.front(), std::make_pair(cell, Qt::LeftButton));
    view.QAbstractItemView::edit(cell);
    QWidget* editor = view.indexWidget(cell);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<QModelIndex>(), cell);
    EXPECT_EQ(view.indexWidget(cell), nullptr);
}

class Items : public ListItemsSource {
public:
    int itemCount() const override { return 2; }
    int itemColumnCount() const override { return 3; }
    QVariant itemData(int row, int column, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1.%2").arg(row).arg(column)) : QVariant();
    }
    QVariant headerData(int column, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("h%1").arg(column)) : QVariant();
    }
};

TEST(CompatQtHelpers, TheListModelReadsItsOwner) {
    Items items;
    QCompatListModel model(nullptr, items);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.data(model.index(1, 2)).toString().toStdString(), "1.2");
    EXPECT_FALSE(model.data(model.index(5, 0)).isValid());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString().toStdString(), "h1");
}

TEST(CompatQtHelpers, TheLineEditReportsFocusAndLetsAReceiverRefuseCommittedText) {
    QJEXLineEdit edit;
    std::vector<int_t> in;
    QObject::connect(&edit, &QJEXLineEdit::focusIn, [&in](int_t reason) { in.push_back(reason); });
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focus);
    EXPECT_EQ(in, std::vector<int_t>{int_t(Qt::TabFocusReason)});

    QInputMethodEvent plain(QString(), {});
    plain.setCommitString(QStringLiteral("ab"));
    QApplication::sendEvent(&edit, &plain);
    EXPECT_EQ(edit.text().toStdString(), "ab");

    QObject::connect(&edit, &QJEXLineEdit::inputMethod, [](const QString&, const QString&) { return true; });
    QInputMethodEvent refused(QString(), {});
    refused.setCommitString(QStringLiteral("cd"));
    QApplication::sendEvent(&edit, &refused);
    EXPECT_EQ(edit.text().toStdString(), "ab");
}

TEST(CompatQtHelpers, HolderFilterAndStyle) {
    QGetResultCompat holder;
    QSignalSpy changed(&holder, &QGetResultCompat::valueChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(&holder, "setValue", Q_ARG(QVariant, QVariant(7))));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(holder.value().toInt(), 7);

    QWidget watched;
    QResizeEventFilter filter(nullptr);
    watched.installEventFilter(&filter);
    QSignalSpy resized(&filter, &QResizeEventFilter::resized);
    watched.resize(50, 20);
    watched.show();
    watched.resize(60, 30);
    EXPECT_GE(resized.count(), 1);

    QEditStyle style(QStringLiteral("Fusion"));
    const int standard = style.pixelMetric(QStyle::PM_TextCursorWidth);
    style.setCursorWidth(0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TextCursorWidth), 0);
    style.setCursorWidth(-1);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_TextCursorWidth), standard);
}

} // namespace
} // namespace jex::test

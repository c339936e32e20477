// The "Profiling" pane as a person sees it, on an X server of the test's own: with a search text
// the matching names keep every character they hold, "<...>" and markup-like text among them,
// and the searched text is marked yellow; a text typed into the search box (brackets and a star
// among it) shows the rows whose names contain it, case ignored.

#include "tool_pane_screen_support.h"
#include "xdotool.h"

#include <jexrt/widgets/copyable_tree_widget.h>
#include <jexrt/widgets/profiling_pane.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

QJsonObject record() {
    return {{QStringLiteral("count"), 1}, {QStringLiteral("time"), 1000}, {QStringLiteral("maxTime"), 1000},
            {QStringLiteral("minTime"), 1000}};
}

// The columns of the area that hold text's ink, from the first to the last.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area) {
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

int yellowPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 220 && c.green() > 220 && c.blue() < 60;
        }
    return count;
}

class ProfilingPaneOnScreen : public ToolPaneOnScreenTest {
protected:
    // The pane in a window of its own on the screen, its Instance tab fed a record for each
    // name; the tab's list.
    QCopyableTreeWidget* shownWith(const QStringList& names) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new ProfilingPane(ContextWorld::app(), QStringLiteral("Profiling"), window.get());
        layout->addWidget(pane);
        QJsonObject profile;
        for (const QString& name : names)
            profile.insert(name, record());
        feed("profiling", {{QStringLiteral("instance"), profile}});
        window->resize(760, 300);
        window->move(10, 10);
        window->show();
        return qobject_cast<QCopyableTreeWidget*>(pane->findChild<QTabWidget*>()->widget(0));
    }
    // The pane goes before the session it was fed from.
    void TearDown() override {
        window.reset();
        ToolPaneOnScreenTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    ProfilingPane* pane = nullptr;
};

TEST_F(ProfilingPaneOnScreen, ASearchedNameShowsEveryCharacterItHolds) {
    const QStringList names{QStringLiteral("JEX::Common::Core::Array<106>.[]"), QStringLiteral("root.<b>Array</b>&amp;")};
    QCopyableTreeWidget* list = shownWith(names);
    ASSERT_NE(list, nullptr);
    list->setColumnWidth(0, 480);
    const auto cellOf = [&](const QString& name) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == name) {
                const QRect cell = list->visualRect(index);
                return QRect(list->viewport()->mapTo(window.get(), cell.topLeft()), cell.size());
            }
        }
        return QRect();
    };
    std::vector<std::pair<int, int>> plain;
    const QImage unsearched = shownAsPainted(*window);
    ASSERT_FALSE(unsearched.isNull());
    for (const QString& name : names) {
        const QRect cell = cellOf(name);
        ASSERT_FALSE(cell.isEmpty()) << name.toStdString();
        plain.push_back(inkColumns(unsearched, cell));
        EXPECT_EQ(yellowPixels(unsearched, cell), 0);
    }

    pane->findChild<QComboBox*>()->setEditText(QStringLiteral("array"));
    const QImage searched = shownAsPainted(*window);
    ASSERT_FALSE(searched.isNull());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QRect cell = cellOf(names[i]);
        ASSERT_FALSE(cell.isEmpty());
        // The same text as without the search: its ink begins and ends where it did.
        const auto [first, last] = inkColumns(searched, cell);
        EXPECT_NEAR(first, plain[std::size_t(i)].first, 1);
        EXPECT_NEAR(last, plain[std::size_t(i)].second, 1);
        EXPECT_GT(yellowPixels(searched, cell), 40) << "the searched word is marked";
    }
    EXPECT_TRUE(settleClearButtons(*pane));
}

// Typed into the search box as a person types (a click into it, then the keys), the text is a
// name that a row's name contains, case ignored: "[]=" shows the rows of Array's "[]=" operator,
// "*" the row whose name holds a star. Before, the text was read as a pattern: "[]=" hid every
// row, though the Array.[]= rows held it.
TEST_F(ProfilingPaneOnScreen, TypedTextShowsTheRowsWhoseNamesContainIt) {
    if (!hasXdotool())
        GTEST_SKIP() << "no xdotool";
    QCopyableTreeWidget* list =
        shownWith({QStringLiteral("JEX::Common::Core::Array.[]="), QStringLiteral("JEX::Common::Core::Array.[]"),
                   QStringLiteral("Shop.total"), QStringLiteral("JEX::Common::Core::Map.*"), QStringLiteral("form1.array")});
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(runUntil([list] { return list->model()->rowCount() == 5; }));
    const auto shown = [list] {
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names << list->model()->index(row, 0).data().toString();
        names.sort();
        return names.join(QLatin1Char(' ')).toStdString();
    };
    QLineEdit* search = pane->findChild<QComboBox*>()->lineEdit();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"[]=", "JEX::Common::Core::Array.[]="},
        {"ARRAY.[", "JEX::Common::Core::Array.[] JEX::Common::Core::Array.[]="},
        {"*", "JEX::Common::Core::Map.*"},
        {"array", "JEX::Common::Core::Array.[] JEX::Common::Core::Array.[]= form1.array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(xdotoolClick(search->mapToGlobal(search->rect().center())));
        ASSERT_TRUE(runUntil([search] { return search->hasFocus(); }));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                             QString::fromLatin1(c.typed)}));
        ASSERT_TRUE(runUntil([&] { return search->text() == QLatin1String(c.typed); }));
        EXPECT_EQ(shown(), c.shown);
        // The text is marked in each row shown.
        const QImage image = shownAsPainted(*window);
        ASSERT_FALSE(image.isNull());
        const QModelIndex first = list->model()->index(0, 0);
        const QRect cell(list->viewport()->mapTo(window.get(), list->visualRect(first).topLeft()),
                         list->visualRect(first).size());
        EXPECT_GT(yellowPixels(image, cell), 20);
    }
    EXPECT_TRUE(settleClearButtons(*pane));
}

} // namespace
} // namespace jex::test

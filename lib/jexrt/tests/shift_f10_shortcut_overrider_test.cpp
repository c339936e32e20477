// The Shift+F10 overrider: on a watched widget Shift+F10 reaches the widget as a key press
// instead of firing the window's shortcut; other keys and other modifiers still fire theirs.

#include "widgets_app_support.h"

#include <jexrt/widgets/shift_f10_shortcut_overrider.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QShortcut>
#include <QTest>
#include <QWidget>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// Counts the Shift+F10 presses that reach the widget.
class KeyCountingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int shiftF10 = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier)
            ++shiftF10;
        QLineEdit::keyPressEvent(e);
    }
};

struct ShortcutCase {
    const char* name;
    Qt::KeyboardModifiers mods;
    bool watched;
    int fired;
    int reached;
};

class ShiftF10Overrider : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShiftF10Overrider, DecidesWhetherTheShortcutFiresOrTheWidgetGetsTheKey) {
    const ShortcutCase& c = GetParam();
    QWidget window;
    auto* edit = new KeyCountingEdit(&window);
    int fired = 0;
    for (const QKeySequence& keys : {QKeySequence(Qt::SHIFT + Qt::Key_F10), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F10)})
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, [&fired] { ++fired; });
    ShiftF10ShortcutOverrider overrider(&window);
    if (c.watched)
        edit->installEventFilter(&overrider);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F10, c.mods);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(edit->shiftF10, c.reached);
}

const ShortcutCase kShortcutCases[] = {
    {"WatchedShiftF10ReachesTheWidget", Qt::ShiftModifier, true, 0, 1},
    {"UnwatchedShiftF10FiresTheShortcut", Qt::ShiftModifier, false, 1, 0},
    {"WatchedControlShiftF10StillFires", Qt::ShiftModifier | Qt::ControlModifier, true, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, ShiftF10Overrider, ::testing::ValuesIn(kShortcutCases),
                         [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

TEST(ShiftF10OverriderMeta, IsNamedAndMadeWithOrWithoutAParent) {
    const QMetaObject& meta = ShiftF10ShortcutOverrider::staticMetaObject;
    EXPECT_STREQ(meta.className(), "jex::ShiftF10ShortcutOverrider");
    EXPECT_EQ(meta.constructorCount(), 2);
    QObject parent;
    QObject* made = meta.newInstance(Q_ARG(QObject*, &parent));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), &parent);
}

} // namespace
} // namespace jex::test

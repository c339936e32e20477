// Script events of the widgets' input beyond clicks and keys: the built-in function keys,
// mouse moves by the object's flags, the context menu and scroll-bar moves of a form, and input
// that arrives after its object was deleted or is gone.

#include "ui_script_support.h"

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/reference_manager.h>
#include <jexrt/widgets/event_filter.h>

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::ui::DisplayObject;

class DisplayEvents : public UiScript {};

TEST_F(DisplayEvents, BuiltInFunctionKeysCountShiftOnly) {
    const auto key = [&](int code, Qt::KeyboardModifiers mods) {
        return DisplayObject::functionKeyFromKeyCode(context(), code, mods);
    };
    EXPECT_EQ(key(Qt::Key_F5, Qt::NoModifier), 7);
    EXPECT_EQ(key(Qt::Key_F5, Qt::ControlModifier), 7);
    EXPECT_EQ(key(Qt::Key_F5, Qt::AltModifier), 7);
    EXPECT_EQ(key(Qt::Key_F5, Qt::ShiftModifier), 25);
    EXPECT_EQ(key(Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier), 25);
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::ShiftModifier), 19);
    EXPECT_EQ(key(Qt::Key_Backtab, Qt::NoModifier), 0);
    EXPECT_EQ(key(Qt::Key_Tab, Qt::ShiftModifier), 0);
    EXPECT_EQ(key(Qt::Key_Enter, Qt::NoModifier), 2);
    EXPECT_EQ(key(Qt::Key_End, Qt::NoModifier), 37);
    EXPECT_EQ(key(Qt::Key_End, Qt::ShiftModifier), 38);
    EXPECT_EQ(key(Qt::Key_F12, Qt::ShiftModifier), 32);
    EXPECT_EQ(key(Qt::Key_F13, Qt::NoModifier), 0);
    EXPECT_EQ(key(Qt::Key_A, Qt::NoModifier), 0);
    EXPECT_EQ(run("out.report(DisplayObject.KEY_F05, DisplayObject.KEY_S_END, DisplayObject.MOVE_ANYTIME);\n"),
              std::vector<std::string>{"7 38 31"});
}

class MouseMoves : public UiScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
                      "  Label l { x = 0; y = 0; width = 100; height = 50;\n"
                      "    function OnMouseMove(e) { root.out.report(\"move\", e.xPos, e.leftButton); }\n"
                      "    function OnContextMenu(e) { root.out.report(\"menu\", e.reason); }\n"
                      "  } }\n"),
                  std::vector<std::string>{});
        base().show();
        lines.clear();
    }
    void move(Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, QPointF(10, 5), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget("f.l"), &event);
    }
};

TEST_F(MouseMoves, RaiseTheEventOnlyForWhatTheFlagsAskFor) {
    move(Qt::LeftButton);
    EXPECT_TRUE(lines.empty());
    run("f.l.useMouseMove = 1;\n");
    EXPECT_FALSE(widget("f.l")->hasMouseTracking());
    move(Qt::NoButton);
    move(Qt::LeftButton);
    EXPECT_EQ(lines, std::vector<std::string>{"\"move\" 10 true"});
    lines.clear();
    run("f.l.useMouseMove = 31;\n");
    EXPECT_TRUE(widget("f.l")->hasMouseTracking());
    move(Qt::NoButton);
    EXPECT_EQ(lines, std::vector<std::string>{"\"move\" 10 false"});
}

TEST_F(MouseMoves, AContextMenuCarriesItsReason) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(3, 3));
    QCoreApplication::sendEvent(widget("f.l"), &event);
    EXPECT_EQ(lines, std::vector<std::string>{"\"menu\" 1"});
}

TEST_F(DisplayEvents, AFormReportsItsScrollBars) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 100; height = 100;\n"
                  "  function OnScrolled(e) { root.out.report(\"scrolled\", e.horizontal); }\n"
                  "  Label far { x = 500; y = 500; width = 10; height = 10; } }\n"),
              std::vector<std::string>{});
    base().show();
    sync();
    lines.clear();
    auto* area = qobject_cast<QScrollArea*>(widget("f"));
    ASSERT_NE(area, nullptr);
    area->verticalScrollBar()->setValue(20);
    area->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"scrolled\" false", "\"scrolled\" true"}));
}

// An edit box's text area keeps its filter until the box's widget is deleted, after the object
// was deleted: input arriving there in between raises no script event and breaks nothing.
TEST_F(DisplayEvents, InputAfterTheObjectIsDeletedRaisesNothing) {
    ASSERT_EQ(run("Form f { EditBox e { x = 0; y = 0; width = 100; height = 50;\n"
                  "  function OnClicked(e) { root.out.report(\"Clicked\"); }\n"
                  "  function OnKeyDown(e) { root.out.report(\"KeyDown\"); return true; }\n"
                  "} }\n"),
              std::vector<std::string>{});
    base().show();
    auto* edit = qobject_cast<QAbstractScrollArea*>(widget("f.e"));
    ASSERT_NE(edit, nullptr);
    const QPointer<QWidget> area = edit->viewport();
    const auto press = [&area] {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &event);
    };
    const auto key = [&area] {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QCoreApplication::sendEvent(area, &event);
    };
    press();
    key();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\"", "\"KeyDown\""}));
    lines.clear();
    run("f.e.delete();\n");
    ASSERT_EQ(object("f.e"), nullptr);
    ASSERT_FALSE(area.isNull()) << "the widget goes later";
    press();
    key();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    QCoreApplication::sendEvent(area, &menu);
    EXPECT_EQ(lines, std::vector<std::string>{});
}

// An event's name is the text given at each raise, wherever it lies: a buffer filled with
// another name between two raises reaches the other name's handler.
TEST_F(DisplayEvents, EachRaiseTakesTheNameItIsGiven) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
                  "  function OnAlpha(e) { root.out.report(\"alpha\"); }\n"
                  "  function OnGamma(e) { root.out.report(\"gamma\"); return true; } }\n"),
              std::vector<std::string>{});
    DisplayObject* form = object("f");
    ASSERT_NE(form, nullptr);
    char16_t name[] = u"Alpha";
    EXPECT_FALSE(form->raiseEvent(name, {}));
    const std::u16string gamma = u"Gamma";
    std::copy(gamma.begin(), gamma.end(), name);
    EXPECT_TRUE(form->raiseEvent(name, {}));
    EXPECT_FALSE(form->raiseEvent(u"Alpha", {}));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"alpha\"", "\"gamma\"", "\"alpha\""}));
}

// A filter lives with the widget, which may outlast its object: once the object is gone the
// filter calls nothing and consumes nothing.
TEST_F(DisplayEvents, AFilterWhoseObjectIsGoneCallsNothing) {
    ASSERT_EQ(run("Form f { Label l { x = 0; y = 0; width = 100; height = 50;\n"
                  "  function OnClicked(e) { root.out.report(\"Clicked\"); return true; }\n"
                  "  function OnKeyDown(e) { root.out.report(\"KeyDown\"); return true; }\n"
                  "} }\n"),
              std::vector<std::string>{});
    QWidget* label = widget("f.l");
    ASSERT_NE(label, nullptr);
    std::unique_ptr<QEventFilter> filter(label->findChild<QEventFilter*>());
    ASSERT_NE(filter, nullptr);
    filter->setParent(nullptr);
    QWidget watched;
    const auto answers = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QTimerEvent timer(7);
        return std::vector<bool>{filter->eventFilter(&watched, &press), filter->eventFilter(&watched, &key),
                                 filter->eventFilter(&watched, &timer)};
    };
    EXPECT_EQ(answers(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\"", "\"KeyDown\""}));
    lines.clear();
    run("f.delete();\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    context().referenceManager().fullGC(false);
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

} // namespace
} // namespace jex::test

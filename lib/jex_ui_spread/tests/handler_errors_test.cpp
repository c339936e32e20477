// A script error that nothing catches in a handler Qt runs from inside a widget's own code (an
// event filter, a validator, a sheet's delegate and model, a widget's signal): the process lives,
// the error is reported as uncaught with its stack, and the widget goes on as it does without a
// handler. One row for each kind of handler; the user's road is taken with mouse and keys. (A web
// page's navigation request, which needs a display, is checked with the HTML view's tests.)

#include "spread_typing_support.h"
#include "support/log_capture.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace jex::test {
namespace {

using objects::spread::JEXSpreadView;
using objects::spread::SpreadObject;

// What each row's handler throws.
#define BOOM "throw new Exception(\"App::Fatal\", 3, 0, \"boom\");"

class HandlerErrors;

struct HandlerRow {
    const char* kind;
    // Inside form f (400 by 300 at the base widget's corner): the control whose handler throws.
    const char* control;
    // The handler, as the report's stack names it.
    const char* handler;
    // What the user does.
    std::function<void(HandlerErrors&)> act;
    // Whether the widget then shows the answer it has without a handler.
    std::function<bool(HandlerErrors&)> answered;
};

// A row is named by its kind in the test's name.
void PrintTo(const HandlerRow& row, std::ostream* out) { *out << row.kind; }

class HandlerErrors : public UiScript, public ::testing::WithParamInterface<HandlerRow> {
public:
    HandlerErrors() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // For the rows' own steps.
    using UiScript::base;
    using UiScript::context;
    using UiScript::run;
    using UiScript::widget;

    SpreadObject& sheet() { return dynamic_cast<SpreadObject&>(*object("f.s")); }
    QPoint cellCentre(int row, int column) {
        JEXSpreadView* view = sheet().view();
        return view->visualRect(view->model()->index(row, column)).center();
    }
    // Typing on the cell opens its editor, as on the window.
    QWidget* typeInCell(int row, int column, char key) {
        JEXSpreadView* view = sheet().view();
        view->setCurrentIndex(view->model()->index(row, column));
        typeThroughWindow(view, key);
        return view->delegate()->openEditor();
    }
    void click(QWidget* target, QPoint at = QPoint()) {
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at.isNull() ? target->rect().center() : at);
    }

    std::unique_ptr<QSignalSpy> spy;
};

const HandlerRow kRows[] = {
    {"event filter",
     "  Button b { x = 10; y = 10; width = 100; height = 30;\n"
     "    function OnClicked(e) { " BOOM " } }\n",
     "OnClicked",
     [](HandlerErrors& t) {
         t.spy = std::make_unique<QSignalSpy>(qobject_cast<QAbstractButton*>(t.widget("f.b")), &QAbstractButton::clicked);
         t.click(t.widget("f.b"));
     },
     // The press was not consumed: the button had it and was clicked.
     [](HandlerErrors& t) { return t.spy->count() == 1; }},
    {"validator",
     "  TextBox t { x = 10; y = 10; width = 200; height = 24; function OnValidate(e) { " BOOM " } }\n"
     "  TextBox u { x = 10; y = 50; width = 200; height = 24; }\n",
     "OnValidate",
     [](HandlerErrors& t) {
         QWidget* box = t.widget("f.t");
         box->setFocus(Qt::MouseFocusReason);
         QTest::keyClicks(box, QStringLiteral("typed"));
         t.click(t.widget("f.u"));
     },
     // The value is taken and the focus moves on.
     [](HandlerErrors& t) {
         return qobject_cast<QLineEdit*>(t.widget("f.t"))->text() == QStringLiteral("typed") &&
                QApplication::focusWidget() == t.widget("f.u");
     }},
    {"sheet delegate",
     "  Spread s { x = 0; y = 0; width = 400; height = 300; maxRows = 5; maxColumns = 3;\n"
     "    function onBeforeEditMode(e) { " BOOM " } }\n",
     "onBeforeEditMode",
     [](HandlerErrors& t) { t.typeInCell(1, 1, 'x'); },
     // The edit starts as it does without an answer.
     [](HandlerErrors& t) { return t.sheet().view()->delegate()->openEditor() != nullptr; }},
    {"sheet model",
     "  Spread s { x = 0; y = 0; width = 400; height = 300; maxRows = 5; maxColumns = 3;\n"
     "    function onChange(e) { " BOOM " } }\n",
     "onChange",
     [](HandlerErrors& t) {
         if (QWidget* editor = t.typeInCell(1, 1, 'x'))
             QTest::keyClick(editor, Qt::Key_Return);
     },
     // The typed value is stored and the editor closed.
     [](HandlerErrors& t) {
         return t.sheet().view()->delegate()->openEditor() == nullptr &&
                t.sheet().sheet().text(1, 1, t.context()).q_str() == QStringLiteral("x");
     }},
    {"sheet cell change",
     "  Spread s { x = 0; y = 0; width = 400; height = 300; maxRows = 5; maxColumns = 3;\n"
     "    function onLeaveCell(e) { if (e.newRow == 3) { " BOOM " } } }\n",
     "onLeaveCell",
     [](HandlerErrors& t) {
         t.click(t.sheet().view()->viewport(), t.cellCentre(0, 0));
         t.click(t.sheet().view()->viewport(), t.cellCentre(2, 1));
     },
     // The sheet follows the view to the clicked cell.
     [](HandlerErrors& t) { return t.sheet().sheet().activeCellIndex() == objects::spread::SpreadIndex(3, 2); }},
    {"button click",
     "  Button b { x = 10; y = 10; width = 100; height = 30; function OnTouch(e) { " BOOM " } }\n",
     "OnTouch",
     [](HandlerErrors& t) { t.click(t.widget("f.b")); },
     // The button is up again.
     [](HandlerErrors& t) { return !qobject_cast<QAbstractButton*>(t.widget("f.b"))->isDown(); }},
    {"list selection",
     "  ListBox b { x = 10; y = 10; width = 200; height = 150;\n"
     "    ListItem i0 { title = \"first\"; function OnTouch(e) { " BOOM " } }\n"
     "    ListItem i1 { title = \"second\"; } }\n",
     "OnTouch",
     [](HandlerErrors& t) {
         auto* list = qobject_cast<QListWidget*>(t.widget("f.b"));
         ASSERT_NE(list, nullptr);
         ASSERT_GT(list->count(), 0);
         t.spy = std::make_unique<QSignalSpy>(list, &QAbstractItemView::pressed);
         t.click(list->viewport(), list->visualItemRect(list->item(0)).center());
     },
     // The list goes on with its press after the selection: it says the row was pressed.
     [](HandlerErrors& t) {
         return qobject_cast<QListWidget*>(t.widget("f.b"))->currentRow() == 0 && t.spy->count() == 1;
     }},
};

TEST_P(HandlerErrors, AnUncaughtErrorIsReportedAndTheWidgetGoesOnAsWithoutAHandler) {
    const HandlerRow& row = GetParam();
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n" + std::string(row.control) + "}\n"),
              std::vector<std::string>{});
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    base().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
    LogRecorder log;
    row.act(*this);
    // The report, once it is made.
    const auto reports = [&] { return log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("unhandled exception")); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports().empty(); }, 20000)) << row.kind;
    const QString report = reports().front();
    EXPECT_TRUE(report.contains(QStringLiteral("boom"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QLatin1String(row.handler))) << report.toStdString();
    EXPECT_TRUE(row.answered(*this)) << row.kind;
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandlerErrors, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<HandlerRow>& info) {
                             std::string name;
                             for (const char* c = info.param.kind; *c; ++c)
                                 if (*c != ' ')
                                     name += *c;
                             return name;
                         });

} // namespace
} // namespace jex::test

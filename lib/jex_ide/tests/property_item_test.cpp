// The property view's value editors through the keys and clicks a person uses: each kind commits
// a changed text once, cancels an unchanged one, and Escape always brings back the text last set
// or committed. The boxes never change on a wheel turn and refuse the focus it gives; the
// candidates box lists enumeration constants, dollar constants and literals, and is not built
// when none yields an entry.

#include "property_view_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/qname.h>

#include <QSignalSpy>
#include <QWheelEvent>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

namespace jex::test {
namespace {

using objects::ide::IPropertyItem;
using objects::ide::QPropertyItemComboBox;
using objects::ide::QPropertyItemJex;
using objects::ide::QPropertyItemTextbox;

class PropertyItems : public PropertyViewHost {
protected:
    const Class* runtimeClass() {
        return context().classManager().find(qname_t::fromString(string_t(u"JEX::Common::Core::Runtime")));
    }
    static std::vector<CandidateInfo> literals(std::initializer_list<const char16_t*> texts) {
        std::vector<CandidateInfo> list;
        for (const char16_t* text : texts)
            list.push_back(CandidateInfo::Immediate(Primitive::String(string_t(text))));
        return list;
    }
    static QStringList entries(const QComboBox& box) {
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list << box.itemText(i) + QLatin1Char('|') + box.itemData(i).toString();
        return list;
    }
};

TEST_F(PropertyItems, BooleanBoxCommitsAChoiceOnReturnAndCancelsWhenNothingChanged) {
    QFilterTreeWidgetItem* row =
        specRow(spec("visible", TypeInfo::Boolean()), Variant(Primitive::Boolean(false)), "false");
    auto* box = editor<QPropertyItemComboBox>(row);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "false");
    QSignalSpy cancelled(box, &QPropertyItemComboBox::cancelled);

    box->setEditFocus();
    settle();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(view.tree()->currentItem(), row) << "the focus makes the row current";
    key(Qt::Key_Up);
    EXPECT_EQ(box->currentText(), "true");
    EXPECT_TRUE(reports.empty()) << "choosing is not committing";
    key(Qt::Key_Return);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 visible=true"}));
    EXPECT_TRUE(view.tree()->hasFocus()) << "a commit hands the focus back to the tree";

    box->setEditFocus();
    settle();
    key(Qt::Key_Return);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_GE(cancelled.count(), 1);
}

// Escape after several changes, in each kind of editor: the text last set comes back, nothing
// is reported, and the editor tells of the abandoned edit.
TEST_F(PropertyItems, EscapeRestoresTheLastTextInEveryEditor) {
    QObject::connect(&view, &View::editDialogAvailable, &view, [] { return true; });
    struct Case {
        const char* kind;
        std::function<QFilterTreeWidgetItem*()> make;
        QString shown;
    };
    const Case cases[] = {
        {"text box", [this] { return textRow("title", "\"Hello\""); }, "\"Hello\""},
        {"candidates box",
         [this] {
             return specRow(spec("mode", TypeInfo::String(), literals({u"A", u"B", u"C"})), Variant(), "B");
         },
         "B"},
        {"reference editor",
         [this] {
             return specRow(spec("font", TypeInfo::NonNullable(qname_t::fromString(string_t(u"JEX::X::Font")))),
                            Variant(), "f1");
         },
         "f1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        reports.clear();
        QFilterTreeWidgetItem* row = c.make();
        IPropertyItem* item = view.editorOf(row);
        ASSERT_NE(item, nullptr);
        QWidget* focus = item->focusWidget();
        item->setEditFocus();
        settle();
        ASSERT_TRUE(focus->hasFocus());
        type("xy");
        key(Qt::Key_Backspace);
        type("z");
        EXPECT_NE(item->text(), c.shown);
        EXPECT_TRUE(item->isChanged());
        key(Qt::Key_Escape);
        EXPECT_EQ(item->text(), c.shown);
        EXPECT_TRUE(reports.empty());
        // The edit is over: leaving the editor commits nothing.
        view.tree()->setFocus();
        settle();
        EXPECT_TRUE(reports.empty());
    }
}

TEST_F(PropertyItems, WheelOverABoxChangesNothingAndGivesTheFocusBack) {
    QFilterTreeWidgetItem* row =
        specRow(spec("mode", TypeInfo::String(), literals({u"A", u"B", u"C"})), Variant(), "B");
    auto* box = editor<QPropertyItemComboBox>(row);
    ASSERT_NE(box, nullptr);
    QSignalSpy ignored(box, &QPropertyItemComboBox::focusIgnore);
    view.tree()->setFocus();
    settle();
    const QPoint at = inWindow(box, QPoint(4, box->height() / 2));
    for (int turn : {-120, 120, -120}) {
        QWindowSystemInterface::handleWheelEvent(view.windowHandle(), at, view.mapToGlobal(at), QPoint(),
                                                 QPoint(0, turn));
        QWindowSystemInterface::flushWindowSystemEvents();
        settle();
    }
    EXPECT_EQ(box->currentText(), "B");
    EXPECT_GE(ignored.count(), 1);
    EXPECT_TRUE(view.tree()->hasFocus());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PropertyItems, DoubleClickStepsToTheNextEntryWithoutCommitting) {
    QFilterTreeWidgetItem* row =
        specRow(spec("mode", TypeInfo::String(), literals({u"A", u"B", u"C"})), Variant(), "C");
    auto* box = editor<QPropertyItemComboBox>(row);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->currentText(), "C");
    doubleClick(box->lineEdit());
    EXPECT_EQ(box->currentText(), "A") << "after the last entry comes the first";
    EXPECT_TRUE(box->isChanged());
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(box->hasFocus());
    key(Qt::Key_Enter);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 mode=A"}));
}

TEST_F(PropertyItems, CandidatesBoxListsWhatTheCandidatesName) {
    const Class* runtime = runtimeClass();
    ASSERT_NE(runtime, nullptr);
    struct Case {
        const char* what;
        std::vector<CandidateInfo> candidates;
        QString valueText;
        QStringList entries; // empty: no box
        QString current;
    };
    const Case cases[] = {
        {"enumeration constants, chosen by value",
         {CandidateInfo::Enum(sym("WindowMode"))},
         "2",
         {"MODE_DEFAULT|1", "MODE_MAXIMIZE|2", "MODE_MINIMIZE|3"},
         "MODE_MAXIMIZE"},
        {"a dollar constant and a literal",
         {CandidateInfo::DollarConstant(sym("$KEY")), CandidateInfo::Immediate(Primitive::Integer(10))},
         "10",
         {"$KEY|", "10|"},
         "10"},
        {"a text that names no entry", literals({u"left", u"right"}), "middle", {"left|", "right|"}, "middle"},
        {"only empty texts", literals({u"", u""}), "x", {}, {}},
        {"an enumeration the class lacks", {CandidateInfo::Enum(sym("NoSuchMode"))}, "1", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFilterTreeWidgetItem* row =
            view.addPropertyRow(nullptr, sym("p"), TypeInfo::String(), false, false, c.valueText);
        std::unique_ptr<QPropertyItemComboBox> box(
            objects::ide::makeCandidatesBox(context(), runtime, c.candidates, false, c.valueText, &view, row));
        if (c.entries.isEmpty()) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(entries(*box), c.entries);
        EXPECT_EQ(box->currentText(), c.current);
        EXPECT_FALSE(box->isChanged());
    }
}

TEST_F(PropertyItems, ReferenceEditorAsksForItsDialogAndHidesTheButtonForAnExpression) {
    int asked = 0;
    QObject::connect(&view, &View::editDialogAvailable, &view,
                     [&asked](const QString& name, const Variant&, const QString& type) {
                         ++asked;
                         return name == "font" && type == "JEX::X::Font";
                     });
    QStringList shown;
    QObject::connect(&view, &View::editDialogShow, &view, [&shown](const QString& name) { shown << name; });
    QFilterTreeWidgetItem* row =
        specRow(spec("font", TypeInfo::NonNullable(qname_t::fromString(string_t(u"JEX::X::Font")))), Variant(), "f1");
    auto* reference = editor<QPropertyItemJex>(row);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(asked, 1);
    QPushButton* button = reference->dialogButton();
    EXPECT_TRUE(button->isVisible());
    click(button);
    EXPECT_EQ(shown, QStringList{"font"});
    EXPECT_EQ(reference->text(), "f1") << "the new value arrives later";
    EXPECT_EQ(view.tree()->currentItem(), row);
    view.setPropertyText(sym("font"), "fontObject");
    EXPECT_EQ(reference->text(), "fontObject");

    // A typed text commits when the line edit finishes editing.
    reference->setEditFocus();
    settle();
    key(Qt::Key_End);
    type("2");
    key(Qt::Key_Return);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 font=fontObject2"}));

    reference->setLiteral(false);
    EXPECT_FALSE(button->isVisible());
    reference->setLiteral(true);
    EXPECT_TRUE(button->isVisible());

    // Without a dialog the same property gets the text box.
    QFilterTreeWidgetItem* other =
        specRow(spec("other", TypeInfo::NonNullable(qname_t::fromString(string_t(u"JEX::X::Font")))), Variant(), "");
    EXPECT_NE(editor<QPropertyItemTextbox>(other), nullptr);
}

TEST_F(PropertyItems, TextBoxCommitsOnReturnAndOnFocusLoss) {
    QFilterTreeWidgetItem* first = textRow("title", "\"a\"", true);
    QFilterTreeWidgetItem* second = textRow("name", "n");
    auto* box = editor<QPropertyItemTextbox>(first);
    click(box);
    EXPECT_EQ(view.tree()->currentItem(), first);
    key(Qt::Key_End);
    type("b");
    key(Qt::Key_Return);
    EXPECT_EQ(box->cursorPosition(), 0);
    click(editor<QPropertyItemTextbox>(first));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    // Clicking into the next row's editor ends this edit.
    click(editor<QPropertyItemTextbox>(second));
    EXPECT_EQ(view.tree()->currentItem(), second);
    EXPECT_EQ(reports, (std::vector<std::string>{"1 title=\"a\"b", "1 title=\"a\""}));
}

} // namespace
} // namespace jex::test

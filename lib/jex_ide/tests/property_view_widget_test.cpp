// The property view's widget as a person works it: the three views keep their own column widths
// and the comment pane's height, a key typed on a row starts editing in its editor, the R box
// sends a row's text as an expression or a literal, the header controls and the comment pane
// report under their own names, an event row without a handler gets one, and new value texts
// reach exactly one row each; a name that is no name is refused where it was typed, and F1 on a
// row asks for its property.

#include "message_box_hook.h"
#include "property_view_support.h"

#include "class_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <QComboBox>

#include <deque>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>

namespace jex::test {
namespace {

using objects::ide::PropertyState;
using objects::ide::PropertyStates;
using objects::ide::QPropertyItemComboBox;
using objects::ide::QPropertyItemTextbox;

class PropertyViewWidget : public PropertyViewHost {};

TEST_F(PropertyViewWidget, EachViewKeepsItsColumnWidthsAndTheEventViewFoldsTheComment) {
    std::vector<View::ViewType> switched;
    QObject::connect(&view, &View::viewTypeChanged, &view,
                     [&switched](View::ViewType type) { switched.push_back(type); });
    QFilterTreeWidget* tree = view.tree();
    QSplitter* splitter = view.splitter();
    EXPECT_EQ(view.viewType(), View::ByName);
    EXPECT_TRUE(view.viewAction(View::ByName)->isChecked());
    EXPECT_TRUE(tree->isColumnHidden(View::JumpColumn));
    splitter->setSizes({300, 150});
    const QList<int> comment = splitter->sizes();
    tree->setColumnWidth(View::NameColumn, 177);

    view.viewAction(View::ByType)->trigger();
    EXPECT_EQ(switched, std::vector<View::ViewType>{View::ByType});
    EXPECT_EQ(tree->columnWidth(View::NameColumn), 177);

    view.viewAction(View::Event)->trigger();
    EXPECT_EQ(view.viewType(), View::Event);
    EXPECT_EQ(splitter->sizes().value(1), 0) << "the comment pane folds away";
    EXPECT_TRUE(tree->isColumnHidden(View::RColumn));
    EXPECT_TRUE(tree->isColumnHidden(View::ValueColumn));
    EXPECT_FALSE(tree->isColumnHidden(View::JumpColumn));
    EXPECT_EQ(tree->headerItem()->text(View::NameColumn), "Event");
    EXPECT_EQ(tree->columnWidth(View::JumpColumn), 16 + 4);
    tree->setColumnWidth(View::NameColumn, 211);

    view.viewAction(View::ByName)->trigger();
    EXPECT_EQ(tree->columnWidth(View::NameColumn), 177);
    EXPECT_EQ(splitter->sizes(), comment);
    EXPECT_EQ(tree->headerItem()->text(View::ValueColumn), "Value");

    // The current view's own action: nothing happens and it stays checked.
    switched.clear();
    textRow("title", "\"x\"");
    view.viewAction(View::ByName)->trigger();
    EXPECT_TRUE(view.viewAction(View::ByName)->isChecked());
    EXPECT_TRUE(switched.empty());
    EXPECT_EQ(tree->topLevelItemCount(), 1);

    view.viewAction(View::Event)->trigger();
    EXPECT_EQ(tree->columnWidth(View::NameColumn), 211);
    EXPECT_EQ(tree->topLevelItemCount(), 0);

    // A comment pane folded by hand comes back a pixel high, not gone for good.
    view.viewAction(View::ByName)->trigger();
    splitter->setSizes({450, 0});
    view.viewAction(View::Event)->trigger();
    view.viewAction(View::ByName)->trigger();
    EXPECT_GT(splitter->sizes().value(1), 0);
}

TEST_F(PropertyViewWidget, TypingOnARowEditsInItsEditor) {
    QFilterTreeWidgetItem* title = textRow("title", "\"Hello\"");
    QFilterTreeWidgetItem* visible =
        view.addPropertyRow(nullptr, sym("visible"), TypeInfo::Boolean(), false, false, "true");
    view.placeEditor(visible, objects::ide::makeBooleanBox(context(), true, false, "true", &view, visible));
    auto* text = editor<QPropertyItemTextbox>(title);

    view.tree()->setCurrentItem(title);
    view.tree()->setFocus();
    settle();
    type("Wo");
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->text(), "Wo") << "the first key replaces the whole text";
    key(Qt::Key_Return);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 title=Wo"}));
    EXPECT_TRUE(view.tree()->hasFocus());

    key(Qt::Key_F2);
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->text(), "Wo") << "F2 enters the editor as it stands";
    key(Qt::Key_Escape);

    // A box is entered, not emptied, by a key.
    view.tree()->setCurrentItem(visible);
    view.tree()->setFocus();
    settle();
    key(Qt::Key_F2);
    EXPECT_TRUE(editor<QPropertyItemComboBox>(visible)->hasFocus());
    EXPECT_EQ(editor<QPropertyItemComboBox>(visible)->currentText(), "true");

    // The event view lets the tree have every key.
    reports.clear();
    view.setViewType(View::Event);
    auto* event = new QFilterTreeWidgetItem(view.tree(), QStringList{QString(), "Click"});
    view.tree()->setCurrentItem(event);
    view.tree()->setFocus();
    settle();
    type("x");
    EXPECT_TRUE(view.tree()->hasFocus());
}

TEST_F(PropertyViewWidget, TheRBoxSendsTheTextAsExpressionOrLiteral) {
    QFilterTreeWidgetItem* x = textRow("x", "width / 2", true);
    QFilterTreeWidgetItem* empty = textRow("y", "");
    EXPECT_TRUE(x->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(empty->flags() & Qt::ItemIsUserCheckable) << "no R box without a text";

    x->setCheckState(View::RColumn, Qt::Unchecked);
    x->setCheckState(View::RColumn, Qt::Checked);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 x=width / 2", "1 x=width / 2"}));

    // Committing an empty text takes the R box away and sends a literal.
    reports.clear();
    auto* box = editor<QPropertyItemTextbox>(x);
    box->setEditFocus();
    settle();
    key(Qt::Key_End);
    box->selectAll();
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 x="}));
    EXPECT_FALSE(x->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(x->checkState(View::RColumn), Qt::Unchecked);
}

TEST_F(PropertyViewWidget, HeaderControlsAndCommentReportUnderTheirOwnNames) {
    view.nameEdit()->show();
    view.arrayButton()->show();
    view.nameEdit()->setFocus();
    settle();
    type("ok");
    key(Qt::Key_Return);
    EXPECT_EQ(reports.back(), "0 <name>=ok");

    click(view.arrayButton());
    EXPECT_FALSE(view.arrayButton()->isVisible());
    EXPECT_TRUE(view.indexEdit()->isVisible());
    EXPECT_EQ(view.indexEdit()->text(), "1");
    EXPECT_EQ(reports.back(), "1 <isArray>=1");
    // The "1" put there counts as an edit: finishing sends the subscript unchanged.
    view.indexEdit()->setFocus();
    settle();
    key(Qt::Key_Return);
    EXPECT_EQ(reports.back(), "1 <initSubsc>=1");

    view.subTypeBox()->show();
    view.subTypeBox()->setCurrentIndex(2);
    EXPECT_EQ(reports.back(), "1 <subType>=Date");

    // Every focus loss of the comment pane reports it, typed into or not.
    const size_t before = reports.size();
    for (int i = 0; i < 2; ++i) {
        view.commentEdit()->setFocus();
        settle();
        view.tree()->setFocus();
        settle();
    }
    EXPECT_EQ(reports.size(), before + 2);
    EXPECT_EQ(reports.back(), "0 <comment>=");

    // While rows are rebuilt nothing reports.
    reports.clear();
    view.setUpdating(true);
    view.subTypeBox()->setCurrentIndex(0);
    view.commentEdit()->setFocus();
    settle();
    view.tree()->setFocus();
    settle();
    view.setUpdating(false);
    EXPECT_TRUE(reports.empty());
}

// A name the script could not take is refused where it was typed: a box says why, the field
// shows the object's name again, and nothing reaches the script.
TEST_F(PropertyViewWidget, ANameThatIsNoNameIsRefusedAtOnce) {
    std::deque<ClassSpec> specs;
    specs.push_back(SpecDraft(u"T::Probe").base(u"__builtin::__Object").build());
    const Class& probe =
        context().classManager().registerClass(Class::make(context(), specs.back(), testFactory(), {}), false);
    const Reference::Local<IJEXObject> object = probe.allocate(sym("label1"), symbol_t());
    view.buildPropertyRows(object, PropertyStates(), Reference::Local<IJEXObject>());
    std::vector<std::string> boxes;
    const MessageBoxHook answers([&boxes](QMessageBox& box) {
        boxes.push_back((box.windowTitle() + QLatin1Char('|') + box.text()).toStdString());
        return int(QMessageBox::Ok);
    });
    for (const char* typed : {"my label", "1st", "if", ""}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        view.nameEdit()->setFocus();
        settle();
        view.nameEdit()->selectAll();
        key(Qt::Key_Delete);
        type(typed);
        key(Qt::Key_Return);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes.front().find(std::string("\"") + typed + "\" cannot be a name"), std::string::npos)
            << boxes.front();
        EXPECT_EQ(view.nameEdit()->text(), "label1");
        EXPECT_TRUE(reports.empty());
    }
    view.nameEdit()->selectAll();
    type("caption");
    key(Qt::Key_Return);
    EXPECT_EQ(reports, std::vector<std::string>{"0 <name>=caption"});
}

// The view's edits are the design's: Ctrl+Z in the view asks for the design's last change back,
// Ctrl+Y and Ctrl+Shift+Z for it again. A text field with the focus keeps the keys for its text.
TEST_F(PropertyViewWidget, TheUndoKeysActOnTheDesignUnlessATextFieldHasTheFocus) {
    textRow("title", QStringLiteral("Hello"));
    int undos = 0;
    int redos = 0;
    QObject::connect(&view, &View::undoRequested, &view, [&undos] { ++undos; });
    QObject::connect(&view, &View::redoRequested, &view, [&redos] { ++redos; });
    const auto press = [this](Qt::Key code, Qt::KeyboardModifiers modifiers) {
        QTest::sendKeyEvent(QTest::KeyAction::Click, view.windowHandle(), code, QString(), modifiers);
        QCoreApplication::processEvents();
    };
    view.tree()->setFocus();
    settle();
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Y, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(redos, 2);
    view.nameEdit()->show();
    view.nameEdit()->setFocus();
    settle();
    type("ab");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 1) << "the field undid its own typing";
    EXPECT_NE(view.nameEdit()->text(), QStringLiteral("ab"));
}

TEST_F(PropertyViewWidget, ActivatingAnEventWithoutHandlerShowsTheNewHandler) {
    view.setViewType(View::Event);
    std::vector<std::pair<QString, QString>> asked;
    QObject::connect(&view, &View::eventDoubleClicked, &view, [&asked](const QString& event, const QString& handler) {
        asked.emplace_back(event, handler);
        return false;
    });
    auto* click = new QFilterTreeWidgetItem(view.tree(), QStringList{QString(), "Click"});
    auto* change = new QFilterTreeWidgetItem(view.tree(), QStringList{QString(), "Change", "onChange"});
    view.activateRow(click);
    view.activateRow(change);
    EXPECT_EQ(asked, (std::vector<std::pair<QString, QString>>{{"Click", ""}, {"Change", "onChange"}}));
    EXPECT_EQ(click->text(View::ValueColumn), "onClick");
    EXPECT_FALSE(click->icon(View::NameColumn).isNull());
}

TEST_F(PropertyViewWidget, NewValueTextsReachExactlyOneRow) {
    textRow("title", "\"a\"", true);
    textRow("width", "10", false, TypeInfo::Integer());
    QFilterTreeWidgetItem* twin = view.addPropertyRow(nullptr, sym("height"), TypeInfo::Integer(), false, false, "1");
    view.placeEditor(twin, objects::ide::makeTextbox(context(), false, "1", &view, twin));
    QFilterTreeWidgetItem* twin2 = view.addPropertyRow(nullptr, sym("height2"), TypeInfo::Integer(), false, false, "2");
    twin2->setText(View::NameColumn, "height");

    view.updatePropertyTexts({{"title", "b"}, {"width", "20"}, {"height", "30"}, {"none", "1"}});
    EXPECT_EQ(view.editorOf(view.rowOf(sym("title")))->text(), "\"b\"") << "a string is quoted";
    EXPECT_EQ(view.rowOf(sym("title"))->checkState(View::RColumn), Qt::Unchecked);
    EXPECT_EQ(view.editorOf(view.rowOf(sym("width")))->text(), "20");
    EXPECT_EQ(view.editorOf(twin)->text(), "1") << "two rows of one name change nothing";
    EXPECT_TRUE(reports.empty());

    view.setPropertyText(sym("width"), "");
    EXPECT_FALSE(view.rowOf(sym("width"))->flags() & Qt::ItemIsUserCheckable);
    view.setPropertyText(sym("width"), "5");
    EXPECT_TRUE(view.rowOf(sym("width"))->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(view.editorOf(view.rowOf(sym("width")))->text(), "5");
    view.setPropertyText(sym("missing"), "5");

    view.clearView();
    EXPECT_EQ(view.rowOf(sym("width")), nullptr);
    EXPECT_EQ(view.tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(reports.empty());
}

// Emptying the view while an edit is open commits that edit while its row still stands; the
// editor, deleted later, reports nothing afterwards.
TEST_F(PropertyViewWidget, ClearingTheViewCommitsAnOpenEditOnce) {
    QFilterTreeWidgetItem* title = textRow("title", "\"a\"");
    QPointer<QPropertyItemTextbox> text = editor<QPropertyItemTextbox>(title);
    text->setEditFocus();
    settle();
    key(Qt::Key_End);
    type("b");
    view.clearView();
    EXPECT_EQ(reports, (std::vector<std::string>{"0 title=\"a\"b"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(view.tree()->hasFocus());
}

// The scripts rebuild the rows while they handle an edit or an event's activation: the widget
// touches none of the rows it held before.
TEST_F(PropertyViewWidget, ReceiversMayRebuildTheRowsWhileHandlingASignal) {
    QObject::connect(&view, &View::itemChanged, &view, [this] { view.clearView(); });
    QFilterTreeWidgetItem* title = textRow("title", "\"a\"");
    auto* text = editor<QPropertyItemTextbox>(title);
    text->setEditFocus();
    settle();
    key(Qt::Key_End);
    type("b");
    key(Qt::Key_Return);
    EXPECT_EQ(reports, (std::vector<std::string>{"0 title=\"a\"b"}));
    EXPECT_EQ(view.tree()->topLevelItemCount(), 0);

    view.setViewType(View::Event);
    QObject::connect(&view, &View::eventDoubleClicked, &view, [this] {
        view.clearView();
        return true;
    });
    auto* click = new QFilterTreeWidgetItem(view.tree(), QStringList{QString(), "Click"});
    view.activateRow(click);
    EXPECT_EQ(view.tree()->topLevelItemCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The context menu of a row offers one action, which activates the row: only for one object in
// the property views, and in the event view.
TEST_F(PropertyViewWidget, TheContextMenuActivatesItsRow) {
    QStringList asked;
    QObject::connect(&view, &View::propertyDoubleClicked, &view, [&asked](const QString& name) {
        asked << "property " + name;
        return false;
    });
    QObject::connect(&view, &View::eventDoubleClicked, &view, [&asked](const QString& event, const QString&) {
        asked << "event " + event;
        return false;
    });
    // Chooses the open menu's action; any menu of the view that is still open is closed, so
    // that the menu's own loop always ends.
    QStringList offered;
    const auto chooseFirst = [this, &offered] {
        QTimer::singleShot(0, &view, [this, &offered] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                offered << menu->actions().value(0)->text();
                menu->setActiveAction(menu->actions().value(0));
                QTest::keyClick(menu, Qt::Key_Return);
            }
            for (QMenu* open : view.findChildren<QMenu*>())
                open->hide();
        });
    };
    QFilterTreeWidgetItem* title = textRow("title", "\"a\"");
    settle();
    const QPoint at = view.tree()->visualItemRect(title).center();
    chooseFirst();
    emit view.tree()->customContextMenuRequested(at);
    // Armed again each time: a menu that wrongly opened would be closed, not waited for.
    view.setSeveralObjects(true);
    chooseFirst();
    emit view.tree()->customContextMenuRequested(at);
    chooseFirst();
    emit view.tree()->customContextMenuRequested(QPoint(5, view.tree()->viewport()->height() - 3));
    settle();

    view.setViewType(View::Event);
    new QFilterTreeWidgetItem(view.tree(), QStringList{QString(), "Click"});
    settle();
    chooseFirst();
    emit view.tree()->customContextMenuRequested(at);
    EXPECT_EQ(offered, (QStringList{"Jump to defined position", "Create or jump to event handler"}));
    EXPECT_EQ(asked, (QStringList{"property title", "event Click"}));
}

// Which declarations of an object's class chain become rows: only writable, published,
// effective ones without a leading "_"; a hidden or listed declaration hides the bases' one of
// the same name, a read-only or unpublished one does not; array-prototype properties only for
// arrays; the chain ends before the built-in classes.
TEST_F(PropertyViewWidget, ListsThePublishedWritableDeclarationsOfTheChain) {
    using PM = PropertyModifier;
    const PM rw = PM::Readable | PM::Writable;
    std::deque<ClassSpec> specs;
    specs.push_back(SpecDraft(u"T::Base")
                        .base(u"__builtin::__Object")
                        .property(u"a", TypeInfo::Integer())
                        .property(u"ro", TypeInfo::Integer(), PM::Readable)
                        .property(u"_x", TypeInfo::Integer())
                        .property(u"shadow", TypeInfo::String())
                        .property(u"hiddenBase", TypeInfo::Integer())
                        .property(u"laterBase", TypeInfo::Integer())
                        .property(u"proto", TypeInfo::Integer(), rw | PM::EnableIfArrayPrototype)
                        .property(u"gone", TypeInfo::Integer(), rw | PM::NoLongerEffective)
                        .build());
    specs.push_back(SpecDraft(u"T::Derived")
                        .base(u"T::Base")
                        .property(u"b", TypeInfo::Boolean())
                        .property(u"shadow", TypeInfo::String(), PM::Readable)
                        .property(u"hiddenBase", TypeInfo::Integer(), rw, Validator(), ApiInfo::hidden(1))
                        .property(u"laterBase", TypeInfo::Integer(), rw, Validator(), ApiInfo(9))
                        .meta(u"ide.hassubtype", true)
                        .build());
    const Class* derived = nullptr;
    for (const ClassSpec& spec : specs) {
        std::unique_ptr<Class> cls = Class::make(context(), spec, testFactory(), {});
        for (const PropertySpec& property : spec.properties(false))
            cls->registerMemberProperty(
                property.name(), property.apiInfo().avail,
                [name = property.name()](IJEXObject*) {
                    return name == sym("a") ? Variant(Primitive::Integer(7)) : Variant(Primitive::Boolean(true));
                },
                property.isWritable() ? Property::Setter([](IJEXObject*, Variant&&) {}) : Property::Setter(),
                property.type(), property.forArrayPrototype() ? NodeType::ArrayPrototype : NodeType::Normal);
        derived = &context().classManager().registerClass(std::move(cls), false);
    }
    const Reference::Local<IJEXObject> object = derived->allocate(sym("probe"), symbol_t());

    PropertyStates states;
    states[sym("<subType>")] = PropertyState{false, string_t(u"Number")};
    states[sym("shadow")] = PropertyState{true, string_t(u"x + 1")};
    view.buildPropertyRows(object, states, Reference::Local<IJEXObject>());
    QStringList shown;
    for (int i = 0; i < view.tree()->model()->rowCount(); ++i)
        shown << view.tree()->model()->index(i, View::NameColumn).data().toString();
    EXPECT_EQ(shown, (QStringList{"a", "b", "laterBase", "shadow"}));
    EXPECT_EQ(view.editorOf(view.rowOf(sym("a")))->text(), "7");
    EXPECT_NE(dynamic_cast<QPropertyItemComboBox*>(view.editorOf(view.rowOf(sym("b")))), nullptr);
    EXPECT_EQ(view.editorOf(view.rowOf(sym("shadow")))->text(), "x + 1");
    EXPECT_EQ(view.rowOf(sym("shadow"))->checkState(View::RColumn), Qt::Checked);
    EXPECT_EQ(view.nameEdit()->text(), "probe");
    // F1 on a row asks for the property in the class that declares it.
    for (const auto& [name, key] : {std::pair<const char*, const char*>{"a", "T::Base.a"}, {"b", "T::Derived.b"}}) {
        view.tree()->setCurrentItem(view.rowOf(sym(name)));
        EXPECT_EQ(view.helpKey(), QString::fromLatin1(key)) << name;
    }
    EXPECT_FALSE(view.subTypeBox()->isHidden()) << "the class declares sub-types";
    EXPECT_EQ(view.subTypeBox()->currentText(), "Number");
    EXPECT_TRUE(view.arrayButton()->isHidden());
    EXPECT_TRUE(reports.empty()) << "a build reports nothing";

    // By type: a group per class of the chain, the derived class first.
    view.setViewType(View::ByType);
    view.buildPropertyRows(object, states, Reference::Local<IJEXObject>());
    ASSERT_EQ(view.tree()->topLevelItemCount(), 2);
    EXPECT_EQ(view.tree()->topLevelItem(0)->text(0), "T::Derived");
    EXPECT_EQ(view.tree()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(view.tree()->topLevelItem(1)->text(0), "T::Base");
    EXPECT_EQ(view.tree()->topLevelItem(1)->childCount(), 3);
}

} // namespace
} // namespace jex::test

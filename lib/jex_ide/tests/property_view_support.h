#pragma once

// A property view on its own window with rows made the way the row builders make them, and a
// record of what it reports. Keys and clicks go through the window like a person's, so focus
// reasons and held buttons are what they would be.

#include "ui_script_support.h"

#include <jex_ide/objects/property_item.h>
#include <jex_ide/widgets/qjex_property_view.h>

#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {

class PropertyViewHost : public UiScript {
protected:
    using View = objects::ide::QJEXPropertyView;

    // Libraries built on the UI library name themselves, as for UiScript.
    explicit PropertyViewHost(const std::vector<string_t>& moreLibraries = {}) : UiScript(ApiVersion(8), moreLibraries) {}

    void SetUp() override {
        view.resize(420, 520);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.activateWindow();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QObject::connect(
            &view, &View::itemChanged, &view, [this](bool refExpr, const QString& name, const QString& value) {
                reports.push_back((refExpr ? "1 " : "0 ") + name.toStdString() + "=" + value.toStdString());
            });
    }

    static symbol_t sym(const char* name) { return symbol_t(string_t(QString::fromLatin1(name))); }

    static PropertySpec spec(const char* name, const TypeInfo& type, std::vector<CandidateInfo> candidates = {}) {
        return PropertySpec(ApiInfo(1), sym(name), PropertyModifier::Readable | PropertyModifier::Writable, type,
                            Validator(), candidates);
    }

    // A row with the text box, as the builders make one for a property without another editor.
    QFilterTreeWidgetItem* textRow(const char* name, const QString& text, bool refExpr = false,
                                   const TypeInfo& type = TypeInfo::String()) {
        QFilterTreeWidgetItem* row = view.addPropertyRow(nullptr, sym(name), type, false, refExpr, text);
        view.placeEditor(row, objects::ide::makeTextbox(context(), refExpr, text, &view, row));
        return row;
    }
    // A row with the editor the view chooses, or the text box.
    QFilterTreeWidgetItem* specRow(const PropertySpec& property, const Variant& value, const QString& text,
                                   const Class* owner = nullptr) {
        QFilterTreeWidgetItem* row = view.addPropertyRow(nullptr, property.name(), property.type(), false, false, text);
        QWidget* editor = view.createValueEditor(context(), owner, property, value, false, text, row);
        if (!editor)
            editor = objects::ide::makeTextbox(context(), false, text, &view, row);
        view.placeEditor(row, editor);
        return row;
    }

    template <class Editor>
    Editor* editor(QFilterTreeWidgetItem* row) {
        return dynamic_cast<Editor*>(view.editorOf(row));
    }

    // Mouse actions through the window at a point of one of its widgets.
    // The tree places its editors in a deferred layout, which runs first.
    QPoint inWindow(QWidget* widget, QPoint at = QPoint(-1, -1)) {
        settle();
        if (at.x() < 0)
            at = widget->rect().center();
        return widget->mapTo(&view, at);
    }
    void click(QWidget* widget, QPoint at = QPoint(-1, -1)) {
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(widget, at));
        QCoreApplication::processEvents();
    }
    void doubleClick(QWidget* widget) {
        const QPoint at = inWindow(widget);
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    void key(Qt::Key code, const QString& text = QString()) {
        QTest::sendKeyEvent(QTest::KeyAction::Click, view.windowHandle(), code, text, Qt::NoModifier);
        QCoreApplication::processEvents();
    }
    void type(const QString& text) {
        for (QChar c : text)
            key(Qt::Key(c.toUpper().unicode()), QString(c));
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    View view;
    std::vector<std::string> reports;
};

} // namespace jex::test

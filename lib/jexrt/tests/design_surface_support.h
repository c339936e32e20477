#pragma once

// For tests of the design surface: a document that records what the surface asks of it, and a
// window in which a form of display objects lies under the surface, each object's "x", "y",
// "width" and "height" being its widget's geometry divided by the object's scale.

#include "designer_support.h"

#include <jexrt/runtime/class_manager.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/root_widget.h>

#include <QObject>
#include <QWidget>

#include <cmath>
#include <memory>
#include <vector>

namespace jex::test {

class RecordingDesignHost : public QObject, public DesignWidgetHost {
public:
    explicit RecordingDesignHost(RootWidget* root) : root(root) {}

    QObject* designHostObject() override { return this; }
    RootWidget* designRootWidget() const override { return root; }
    QString designFilePath() const override { return filePath; }
    bool isDesignAttached() const override { return attached; }
    QString designScriptText() const override { return script; }
    QString designBuiltScript() const override { return script; }
    ICodeEditor* designCodeEditor() const override { return editor; }
    void captureDesignEditorText() override {}
    void setDesignScriptText(const QString& text) override { script = text; }
    void sendDesignDownStreamMessage(Message&& message) override { sent.push_back(std::move(message)); }
    void syncDesignConfig(bool initializing) override { configSyncs.push_back(initializing); }
    void updateDesignToolBar() override { ++toolBarUpdates; }

    // The messages of one command, in sending order.
    std::vector<Message> messages(const char16_t* command) const {
        std::vector<Message> found;
        for (const Message& message : sent)
            if (std::any_cast<string_t>(message.at(symbol_t(string_t(u"command")))) == string_t(command))
                found.push_back(message);
        return found;
    }

    RootWidget* root;
    QString filePath;
    QString script;
    bool attached = true;
    // The script's editor, with the undo history of the design's changes; none by default.
    ICodeEditor* editor = nullptr;
    std::vector<Message> sent;
    std::vector<bool> configSyncs;
    int toolBarUpdates = 0;
};

class DesignSurfaceTest : public DesignerTest {
protected:
    DesignSurfaceTest()
        : window(new QWidget()), rootWidget(new RootWidget(context())), host(rootWidget),
          formClass(geometryClass(SpecDraft(u"JEX::Common::UI::Form"))),
          buttonClass(geometryClass(SpecDraft(u"JEX::Common::UI::Button").meta(u"ide.move.allow", true))) {
        // As in a window actor, scripts name the UI classes without their namespace.
        manager().addUsingNamespace(namespace_t::fromString(string_t(u"JEX::Common::UI")));
        window->resize(400, 300);
        rootWidget->setParent(window.get());
        rootWidget->setGeometry(0, 0, 400, 300);
        design = new DesignWidget(window.get());
        design->setGeometry(0, 0, 400, 300);
        design->setFrameShape(QFrame::NoFrame);
        window->show();
    }

    // A class whose objects are display objects with their widgets' geometry as properties;
    // an object that a script declares gets a shown widget in the root widget.
    const Class& geometryClass(SpecDraft draft) {
        if (draft.super.empty())
            draft.base(u"__builtin::__Object");
        for (const char16_t* name : {u"x", u"y", u"width", u"height"})
            draft.property(name);
        RootWidget* widgets = rootWidget;
        std::unique_ptr<Class> made = Class::make(context(), keep(draft),
                                                  [widgets](ActorContext& c, const Class& k, const symbol_t& subType) {
                                                      auto object = Reference::Local<ScaledObject>::make(c, k, subType);
                                                      object->shown = new QWidget(widgets);
                                                      object->shown->show();
                                                      return Object(object);
                                                  },
                                                  {});
        for (int edge = 0; edge < 4; ++edge) {
            static const char16_t* const names[] = {u"x", u"y", u"width", u"height"};
            made->registerMemberProperty(
                sym(names[edge]), ApiVersion::undefined,
                [edge](IJEXObject* o) { return Variant(Primitive::Number(edgeOf(*static_cast<ScaledObject*>(o), edge))); },
                [edge](IJEXObject* o, Variant&& v) { setEdge(*static_cast<ScaledObject*>(o), edge, v.toNumber()); },
                TypeInfo::Unspecified(), NodeType::Normal);
        }
        // The other declared properties keep the object's stored value.
        for (const auto& entry : made->specTables().memberProperties[0])
            if (entry.first != sym(u"x") && entry.first != sym(u"y") && entry.first != sym(u"width") &&
                entry.first != sym(u"height"))
                made->registerMemberProperty(
                    entry.first, ApiVersion::undefined, [](IJEXObject* o) { return static_cast<TestObject*>(o)->stored; },
                    [](IJEXObject* o, Variant&& v) { static_cast<TestObject*>(o)->stored = std::move(v); },
                    TypeInfo::Unspecified(), NodeType::Normal);
        return manager().registerClass(std::move(made), false);
    }

    // A design-visible object over a new widget at the rectangle (in the parent's pixels).
    Object place(const Object& parent, const Class& c, const char16_t* name, const QRect& rect,
                 ScaleFactor scale = ScaleFactor()) {
        const Object object = child(parent, c, name);
        auto& shown = static_cast<ScaledObject&>(*object);
        QWidget* parentWidget = parent.get() == root().get() ? static_cast<QWidget*>(rootWidget) : widgetOf(parent);
        shown.shown->setParent(parentWidget);
        shown.shown->setGeometry(rect);
        shown.shown->show();
        shown.scale = scale;
        object->_addRootDirectNodeFlag();
        return object;
    }
    static QWidget* widgetOf(const Object& object) { return static_cast<ScaledObject&>(*object).shown; }

    void attach() { design->setup(&host, false); }

    std::unique_ptr<QWidget> window;
    RootWidget* rootWidget;
    RecordingDesignHost host;
    const Class& formClass;
    const Class& buttonClass;
    DesignWidget* design = nullptr;

private:
    static double edgeOf(const ScaledObject& o, int edge) {
        const QRect g = o.shown ? o.shown->geometry() : QRect();
        const double values[] = {g.x() / o.scale.horizontal, g.y() / o.scale.vertical, g.width() / o.scale.horizontal,
                                 g.height() / o.scale.vertical};
        return values[edge];
    }
    static void setEdge(ScaledObject& o, int edge, double value) {
        if (!o.shown)
            return;
        QRect g = o.shown->geometry();
        const int h = int(std::lround(value * o.scale.horizontal));
        const int v = int(std::lround(value * o.scale.vertical));
        switch (edge) {
        case 0: g.moveLeft(h); break;
        case 1: g.moveTop(v); break;
        case 2: g.setWidth(h); break;
        default: g.setHeight(v); break;
        }
        o.shown->setGeometry(g);
    }
};

} // namespace jex::test

// The class document: after the script document's design-time run, the tree of virtual objects
// that describes the file's declarations; scope paths without the root prefix.

#include <jexrt/widgets/ide_class_widget.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_mock_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/script_manager.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QDomElement>

#include <vector>

namespace jex {

namespace {

// The IDE library's virtual classes by the tag of the script model that each describes.
struct VirtualClasses {
    const Class& ns;
    const Class& cls;
    const Class& function;
    const Class& property;
    const Class& method;
    const Class& constant;
};

const Class& virtualClass(const ClassManager& classes, const char16_t* name) {
    return classes.get(qname_t::fromString(string_t(name)));
}

// A decimal attribute; missing or not a number reads as 0.
int declarationNumber(const QDomElement& element, const char* name) {
    return element.attribute(QString::fromLatin1(name)).toInt();
}

Variant virtualFlag(bool value) {
    return Variant(Primitive::Boolean(value));
}

class VirtualTreeBuilder {
public:
    VirtualTreeBuilder(ActorContext& context, const ScriptManager& model, const VirtualClasses& classes)
        : mContext(context), mModel(model), mClasses(classes) {}

    void build(const Reference::Local<IJEXObject>& parent, const QDomElement& element) {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            bool descend = false;
            const Reference::Local<IJEXObject> object = make(child, descend);
            if (!object)
                continue;
            object->_addRootDirectNodeFlag();
            parent->appendChild(object, symbol_t(string_t(child.attribute(QStringLiteral("name")))), Handle::Id());
            if (descend)
                build(object, child);
        }
    }

private:
    // The object for the element's tag, null for tags that describe nothing.
    Reference::Local<IJEXObject> make(const QDomElement& element, bool& descend) {
        const QString tag = element.tagName();
        descend = true;
        if (tag == QLatin1String("namespace") || tag == QLatin1String("package"))
            return initialised(mClasses.ns, {virtualFlag(tag == QLatin1String("package"))});
        if (tag == QLatin1String("class")) {
            const QString base = element.attribute(QStringLiteral("super_name"));
            const string_t superclass =
                base.isEmpty() ? string_t(u"JEX::Common::Core::Object") : resolve(element, base).spec().name().str();
            return initialised(mClasses.cls, {Variant(Primitive::String(superclass))});
        }
        if (tag == QLatin1String("object")) {
            const Class& cls = resolve(element, element.attribute(QStringLiteral("class")));
            return objects::builtin::MockObject::makeMock(
                mContext, cls, symbol_t(string_t(element.attribute(QStringLiteral("subtype")))));
        }
        descend = false;
        if (tag == QLatin1String("function"))
            return allocated(mClasses.function);
        if (tag == QLatin1String("method"))
            return initialised(mClasses.method, {virtualFlag(declarationNumber(element, "static") != 0)});
        if (tag == QLatin1String("property"))
            return initialised(mClasses.property, {virtualFlag(declarationNumber(element, "static") != 0),
                                                   virtualFlag(declarationNumber(element, "writable") == 0)});
        if (tag == QLatin1String("namespace_const") || tag == QLatin1String("dollar_const") ||
            tag == QLatin1String("class_const"))
            return allocated(mClasses.constant);
        return {};
    }

    static Reference::Local<IJEXObject> allocated(const Class& cls) {
        Reference::Local<IJEXObject> object = cls.allocate(symbol_t(), symbol_t());
        JEX_ASSERT(object);
        return object;
    }

    static Reference::Local<IJEXObject> initialised(const Class& cls, std::vector<Variant>&& arguments) {
        Reference::Local<IJEXObject> object = allocated(cls);
        const Method::Accessor init = object->method(symbol_t(string_t(u"<init>")), -1);
        JEX_ASSERT(init);
        init.invoke(std::move(arguments), false);
        return object;
    }

    // A class named in the script: from the global namespace (with the actor's using
    // declarations), else within the element's namespace.
    const Class& resolve(const QDomElement& element, const QString& name) const {
        const ClassManager& classes = mContext.classManager();
        try {
            return classes.get(qname_t::fromString(string_t(name)), namespace_t());
        } catch (const jex_exception& e) {
            if (!exceptions::SYS::is_ClassAccess_ClassNotFound(e))
                throw;
        }
        return classes.get(qname_t::fromString(mModel.getNamespace(element) + string_t(name)), namespace_t());
    }

    ActorContext& mContext;
    const ScriptManager& mModel;
    const VirtualClasses& mClasses;
};

} // namespace

IdeClassWidget::IdeClassWidget(AppContext& context, QWidget* parent) : IdeScriptWidget(context, parent) {}

IdeClassWidget::~IdeClassWidget() = default;

bool IdeClassWidget::completeBuild(ActorContext& context, const QString& text, const QUrl& url) {
    try {
        return buildVirtualClassTree(context, text, url);
    } catch (const jex_exception& e) {
        // A parse error, or a class name that no namespace of the file knows.
        Log::e(LogType::Ide, AppContext::formatExceptionString(e.info()));
        return false;
    }
}

bool IdeClassWidget::buildVirtualClassTree(ActorContext& context, const QString& text, const QUrl& url) {
    ScriptManager model;
    if (!model.parse(text, url))
        return false;
    const QDomElement top = model.getRootElement();
    int namespaces = 0;
    for (QDomElement e = top.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != QLatin1String("namespace") && e.tagName() != QLatin1String("package"))
            continue;
        if (++namespaces == 2) {
            Log::e(LogType::Ide,
                   string_t(QStringLiteral("IDE-1:1 ") + tr("There is only one namespace that can be described at the top level")));
            return false;
        }
    }
    const ClassManager& classes = context.classManager();
    const VirtualClasses virtualClasses{virtualClass(classes, u"JEX::IDE::__virtual::__Namespace"),
                                        virtualClass(classes, u"JEX::IDE::__virtual::__Class"),
                                        virtualClass(classes, u"JEX::IDE::__virtual::__Function"),
                                        virtualClass(classes, u"JEX::IDE::__virtual::__Property"),
                                        virtualClass(classes, u"JEX::IDE::__virtual::__Method"),
                                        virtualClass(classes, u"JEX::IDE::__virtual::__Constant")};
    const Reference::Local<IJEXObject> rootObject = context.rootObject();
    JEX_ASSERT(rootObject);
    VirtualTreeBuilder(context, model, virtualClasses).build(rootObject, top);
    return true;
}

void IdeClassWidget::onCurrentScopeChanged(const QString& path) {
    IdeScriptWidget::onCurrentScopeChanged(path.startsWith(QLatin1String("//.")) ? path.mid(3) : path);
}

} // namespace jex

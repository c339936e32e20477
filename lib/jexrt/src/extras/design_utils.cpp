// The design rules: inherited reads of "ide." metadata and the designer's object queries.

#include <jexrt/runtime/design_utils.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/display_interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>

#include <jexc/common/source_holder.h>
#include <jexc/common/token_type.h>
#include <jexc/jex5/lexer.h>

#include <jex/logging/log.h>

#include <QRegularExpression>
#include <QTabWidget>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

#include <string>

namespace jex {

namespace {

using Object = DesignUtils::Object;
using Mode = IJEXObject::EnumChildrenMode;
using objects::builtin::SimpleObject;

// Array elements in place of their holders.
constexpr Mode kChildListing = Mode::SkipArrayHolders | Mode::WithArrayElements;

const qname_t& key(const char16_t* text) {
    return qname_t::fromStringLiteral(text, std::char_traits<char16_t>::length(text));
}

bool isSimpleObject(const Object& object) {
    return object && object.cast<SimpleObject>();
}

bool isHidden(const Class& cls) {
    return cls.spec().apiInfo().isHidden();
}

// An object whose parent's class allows `childKey` (default true) and whose own class allows
// `ownKey` (default `ownDefault`); only generic objects qualify.
bool parentAndOwnRule(const Object& object, const char16_t* childKey, const char16_t* ownKey, bool ownDefault) {
    if (!isSimpleObject(object))
        return false;
    const Object parent = object->getParent();
    const bool child = parent && DesignUtils::readRule<bool>(parent->cls(), childKey, true);
    return child && DesignUtils::readRule<bool>(object->cls(), ownKey, ownDefault);
}

// The classes of the names, in order; false when the context is finishing or a name is unknown.
bool resolveClasses(ActorContext& context, const std::vector<qname_t>& names, std::vector<const Class*>& classes) {
    if (context.isFinishing())
        return false;
    for (const qname_t& name : names) {
        const Class* cls = context.classManager().find(name);
        if (!cls)
            return false;
        classes.push_back(cls);
    }
    return true;
}

} // namespace

const std::any* DesignUtils::findRule(const Class& cls, const char16_t* text) {
    const qname_t& name = key(text);
    for (const Class* c = &cls;; c = &c->super()) {
        const auto& metadata = c->spec().metadata();
        const auto it = metadata.find(name);
        if (it != metadata.end())
            return &it->second;
        if (!c->hasSuper())
            return nullptr;
    }
}

std::vector<qname_t> DesignUtils::readClassList(const Class& cls, const char16_t* text) {
    const std::any* value = findRule(cls, text);
    if (!value)
        return {};
    if (const auto* one = std::any_cast<qname_t>(value))
        return {*one};
    if (const auto* list = std::any_cast<std::vector<qname_t>>(value))
        return *list;
    return {};
}

bool DesignUtils::inheritsFrom(const Class& cls, const std::vector<qname_t>& names) {
    for (const qname_t& name : names)
        if (cls.inheritsFrom(name))
            return true;
    return false;
}

Object DesignUtils::findObjectByPathName(ActorContext& context, const string_t& pathName) {
    if (context.isFinishing())
        return {};
    const std::vector<string_t> segments = pathName.split(u'.');
    if (segments.front() != string_t(u"root"))
        return {};
    Object root = context.rootObject();
    if (segments.size() == 1)
        return root;
    Object found = findDescendantObjectByPathName(root, std::list<string_t>(segments.begin() + 1, segments.end()));
    // A question whose answer may be "none": a renamed or deleted object's old path is asked
    // for in ordinary work.
    if (!found)
        Log::d(LogType::Other, [&](QTextStream& s) {
            s << "findObjectByPathName: object not found, pathName=" << pathName.q_str();
        });
    return found;
}

Object DesignUtils::findDescendantObjectByPathName(Object start, const std::list<string_t>& segments) {
    static const QRegularExpression element(QStringLiteral("^([^\\[]+)\\[([^\\]]*)\\]$"));
    Object current = std::move(start);
    for (const string_t& segment : segments) {
        const QString text = segment.q_str();
        const QRegularExpressionMatch match = element.match(text);
        if (!match.hasMatch()) {
            current = current->getChild(symbol_t::fromString(segment));
        } else {
            Object child = current->getChild(symbol_t::fromString(string_t(match.captured(1))));
            const QString index = match.captured(2);
            if (child && !index.isEmpty()) {
                const std::int64_t i = string_t::toInteger(index);
                const auto holder = child.cast<IJEXArrayHolder>();
                child = holder && i >= 0 && std::uint64_t(i) < holder->getArraySize() ? holder->getArrayItemAt(std::uint64_t(i))
                                                                                       : Object();
            }
            current = std::move(child);
        }
        if (!current)
            return {};
    }
    return current;
}

long long DesignUtils::arraySize(Object object) {
    if (object->nodeType() == NodeType::ArrayHolder)
        return (long long)object.cast<IJEXArrayHolder>()->getArraySize();
    const Reference::Local<IJEXArrayHolder> holder = object->getArrayHolder();
    return holder ? (long long)holder->getArraySize() : -1;
}

const Class* DesignUtils::getCommonClass(const std::vector<Object>& objects) {
    if (objects.empty())
        return nullptr;
    for (const Class* candidate = &objects.front()->cls();; candidate = &candidate->super()) {
        bool common = true;
        for (const Object& object : objects)
            if (!object->cls().inheritsFrom(candidate->spec())) {
                common = false;
                break;
            }
        if (common)
            return candidate;
        if (!candidate->hasSuper())
            return nullptr;
    }
}

const Class* DesignUtils::getCommonClass(const QList<Object>& objects) {
    return getCommonClass(std::vector<Object>(objects.begin(), objects.end()));
}

QWidget* DesignUtils::getObjectWidget(Object object) {
    if (!isSimpleObject(object))
        return nullptr;
    const auto* display = dynamic_cast<const IJEXDisplayObject*>(object.get());
    return display ? display->widget() : nullptr;
}

string_t DesignUtils::getObjectHierarchicalVisibility(Object object) {
    QWidget* widget = getObjectWidget(object);
    if (!widget)
        return {};
    QString digits = widget->isVisible() ? QStringLiteral("1") : QStringLiteral("0");
    for (const Object& child : object->getChildren(kChildListing))
        if (getObjectWidget(child) && isObjectEditable(child) && isObjectVisible(child))
            digits += getObjectHierarchicalVisibility(child).q_str();
    return string_t(digits);
}

string_t DesignUtils::getStringJexFormula(const string_t& text) {
    static const char kHex[] = "0123456789abcdef";
    const QString source = text.q_str();
    QString out;
    out.reserve(source.size() + 2);
    out += u'"';
    for (const QChar c : source) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        default:
            if (u < 0x20) {
                out += QLatin1String("\\x");
                out += QLatin1Char(kHex[u >> 4]);
                out += QLatin1Char(kHex[u & 0xF]);
            } else {
                out += c;
            }
        }
    }
    out += u'"';
    return string_t(out);
}

bool DesignUtils::isAppendable(const Class& cls) {
    return !isHidden(cls);
}

bool DesignUtils::isAppendable(Object parent, const Class& candidate) {
    return isAppendable(std::move(parent), std::vector<const Class*>{&candidate});
}

bool DesignUtils::isAppendable(Object parent, const std::vector<const Class*>& candidates) {
    if (!parent)
        return false;
    const Class& p = parent->cls();
    const std::vector<qname_t> allowed = readClassList(p, u"ide.child.allow");
    const int limit = readRule<int>(p, u"ide.child.max.count", -1);
    const std::vector<qname_t> limited = readClassList(p, u"ide.child.max.class");

    long long count = 0;
    if (isSimpleObject(parent) && !limited.empty())
        for (const Object& child : parent->getChildren(kChildListing))
            if (inheritsFrom(child->cls(), limited))
                ++count;

    for (const Class* c : candidates) {
        if (!c)
            continue;
        if (isHidden(*c) || c->spec().features(ClassFeature::KindMask) != ClassFeature::None)
            return false;
        if (!readRule<bool>(*c, u"ide.append.allow", true))
            return false;
        const std::vector<qname_t> parents = readClassList(*c, u"ide.parent.allow");
        if (!parents.empty() && !inheritsFrom(p, parents))
            return false;
        if (!allowed.empty() && c->inheritsFrom(key(u"JEX::Common::UI::DisplayObject")) && !inheritsFrom(*c, allowed))
            return false;
        if (limit > 0 && inheritsFrom(*c, limited) && ++count > limit)
            return false;
    }
    return true;
}

bool DesignUtils::isAppendable(ActorContext& context, Object parent, const std::vector<qname_t>& candidates) {
    std::vector<const Class*> classes;
    return resolveClasses(context, candidates, classes) && isAppendable(std::move(parent), classes);
}

bool DesignUtils::isArrayable(Object object) {
    if (!object)
        return false;
    const NodeType node = object->nodeType();
    if (node == NodeType::ArrayHolder || node == NodeType::ArrayElement)
        return true;
    if (!isSimpleObject(object) || object->cls().spec().features(ClassFeature::Cloneable) == ClassFeature::None)
        return false;
    return parentAndOwnRule(object, u"ide.child.array.allow", u"ide.array.allow", true);
}

bool DesignUtils::isMovable(Object object) {
    return parentAndOwnRule(object, u"ide.child.move.allow", u"ide.move.allow", false);
}

bool DesignUtils::isMovable(Object parent, const std::vector<const Class*>& classes) {
    if (!parent)
        return false;
    const bool childMove = readRule<bool>(parent->cls(), u"ide.child.move.allow", true);
    for (const Class* c : classes)
        if (c && (!childMove || !readRule<bool>(*c, u"ide.move.allow", false)))
            return false;
    return true;
}

bool DesignUtils::isMovable(ActorContext& context, Object parent, const std::vector<qname_t>& classes) {
    std::vector<const Class*> resolved;
    return resolveClasses(context, classes, resolved) && isMovable(std::move(parent), resolved);
}

bool DesignUtils::isResizable(Object object) {
    return parentAndOwnRule(object, u"ide.child.resize.allow", u"ide.resize.allow", true);
}

bool DesignUtils::isNamingAvailable(const Class& cls) {
    if (isHidden(cls))
        return false;
    return cls.spec().isIdePlaceable() || readRule<bool>(cls, u"ide.naming.allow", false);
}

bool DesignUtils::isRubberbandAvailable(Object object) {
    return object && readRule<bool>(object->cls(), u"ide.rubberband.allow", false);
}

bool DesignUtils::isObjectEditable(Object object) {
    return object->isRootDirectNode();
}

bool DesignUtils::isObjectVisible(Object object) {
    if (!object)
        return false;
    const bool named = !object->name().empty();
    if (object->nodeType() == NodeType::ArrayHolder)
        return named && object.cast<IJEXArrayHolder>()->getArraySize() == 0;
    if (const Reference::Local<IJEXArrayHolder> holder = object->getArrayHolder()) {
        if (object->getArrayElementIndex() > 0)
            return false;
        return named && holder->getArraySize() != 0;
    }
    return named;
}

bool DesignUtils::isDesignVisible(Object object) {
    QWidget* widget = getObjectWidget(object);
    if (!isObjectVisible(object) || !isObjectEditable(object) || !widget || !widget->isVisible())
        return false;
    if (!object->cls().inheritsFrom(key(u"JEX::Common::UI::TabForm")))
        return true;
    const Object parent = object->getParent();
    if (!parent || !parent->cls().inheritsFrom(key(u"JEX::Common::UI::TabFrame")))
        return true;
    auto* tabs = qobject_cast<QTabWidget*>(getObjectWidget(parent));
    if (!tabs)
        return true;
    std::int64_t index = parent->property(symbol_t::fromStringLiteral(u"value", 5), -1).get().toInteger();
    if (index < 0 || index >= tabs->count())
        index = tabs->currentIndex();
    return tabs->widget(int(index)) == widget;
}

bool DesignUtils::isValidSymbol(const symbol_t& symbol) {
    compiler::common::SourceHolder source(QUrl(), string_t(symbol.str()));
    compiler::jex5::Lexer lexer(source);
    if (lexer.tokens().size() != 2)
        return false;
    return lexer.nextToken().type == compiler::common::TokenType::Symbol;
}

} // namespace jex

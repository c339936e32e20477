// Menus of the display object: menu documents (XML, or JSON read as XML) turned into menu bars
// and menus, and the popup menu built from a document or from a list of texts, arrays and
// objects with children.

#include <jex_ui/objects/display_object.h>

#include "base/ui_declaration.h"

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/xml_document_object.h>

#include <jexrt/interfaces/array_interface.h>

#include <jex/logging/log.h>

#include <QAction>
#include <QCursor>
#include <QDomDocument>
#include <QDomElement>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace jex::objects::ui {

namespace {

constexpr std::int64_t kDeepestLevel = 20;

// The document element of a JSON or XML document object; null for any other value.
QDomElement documentElement(const Variant& value) {
    if (const auto* json = dynamic_cast<const core::JsonDocumentObject*>(value.object()))
        return json->outputXml().documentElement();
    if (const auto* xml = dynamic_cast<const core::XmlDocumentObject*>(value.object()))
        return xml->node().toDocument().documentElement();
    return QDomElement();
}

// How a menu document is written, for the warning about one written otherwise.
const char* const kMenuShape =
    "; a menu's and an item's title and id are attributes, in a JSON document \"@title\" and \"@id\" members: "
    "{\"menu\": [{\"@title\": \"File\", \"menuitem\": [{\"@title\": \"Open\", \"@id\": \"open\"}]}]}";

// The first place where the document reads as a shape that a writer guesses, which builds no
// menu or an empty one: a bar's document element without a <menu>, or a <menu> or <menuitem>
// that gives its title or id as an element rather than an attribute (the JSON member without
// "@"). Empty when there is none.
QString guessedShape(const QDomElement& element, bool bar, std::int64_t level = 0) {
    if (bar && element.firstChildElement(QStringLiteral("menu")).isNull())
        return QStringLiteral("<%1> holds no <menu> element, so the menu bar stays empty").arg(element.tagName());
    if (level >= kDeepestLevel)
        return QString();
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag != QLatin1String("menu") && tag != QLatin1String("menuitem"))
            continue;
        for (const char* name : {"title", "id"}) {
            const QString attribute = QString::fromLatin1(name);
            if (!child.hasAttribute(attribute) && !child.firstChildElement(attribute).isNull()) {
                const QString title = child.attribute(QStringLiteral("title"));
                return QStringLiteral("<%1>%2 gives its %3 as an element <%3>, which is no item")
                    .arg(tag, title.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(title), attribute);
            }
        }
        if (QString inner = guessedShape(child, false, level + 1); !inner.isEmpty())
            return inner;
    }
    return QString();
}

void warnOfGuessedShape(const QDomElement& root, bool bar) {
    const QString shape = guessedShape(root, bar);
    if (!shape.isEmpty())
        Log::w(LogType::ClsLib, [&](QTextStream& s) { s << "menu document: " << shape << kMenuShape; }, false);
}

// "checked" and "grayed" count only when exactly "true".
void applyStates(QAction* action, const QDomElement& element) {
    if (element.attribute(QStringLiteral("checked")) == QLatin1String("true")) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (element.attribute(QStringLiteral("grayed")) == QLatin1String("true"))
        action->setEnabled(false);
}

// Builds a popup menu from the item list. An array met again inside itself would number its
// items without end, so it is refused.
class PopupItems {
public:
    void add(QMenu* menu, const Variant& value, std::int64_t number) {
        std::vector<Variant> elements;
        if (arrayElements(value, elements)) {
            const Guard guard(*this, value.object());
            for (std::size_t k = 0; k < elements.size(); ++k)
                add(menu, elements[k], number + std::int64_t(k));
            return;
        }
        if (IJEXObject* object = value.object()) {
            const auto children = object->getChildren(IJEXObject::EnumChildrenMode::SkipArrayHolders |
                                                      IJEXObject::EnumChildrenMode::WithArrayElements);
            if (!children.empty()) {
                QMenu* submenu = menu->addMenu(value.toString().q_str());
                for (std::size_t i = 0; i < children.size(); ++i)
                    add(submenu, Variant(children[i]), number * 100 + std::int64_t(i) + 1);
                return;
            }
        }
        const QString text = value.toString().q_str();
        if (text == QLatin1String("-")) {
            menu->addSeparator();
            return;
        }
        QAction* action = menu->addAction(text.startsWith(QLatin1Char('*')) || text.startsWith(QLatin1Char('~'))
                                              ? text.mid(1)
                                              : text);
        action->setData(QString::number(number));
        if (text.startsWith(QLatin1Char('*'))) {
            action->setCheckable(true);
            action->setChecked(true);
        } else if (text.startsWith(QLatin1Char('~'))) {
            action->setEnabled(false);
        }
    }

    // The elements of a script array or an array holder; false for any other value.
    bool arrayElements(const Variant& value, std::vector<Variant>& elements) const {
        IJEXObject* object = value.object();
        if (const auto* array = dynamic_cast<const core::ArrayObject*>(object)) {
            for (std::int64_t i = 0; array->hasArrayElement(i); ++i)
                elements.push_back(array->getArrayElement(i));
            return true;
        }
        if (auto* holder = dynamic_cast<IJEXArrayHolder*>(object)) {
            for (std::uint64_t i = 0, size = holder->getArraySize(); i < size; ++i)
                elements.emplace_back(holder->getArrayItemAt(i));
            return true;
        }
        return false;
    }

    // Marks an array as being walked while it is.
    class Guard {
    public:
        Guard(PopupItems& items, const IJEXObject* array) : mItems(items) {
            if (std::find(items.mOpen.begin(), items.mOpen.end(), array) != items.mOpen.end())
                throw exceptions::SYS::MethodAccess_InvalidArgs();
            items.mOpen.push_back(array);
        }
        ~Guard() { mItems.mOpen.pop_back(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        PopupItems& mItems;
    };

private:
    std::vector<const IJEXObject*> mOpen;
};

// The chosen item's data read as a number and truncated toward zero; 0 for no number.
std::int64_t itemNumber(const QAction* chosen) {
    if (!chosen)
        return 0;
    bool ok = false;
    const double number = chosen->data().toString().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return 0;
    return std::int64_t(std::trunc(number));
}

} // namespace

bool DisplayObject::createMenuBarFromDocument(ActorContext&, QMenuBar* bar, const Variant& document) {
    const QDomElement root = documentElement(document);
    if (root.isNull())
        return false;
    warnOfGuessedShape(root, true);
    for (QDomElement menuElement = root.firstChildElement(QStringLiteral("menu")); !menuElement.isNull();
         menuElement = menuElement.nextSiblingElement(QStringLiteral("menu"))) {
        // The bar's menus have no parent widget: the bar owns them through their actions.
        auto* menu = new QMenu(menuElement.attribute(QStringLiteral("title")), bar);
        createMenuFromDomNode(menuElement, menu, 0);
        applyStates(bar->addMenu(menu), menuElement);
    }
    return true;
}

bool DisplayObject::createMenuFromDocument(ActorContext&, QMenu* menu, const Variant& document) {
    const QDomElement root = documentElement(document);
    if (root.isNull())
        return false;
    warnOfGuessedShape(root, false);
    createMenuFromDomNode(root, menu, 0);
    return true;
}

void DisplayObject::setMenuBarDocument(ActorContext& context, QMenuBar* bar, const Variant& document) {
    bar->clear();
    if (document.isNullReference())
        return;
    if (!createMenuBarFromDocument(context, bar, document))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
}

void DisplayObject::createMenuFromDomNode(const QDomNode& node, QMenu* menu, std::int64_t level) {
    if (level >= kDeepestLevel)
        return;
    for (QDomElement element = node.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("menuitem")) {
            const QString title = element.attribute(QStringLiteral("title"));
            if (element.hasChildNodes()) {
                createMenuFromDomNode(element, menu->addMenu(title), level + 1);
                continue;
            }
            const QString id = element.attribute(QStringLiteral("id"));
            if (id.isEmpty())
                continue;
            QAction* action = menu->addAction(title);
            action->setData(id);
            applyStates(action, element);
        } else if (tag == QLatin1String("separator")) {
            menu->addSeparator();
        }
    }
}

// The menu is a child of the widget only while it is open: a menu kept after every call
// would pile up on the widget.
Variant DisplayObject::fncPopupMenu(std::vector<Variant>&& args) {
    auto menu = std::make_unique<QMenu>(mWidget.data());
    if (args.empty() || !createMenuFromDocument(context(), menu.get(), args[0])) {
        PopupItems items;
        std::int64_t counter = 1;
        for (const Variant& argument : args) {
            std::vector<Variant> elements;
            if (items.arrayElements(argument, elements)) {
                const PopupItems::Guard guard(items, argument.object());
                for (const Variant& element : elements)
                    items.add(menu.get(), element, counter++);
            } else {
                items.add(menu.get(), argument, counter++);
            }
        }
    }
    // The widget may go while the menu runs its own event loop, and the menu with it.
    QPointer<QMenu> open(menu.get());
    const QAction* chosen = menu->exec(QCursor::pos());
    const std::int64_t number = open ? itemNumber(chosen) : 0;
    if (!open)
        menu.release();
    return Variant(Primitive::Integer(number));
}

} // namespace jex::objects::ui

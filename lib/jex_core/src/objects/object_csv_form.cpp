// The CSV form of object trees: "<<" with a CSV document on an array fills row r into element
// r, each column into the property (or child's default value) that its name leads to.

#include <jex_core/objects/object.h>

#include "objects/member_names.h"

#include <jex_core/objects/csv_document_object.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>

#include <QStringList>

#include <utility>
#include <vector>

namespace jex::objects::core {

namespace {

using Path = std::vector<symbol_t>;

// One path per column: from its name, else from the prototype's children, else the array's
// own default value for column 0.
std::vector<Path> columnPaths(const IJEXObject& prototype, const CsvDocumentObject& csv) {
    std::vector<Path> paths;
    const std::vector<string_t>& names = csv.getColumnNames();
    if (!names.empty()) {
        for (const string_t& name : names) {
            Path path;
            const QString text = name.q_str();
            if (!text.isEmpty()) {
                const QStringList segments = text.split(QLatin1Char('.'));
                for (int i = 0; i < segments.size(); ++i)
                    path.push_back(i == 0 && segments[i].isEmpty() ? prototype.name()
                                                                    : symbol_t(string_t(segments[i])));
            }
            paths.push_back(std::move(path));
        }
        return paths;
    }
    const std::vector<IJEXObject::LocalReference> children =
        prototype.getChildren(IJEXObject::EnumChildrenMode::SkipArrayHolders |
                              IJEXObject::EnumChildrenMode::WithArrayElements |
                              IJEXObject::EnumChildrenMode::SkipHiddenNames);
    for (const IJEXObject::LocalReference& child : children) {
        if (static_cast<std::int64_t>(paths.size()) >= csv.getColumns())
            break;
        paths.push_back({child->name()});
    }
    if (paths.empty())
        paths.push_back({prototype.name()});
    return paths;
}

} // namespace

Reference::Local<IJEXObject> Object::objectFromPath(const Reference::Local<IJEXObject>& element,
                                                    const std::vector<symbol_t>& path, symbol_t& property) const {
    property = defaultName();
    std::size_t first = 0;
    if (!path.empty() && path[0] == name())
        first = 1;
    Reference::Local<IJEXObject> reached = element;
    for (std::size_t i = first; i < path.size(); ++i) {
        Reference::Local<IJEXObject> child = reached->getChild(path[i]);
        if (child) {
            reached = std::move(child);
            continue;
        }
        // The last segment of a path of two or more names a property of the object reached.
        if (i + 1 == path.size() && path.size() >= 2) {
            property = path[i];
            return reached;
        }
        return Reference::Local<IJEXObject>();
    }
    return reached;
}

void Object::loadCsv(Reference::Local<IJEXObject>&& document) {
    if (!isArrayPrototype())
        return;
    const auto& csv = *static_cast<CsvDocumentObject*>(document.get());
    const std::vector<Path> paths = columnPaths(*this, csv);
    const Reference::Local<IJEXArrayHolder> array = getArrayHolder();
    const std::int64_t rows = csv.getRows();
    const bool filledFromEmpty = array->getArraySize() == 0;
    if (filledFromEmpty)
        for (std::int64_t r = 0; r < rows; ++r)
            array->appendArrayItem(LocalReference(), ~std::uint64_t(0));
    for (std::int64_t r = 0; r < rows && static_cast<std::uint64_t>(r) < array->getArraySize(); ++r) {
        const LocalReference element = array->getArrayItemAt(static_cast<std::uint64_t>(r));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i].empty() || !element)
                continue;
            symbol_t propertyName;
            const LocalReference target = objectFromPath(element, paths[i], propertyName);
            if (!target)
                continue;
            string_t cell;
            csv.getCell(r, static_cast<std::int64_t>(i), cell);
            target->property(propertyName, -1).set(Variant(Primitive::String(std::move(cell))), false);
        }
    }
    // A visible array lays its new elements out once.
    if (filledFromEmpty && context().mode() == ContextMode::Window &&
        cls().inheritsFrom(qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject"))))
        if (const Method::Accessor layout = method(symbol_t::fromStringLiteral(u"<updateLayout>", 14), -1))
            layout.invoke({}, false);
}

} // namespace jex::objects::core

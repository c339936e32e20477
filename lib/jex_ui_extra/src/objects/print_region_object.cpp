// The print region: the row index over its records and headers, cells and
// column names, the region as a table, and the key breaks sent to the breaking row's record.

#include <jex_ui_extra/objects/print_region_object.h>

#include <jex_ui_extra/objects/header_field_object.h>
#include <jex_ui_extra/objects/print_header_object.h>
#include <jex_ui_extra/objects/print_record_object.h>

#include "objects/printing_declaration.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

namespace jex::objects::printing {

namespace {

std::int64_t packRegionEntry(std::int64_t source, std::int64_t element) {
    return std::int64_t((std::uint64_t(std::uint32_t(element)) << 32) | std::uint32_t(source));
}
std::int64_t regionEntrySource(std::int64_t entry) { return std::int32_t(std::uint32_t(std::uint64_t(entry))); }
std::int64_t regionEntryElement(std::int64_t entry) { return std::int32_t(std::uint32_t(std::uint64_t(entry) >> 32)); }

// The prototype of an array of records, or null.
PrintRecordObject* recordArrayPrototype(IJEXObject* object, IJEXArrayHolder** holderOut) {
    if (object == nullptr || !object->isArrayHolder())
        return nullptr;
    auto* holder = dynamic_cast<IJEXArrayHolder*>(object);
    if (holder == nullptr)
        return nullptr;
    *holderOut = holder;
    return dynamic_cast<PrintRecordObject*>(holder->getArrayPrototype().get());
}

constexpr std::uint64_t kRegionAtEnd = ~std::uint64_t(0);

} // namespace

PrintRegionObject::PrintRegionObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ContainerObject(context, cls, name), mFrame(new QJEXPrintRegionFrame) {
    mFrame->setFocusPolicy(Qt::StrongFocus);
    setWidget(mFrame);
    setBgColor(QBrush(QColor(255, 255, 255, 0)));
    DisplayObject::setScroll(ui::constants::SCROLL_NONE);
}

PrintRegionObject::~PrintRegionObject() = default;

std::unique_ptr<Class> PrintRegionObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintRegionObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> PrintRegionObject& { return *static_cast<PrintRegionObject*>(o); };
    cls->registerMemberProperty(
        sym(u"pageRows"), kPrintApi, [of](IJEXObject* o) { return integerValue(of(o).mPageRows); },
        [of](IJEXObject* o, Variant&& v) { of(o).setPageRows(v.toInteger()); }, TypeInfo::Integer(false), kNode);
    cls->registerMemberMethod(
        sym(u"<<"), kPrintApi,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncInputOperator(std::move(args)); }, kNode);
    return cls;
}

void PrintRegionObject::setPageRows(std::int64_t rows) {
    mPageRows = rows;
    recalcSize(false);
}

void PrintRegionObject::setScroll(ui::constants::ScrollBarType) {}

void PrintRegionObject::clearRowIndex() const {
    mRowIndex.reset();
    mPageIndex.reset();
}

void PrintRegionObject::addWidget(ui::DisplayObject& child) {
    ContainerObject::addWidget(child);
    clearRowIndex();
    clearColumnWidth();
    // A row's record made on first access takes its place at the next sync.
    recalcSize(false);
}

void PrintRegionObject::removeWidget(ui::DisplayObject& child) {
    clearRowIndex();
    clearColumnWidth();
    mNeedRecalc = true;
    regSync();
    ContainerObject::removeWidget(child);
}

void PrintRegionObject::onCloning(IJEXObject& clone) const {
    ContainerObject::onCloning(clone);
    JEX_ASSERT(dynamic_cast<PrintRegionObject*>(&clone) != nullptr);
}

// --- the row index ---

const PrintRegionObject::RowIndex& PrintRegionObject::buildRowIndex() const {
    if (mRowIndex)
        return *mRowIndex;
    auto index = std::make_unique<RowIndex>();
    enumChildren(
        [&](LocalReference&& child) {
            IJEXArrayHolder* holder = nullptr;
            if (PrintRecordObject* prototype = recordArrayPrototype(child.get(), &holder)) {
                const auto s = std::int64_t(index->sources.size());
                const bool headers = dynamic_cast<PrintHeaderObject*>(prototype) != nullptr;
                index->sources.emplace_back(child);
                for (std::uint64_t i = 0; i < holder->getArraySize(); ++i) {
                    // A row without a record shows as the prototype it would be copied from.
                    const LocalReference element = holder->existingArrayItemAt(i);
                    auto* record = element ? dynamic_cast<PrintRecordObject*>(element.get()) : prototype;
                    if (record == nullptr || !record->isVisible() || record->rowHeight() <= 0)
                        continue;
                    (headers ? index->headers : index->rows).push_back(packRegionEntry(s, std::int64_t(i)));
                }
            } else if (auto* record = dynamic_cast<PrintRecordObject*>(child.get())) {
                const auto s = std::int64_t(index->sources.size());
                index->sources.emplace_back(child);
                (dynamic_cast<PrintHeaderObject*>(record) != nullptr ? index->headers : index->rows)
                    .push_back(packRegionEntry(s, 0));
            }
        },
        EnumChildrenMode::None);
    mRowIndex = std::move(index);
    return *mRowIndex;
}

Reference::Local<PrintRecordObject> PrintRegionObject::resolveEntry(std::int64_t entry) const {
    const RowIndex& index = buildRowIndex();
    const std::int64_t s = regionEntrySource(entry);
    if (s < 0 || s >= std::int64_t(index.sources.size()))
        return {};
    const LocalReference source = index.sources[std::size_t(s)].toLocal();
    if (!source)
        return {};
    if (source->isArrayHolder()) {
        auto* holder = dynamic_cast<IJEXArrayHolder*>(source.get());
        const std::int64_t element = regionEntryElement(entry);
        if (holder == nullptr || element < 0 || std::uint64_t(element) >= holder->getArraySize())
            return {};
        return holder->getArrayItemAt(std::uint64_t(element)).cast<PrintRecordObject>();
    }
    return source.cast<PrintRecordObject>();
}

PrintRegionRow PrintRegionObject::entryRow(std::int64_t entry) const {
    const RowIndex& index = buildRowIndex();
    const std::int64_t s = regionEntrySource(entry);
    PrintRegionRow row;
    if (s < 0 || s >= std::int64_t(index.sources.size()))
        return row;
    const LocalReference source = index.sources[std::size_t(s)].toLocal();
    if (!source)
        return row;
    if (!source->isArrayHolder()) {
        row.record = source.cast<PrintRecordObject>();
        return row;
    }
    auto* holder = dynamic_cast<IJEXArrayHolder*>(source.get());
    const std::int64_t element = regionEntryElement(entry);
    if (holder == nullptr || element < 0 || std::uint64_t(element) >= holder->getArraySize())
        return row;
    row.slot = element;
    row.record = holder->existingArrayItemAt(std::uint64_t(element)).cast<PrintRecordObject>();
    if (!row.record)
        row.prototype = holder->getArrayPrototype().cast<PrintRecordObject>();
    return row;
}

PrintRegionRow PrintRegionObject::rowAt(std::int64_t n) const {
    const RowIndex& index = buildRowIndex();
    if (n < 0 || n >= std::int64_t(index.rows.size()))
        return {};
    return entryRow(index.rows[std::size_t(n)]);
}

Reference::Local<PrintRecordObject> PrintRegionObject::getRow(std::int64_t n) const {
    const RowIndex& index = buildRowIndex();
    if (n < 0 || n >= std::int64_t(index.rows.size()))
        return {};
    return resolveEntry(index.rows[std::size_t(n)]);
}

Reference::Local<PrintHeaderObject> PrintRegionObject::getHeader(std::int64_t n) const {
    const RowIndex& index = buildRowIndex();
    if (n < 0 || n >= std::int64_t(index.headers.size()))
        return {};
    return resolveEntry(index.headers[std::size_t(n)]).cast<PrintHeaderObject>();
}

std::int64_t PrintRegionObject::rowCount() const { return std::int64_t(buildRowIndex().rows.size()); }
std::int64_t PrintRegionObject::headerCount() const { return std::int64_t(buildRowIndex().headers.size()); }

void PrintRegionObject::eachEntry(const std::vector<std::int64_t>& entries,
                                  const std::function<bool(const PrintRegionRow&, std::int64_t)>& visit, std::int64_t first,
                                  std::int64_t last, bool make) const {
    const auto count = std::int64_t(entries.size());
    const std::int64_t start = first < 0 ? 0 : first;
    if (last < 0)
        last = count - start;
    const std::int64_t end = std::min(last, count);
    PrintRegionRow made;
    for (std::int64_t n = start; n < end; ++n) {
        const std::int64_t entry = entries[std::size_t(n)];
        if (make)
            made.record = resolveEntry(entry);
        const PrintRegionRow& row = make ? made : entryRow(entry);
        if ((row.record || row.prototype) && !visit(row, n))
            return;
    }
}

void PrintRegionObject::eachRow(const std::function<bool(const PrintRegionRow&, std::int64_t)>& visit, std::int64_t first,
                                std::int64_t last) const {
    eachEntry(buildRowIndex().rows, visit, first, last, false);
}

void PrintRegionObject::eachHeader(const std::function<bool(PrintHeaderObject&, std::int64_t)>& visit, std::int64_t first,
                                   std::int64_t last) const {
    eachEntry(
        buildRowIndex().headers,
        [&](const PrintRegionRow& row, std::int64_t n) {
            auto* header = dynamic_cast<PrintHeaderObject*>(row.record.get());
            return header == nullptr || visit(*header, n);
        },
        first, last, true);
}

// --- cells and column names ---

Reference::Local<ui::DisplayObject> PrintRegionObject::getCellField(std::int64_t row, std::int64_t column) const {
    const Reference::Local<PrintRecordObject> record = getRow(row);
    return record ? record->getColumn(column) : Reference::Local<ui::DisplayObject>();
}

Reference::Local<ui::DisplayObject> PrintRegionObject::getHeaderField(std::int64_t header, std::int64_t column) const {
    const Reference::Local<PrintHeaderObject> found = getHeader(header);
    return found ? found->getColumn(column) : Reference::Local<ui::DisplayObject>();
}

bool PrintRegionObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    if (const PrintRegionRow kept = rowAt(row); kept.prototype)
        return kept.prototype->valueText(kept.slot, column, value);
    const Reference::Local<ui::DisplayObject> field = getCellField(row, column);
    auto* text = dynamic_cast<TextFieldObject*>(field.get());
    if (text == nullptr)
        return false;
    value = text->value().toString();
    return true;
}

// The first row's field tells for the column: a table copied in fills the rows of one record.
bool PrintRegionObject::takesCellValue(std::int64_t column) const {
    if (const PrintRegionRow first = rowAt(0); first.prototype)
        return first.prototype->takesCellValue(column);
    return TextFieldObject::readsNumber(getCellField(0, column).get());
}

void PrintRegionObject::setCell(std::int64_t row, std::int64_t column, const string_t& value) {
    if (const PrintRegionRow kept = rowAt(row); kept.prototype) {
        kept.prototype->setCell(kept.slot, column, value);
        return;
    }
    const Reference::Local<ui::DisplayObject> field = getCellField(row, column);
    if (auto* text = dynamic_cast<TextFieldObject*>(field.get()))
        text->setValue(value);
}

string_t PrintRegionObject::getColumnName(std::int64_t column) {
    const Reference::Local<ui::DisplayObject> field = getHeaderField(column);
    auto* text = dynamic_cast<TextFieldObject*>(field.get());
    return text != nullptr ? text->value().toString() : string_t();
}

// A table without a name for the column leaves the heading the script declared.
void PrintRegionObject::setColumnName(std::int64_t column, const string_t& name) {
    if (name.empty())
        return;
    const Reference::Local<ui::DisplayObject> field = getHeaderField(column);
    if (auto* text = dynamic_cast<TextFieldObject*>(field.get()))
        text->setValue(name);
}

// --- the region as a table ---

void PrintRegionObject::initialize(std::int64_t rows, std::int64_t columns) {
    std::vector<LocalReference> sources;
    enumChildren(
        [&](LocalReference&& child) {
            IJEXArrayHolder* holder = nullptr;
            PrintRecordObject* prototype = recordArrayPrototype(child.get(), &holder);
            auto* record = prototype != nullptr ? prototype : dynamic_cast<PrintRecordObject*>(child.get());
            if (record != nullptr && dynamic_cast<PrintHeaderObject*>(record) == nullptr)
                sources.push_back(std::move(child));
        },
        EnumChildrenMode::None);
    std::int64_t remaining = rows;
    for (const LocalReference& source : sources) {
        if (remaining < 1)
            break;
        if (!source->isArrayHolder()) {
            static_cast<PrintRecordObject*>(source.get())->initializeSize(columns);
            remaining -= 1;
            continue;
        }
        IJEXArrayHolder* holder = nullptr;
        PrintRecordObject* prototype = recordArrayPrototype(source.get(), &holder);
        const auto n = std::int64_t(holder->getArraySize());
        if (n == 0 && prototype->appendValueRows(*holder, remaining)) {
            remaining = 0;
        } else if (n == 0) {
            for (std::int64_t i = 0; i < remaining; ++i) {
                holder->appendArrayItem(LocalReference(), kRegionAtEnd);
                if (auto* record = dynamic_cast<PrintRecordObject*>(holder->getArrayItemAt(std::uint64_t(i)).get()))
                    record->initializeSize(columns);
            }
            remaining = 0;
        } else {
            const std::int64_t taken = std::min(remaining, n);
            // A row kept as texts has its record's columns already.
            for (std::int64_t i = 0; i < taken; ++i)
                if (auto* record = dynamic_cast<PrintRecordObject*>(holder->existingArrayItemAt(std::uint64_t(i)).get()))
                    record->initializeSize(columns);
            remaining -= taken;
        }
    }
}

bool PrintRegionObject::getBreakKey(std::int64_t column, std::int64_t& priority, KeyBreakTiming& timing) const {
    const Reference::Local<ui::DisplayObject> field = getHeaderField(column);
    auto* header = dynamic_cast<HeaderFieldObject*>(field.get());
    if (header == nullptr)
        return false;
    priority = header->keyBreakPriority();
    timing = header->keyBreakTiming();
    return true;
}

void PrintRegionObject::sendKeyBreak(std::int64_t& currentIndex, std::int64_t column) {
    if (const Reference::Local<PrintRecordObject> record = getRow(currentIndex))
        sendKeyBreakEvent(LocalReference(record), currentIndex, column);
}

Variant PrintRegionObject::fncInputOperator(std::vector<Variant>&& args) {
    return copyTableOperand(*this, LocalReference(self()), args);
}

} // namespace jex::objects::printing

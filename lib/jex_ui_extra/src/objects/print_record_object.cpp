// The print record: the column index over its fields, the layout of the
// fields on screen, the drawing of one data row and the record as a table.

#include <jex_ui_extra/objects/print_record_object.h>

#include <jex_ui_extra/objects/image_field_object.h>
#include <jex_ui_extra/objects/print_region_object.h>
#include <jex_ui_extra/objects/text_field_object.h>

#include "objects/print_row_values.h"
#include "objects/printing_declaration.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

#include <QCoreApplication>
#include <QPainter>

namespace jex::objects::printing {

namespace {

bool isFieldObject(const IJEXObject* object) {
    return dynamic_cast<const TextFieldObject*>(object) != nullptr || dynamic_cast<const ImageFieldObject*>(object) != nullptr;
}

// The prototype of an array of fields, or null.
IJEXArrayHolder* fieldArray(IJEXObject* object) {
    if (object == nullptr || !object->isArrayHolder())
        return nullptr;
    auto* holder = dynamic_cast<IJEXArrayHolder*>(object);
    if (holder == nullptr)
        return nullptr;
    const Reference::Local<IJEXObject> prototype = holder->getArrayPrototype();
    return isFieldObject(prototype.get()) ? holder : nullptr;
}

constexpr std::uint64_t kAtEnd = ~std::uint64_t(0);

} // namespace

QJEXPrintRecordFrame::QJEXPrintRecordFrame(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags) {}

void QJEXPrintRecordFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (mLines.empty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black));
    for (std::int64_t x : mLines)
        painter.drawLine(int(x), int(mTop), int(x), int(mBottom));
}

PrintRecordObject::PrintRecordObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ContainerObject(context, cls, name), mFrame(new QJEXPrintRecordFrame) {
    setWidget(mFrame);
    setBgColor(QBrush(QColor(255, 255, 255, 0)));
    DisplayObject::setScroll(ui::constants::SCROLL_NONE);
}

PrintRecordObject::~PrintRecordObject() = default;

std::unique_ptr<Class> PrintRecordObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<PrintRecordObject>::make(c, k, name));
        },
        {});
    cls->registerMemberMethod(
        sym(u"<<"), kPrintApi,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<PrintRecordObject*>(o)->fncInputOperator(std::move(args));
        },
        kNode);
    return cls;
}

PrintRegionObject* PrintRecordObject::parentRegion() const { return dynamic_cast<PrintRegionObject*>(parentDisplayObject()); }

// --- the column index ---

const PrintRecordObject::ColumnIndex& PrintRecordObject::buildColumnIndex() const {
    if (mColumnIndex)
        return *mColumnIndex;
    auto index = std::make_unique<ColumnIndex>();
    enumChildren(
        [&](LocalReference&& child) {
            if (IJEXArrayHolder* holder = fieldArray(child.get())) {
                const auto size = std::int64_t(holder->getArraySize());
                index->entries.push_back({Reference::Weak<IJEXObject>(child), index->columnCount, index->columnCount + size});
                index->columnCount += size;
            } else if (isFieldObject(child.get())) {
                index->entries.push_back({Reference::Weak<IJEXObject>(child), index->columnCount, index->columnCount + 1});
                index->columnCount += 1;
            }
        },
        EnumChildrenMode::None);
    mColumnIndex = std::move(index);
    return *mColumnIndex;
}

void PrintRecordObject::ColumnIndex::eachColumn(const std::function<bool(ui::DisplayObject&, std::int64_t)>& visit) const {
    for (const Entry& entry : entries) {
        const Reference::Local<IJEXObject> object = entry.object.toLocal();
        if (!object)
            continue;
        if (object->isArrayHolder()) {
            auto* holder = dynamic_cast<IJEXArrayHolder*>(object.get());
            for (std::int64_t c = entry.first; c < entry.end; ++c) {
                const std::uint64_t at = std::uint64_t(c - entry.first);
                if (holder == nullptr || at >= holder->getArraySize())
                    continue;
                const Reference::Local<IJEXObject> element = holder->getArrayItemAt(at);
                if (auto* field = dynamic_cast<ui::DisplayObject*>(element.get()))
                    if (!visit(*field, c))
                        return;
            }
        } else if (auto* field = dynamic_cast<ui::DisplayObject*>(object.get())) {
            if (!visit(*field, entry.first))
                return;
        }
    }
}

std::int64_t PrintRecordObject::columnCount() const { return buildColumnIndex().columnCount; }

Reference::Local<ui::DisplayObject> PrintRecordObject::getColumn(std::int64_t column) const {
    for (const ColumnIndex::Entry& entry : buildColumnIndex().entries) {
        if (column < entry.first || column >= entry.end)
            continue;
        const Reference::Local<IJEXObject> object = entry.object.toLocal();
        if (!object)
            return {};
        if (object->isArrayHolder()) {
            auto* holder = dynamic_cast<IJEXArrayHolder*>(object.get());
            const std::uint64_t at = std::uint64_t(column - entry.first);
            if (holder == nullptr || at >= holder->getArraySize())
                return {};
            return holder->getArrayItemAt(at).cast<ui::DisplayObject>();
        }
        return object.cast<ui::DisplayObject>();
    }
    return {};
}

std::int64_t PrintRecordObject::columnWidth(std::int64_t column) const {
    const Reference::Local<ui::DisplayObject> field = getColumn(column);
    return field ? field->frame().width() : 0;
}

std::int64_t PrintRecordObject::rowHeight() const { return frame().height(); }

// --- layout on screen ---

void PrintRecordObject::recalcSize(bool now) {
    if (!now) {
        mNeedRecalc = true;
        regSync();
        return;
    }
    mNeedRecalc = false;
    PrintRegionObject* region = parentRegion();
    if (region == nullptr)
        return;
    const std::int64_t border = region->borderSize();
    const std::int64_t regionWidth = region->regionWidth();
    const std::int64_t columns = region->columnCount();
    const std::int64_t h = rowHeight();
    std::vector<std::int64_t> lines;
    std::int64_t x = 0;
    if (border > 0) {
        lines.push_back(0);
        x += border;
    }
    const auto step = [&](ui::DisplayObject* field, std::int64_t c) {
        std::int64_t w = region->columnWidth(c);
        const std::int64_t next = region->columnWidth(c + 1);
        if (x + 2 * border + w + next > regionWidth || c == columns - 1)
            w = regionWidth - x - border;
        if (field != nullptr)
            if (QWidget* fieldWidget = field->widget()) {
                const QRect rect(int(x), 0, int(w), int(h));
                if (fieldWidget->geometry() != rect)
                    fieldWidget->setGeometry(rect);
            }
        x += w;
        if (border > 0 && x <= regionWidth)
            lines.push_back(x);
        x += border;
    };
    buildColumnIndex().eachColumn([&](ui::DisplayObject& field, std::int64_t c) {
        step(&field, c);
        return true;
    });
    for (std::int64_t c = columnCount(); c < columns; ++c)
        step(nullptr, c);
    if (mFrame) {
        mFrame->mLines = std::move(lines);
        mFrame->mTop = 0;
        mFrame->mBottom = h - 1;
        mFrame->update();
    }
}

void PrintRecordObject::onSyncing(bool& heavy) {
    ContainerObject::onSyncing(heavy);
    if (mNeedRecalc)
        recalcSize(true);
    // Styling a record's fields posts events to each of their widgets, and Qt looks through
    // every waiting event before it posts one more to a widget that has some: a region of
    // thousands of records would slow down with each record unless the queue empties here.
    QCoreApplication::sendPostedEvents();
}

void PrintRecordObject::addWidget(ui::DisplayObject& child) {
    ContainerObject::addWidget(child);
    clearColumnIndex();
    if (PrintRegionObject* region = parentRegion()) {
        region->clearRowIndex();
        region->clearColumnWidth();
    }
}

void PrintRecordObject::removeWidget(ui::DisplayObject& child) {
    clearColumnIndex();
    if (PrintRegionObject* region = parentRegion()) {
        region->clearRowIndex();
        region->clearColumnWidth();
    }
    mNeedRecalc = true;
    regSync();
    ContainerObject::removeWidget(child);
}

bool PrintRecordObject::isShown() const { return isVisible() && rowHeight() > 0; }

// The region leaves out record array elements that are not shown.
void PrintRecordObject::noteShownChange(bool before) {
    PrintRegionObject* region = parentRegion();
    if (region == nullptr)
        return;
    if (before == isShown()) {
        region->clearPageIndex();
    } else {
        region->clearRowIndex();
        region->clearColumnWidth();
    }
}

void PrintRecordObject::setHeight(std::int64_t height) {
    const bool before = isShown();
    ContainerObject::setHeight(height);
    noteShownChange(before);
}

void PrintRecordObject::setVisible(bool visible) {
    const bool before = isShown();
    ContainerObject::setVisible(visible);
    noteShownChange(before);
}

void PrintRecordObject::setScroll(ui::constants::ScrollBarType) {}

// --- drawing on paper ---

void PrintRecordObject::SvgRender(QPainter* painter, std::int64_t page, std::int64_t horizontalPage, std::int64_t x,
                                  std::int64_t y, std::int64_t width, std::int64_t height,
                                  const std::vector<std::int64_t>& columnWidths, const std::vector<bool>& suppress) {
    drawRow(painter, page, horizontalPage, x, y, width, height, columnWidths, suppress, -1);
}

void PrintRecordObject::SvgRenderValues(QPainter* painter, std::int64_t page, std::int64_t horizontalPage, std::int64_t x,
                                        std::int64_t y, std::int64_t width, std::int64_t height,
                                        const std::vector<std::int64_t>& columnWidths, const std::vector<bool>& suppress,
                                        std::int64_t row) {
    drawRow(painter, page, horizontalPage, x, y, width, height, columnWidths, suppress, row);
}

void PrintRecordObject::drawRow(QPainter* painter, std::int64_t page, std::int64_t horizontalPage, std::int64_t x,
                                std::int64_t y, std::int64_t width, std::int64_t height,
                                const std::vector<std::int64_t>& columnWidths, const std::vector<bool>& suppress,
                                std::int64_t valueRow) {
    PrintRegionObject* region = parentRegion();
    JEX_ASSERT(region != nullptr && "parentRegion");
    const std::int64_t border = region->borderSize();
    const std::int64_t regionWidth = region->regionWidth();
    const std::int64_t h = rowHeight();
    fillMarking(painter, QRect(int(x), int(y), int(width), int(height)), bgBrush());
    const std::int64_t start = border > 0 ? border : 0;
    std::int64_t offset = start;
    std::int64_t p = 0;
    const auto widths = std::int64_t(columnWidths.size());
    buildColumnIndex().eachColumn([&](ui::DisplayObject& field, std::int64_t c) {
        if (c >= widths)
            return false;
        std::int64_t w = columnWidths[std::size_t(c)];
        const bool s = c < std::int64_t(suppress.size()) && suppress[std::size_t(c)];
        if (border + offset + w > regionWidth) {
            offset = start;
            ++p;
            if (p > horizontalPage)
                return false;
        }
        if (c + 1 >= widths || offset + 2 * border + w + columnWidths[std::size_t(c + 1)] > regionWidth)
            w = regionWidth - border - offset;
        if (p == horizontalPage) {
            const string_t* given = valueRow >= 0 && mRowValues ? mRowValues->cell(valueRow, c) : nullptr;
            if (auto* text = dynamic_cast<TextFieldObject*>(&field); text != nullptr && given != nullptr)
                text->SvgRenderText(painter, page, x + offset, y, w, h, s, text->displayText(*given));
            else if (text != nullptr)
                text->SvgRender(painter, page, x + offset, y, w, h, s);
            else if (auto* image = dynamic_cast<ImageFieldObject*>(&field))
                image->SvgRender(painter, page, x + offset, y, w, h, s);
        }
        offset += w + border;
        return true;
    });
}

// --- the record as a table ---

PrintRecordObject* PrintRecordObject::rowRecord(std::int64_t row) const {
    if (!isArrayPrototype())
        return const_cast<PrintRecordObject*>(this);
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    if (!holder || row < 0 || std::uint64_t(row) >= holder->getArraySize())
        return nullptr;
    // The element lives in the holder, which the reference above keeps.
    return dynamic_cast<PrintRecordObject*>(holder->getArrayItemAt(std::uint64_t(row)).get());
}

std::int64_t PrintRecordObject::getRows() const {
    if (!isArrayPrototype())
        return 1;
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    return holder ? std::int64_t(holder->getArraySize()) : 0;
}

std::int64_t PrintRecordObject::getColumns() const {
    if (PrintRegionObject* region = parentRegion())
        region->getColumns();
    return columnCount();
}

string_t PrintRecordObject::getColumnName(std::int64_t column) {
    PrintRegionObject* region = parentRegion();
    return region != nullptr ? region->getColumnName(column) : string_t();
}

void PrintRecordObject::setColumnName(std::int64_t column, const string_t& name) {
    if (PrintRegionObject* region = parentRegion())
        region->setColumnName(column, name);
}

bool PrintRecordObject::getBreakKey(std::int64_t column, std::int64_t& priority, KeyBreakTiming& timing) const {
    PrintRegionObject* region = parentRegion();
    return region != nullptr && region->getBreakKey(column, priority, timing);
}

bool PrintRecordObject::isValueRow(std::int64_t row) const {
    if (!mRowValues || !isArrayPrototype())
        return false;
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    return holder && row >= 0 && std::uint64_t(row) < holder->getArraySize() && !holder->existingArrayItemAt(std::uint64_t(row));
}

bool PrintRecordObject::valueText(std::int64_t row, std::int64_t column, string_t& value) const {
    auto* text = dynamic_cast<TextFieldObject*>(getColumn(column).get());
    if (text == nullptr)
        return false;
    const string_t* given = mRowValues ? mRowValues->cell(row, column) : nullptr;
    value = given != nullptr ? *given : text->value().toString();
    return true;
}

bool PrintRecordObject::appendValueRows(IJEXArrayHolder& holder, std::int64_t rows) {
    for (const ColumnIndex::Entry& entry : buildColumnIndex().entries)
        if (entry.first == entry.end)
            return false;
    if (!mRowValues)
        mRowValues = std::make_unique<PrintRowValues>(*this, columnCount());
    if (rows <= 0)
        return true;
    mRowValues->addRows(rows);
    holder.appendProvidedArrayItems(std::uint64_t(rows), mRowValues.get());
    noteRowSlotsChanged();
    return true;
}

void PrintRecordObject::noteRowSlotsChanged() {
    if (PrintRegionObject* region = parentRegion()) {
        region->clearRowIndex();
        region->clearColumnWidth();
        region->recalcSize(false);
    }
}

bool PrintRecordObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    if (isValueRow(row))
        return valueText(row, column, value);
    PrintRecordObject* record = rowRecord(row);
    const Reference::Local<ui::DisplayObject> field = record != nullptr ? record->getColumn(column) : Reference::Local<ui::DisplayObject>();
    auto* text = dynamic_cast<TextFieldObject*>(field.get());
    if (text == nullptr)
        return false;
    value = text->value().toString();
    return true;
}

// The rows of a record array are copies of it: its own field tells for every row.
bool PrintRecordObject::takesCellValue(std::int64_t column) const {
    return TextFieldObject::readsNumber(getColumn(column).get());
}

void PrintRecordObject::setCell(std::int64_t row, std::int64_t column, const string_t& value) {
    if (isValueRow(row)) {
        if (dynamic_cast<TextFieldObject*>(getColumn(column).get()) != nullptr)
            mRowValues->setCell(row, column, value);
        return;
    }
    PrintRecordObject* record = rowRecord(row);
    const Reference::Local<ui::DisplayObject> field = record != nullptr ? record->getColumn(column) : Reference::Local<ui::DisplayObject>();
    if (auto* text = dynamic_cast<TextFieldObject*>(field.get()))
        text->setValue(value);
}

void PrintRecordObject::initialize(std::int64_t rows, std::int64_t columns) {
    if (!isArrayPrototype()) {
        initializeSize(columns);
        return;
    }
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    if (!holder)
        return;
    std::int64_t n = 0;
    const auto size = std::int64_t(holder->getArraySize());
    if (size > 0) {
        n = std::min(rows, size);
    } else if (appendValueRows(*holder, rows)) {
        return;
    } else {
        for (std::int64_t i = 0; i < rows; ++i)
            holder->appendArrayItem(LocalReference(), kAtEnd);
        n = rows;
    }
    // A row kept as texts has its record's columns already.
    for (std::int64_t i = 0; i < n; ++i)
        if (auto* record = dynamic_cast<PrintRecordObject*>(holder->existingArrayItemAt(std::uint64_t(i)).get()))
            record->initializeSize(columns);
}

void PrintRecordObject::initializeSize(std::int64_t columns) {
    std::vector<LocalReference> fields;
    enumChildren(
        [&](LocalReference&& child) {
            if (fieldArray(child.get()) != nullptr || isFieldObject(child.get()))
                fields.push_back(std::move(child));
        },
        EnumChildrenMode::None);
    for (const LocalReference& field : fields) {
        if (columns <= 0)
            break;
        IJEXArrayHolder* holder = fieldArray(field.get());
        if (holder == nullptr) {
            columns -= 1;
        } else if (holder->getArraySize() > 0) {
            columns -= std::int64_t(holder->getArraySize());
        } else {
            for (std::int64_t i = 0; i < columns; ++i)
                holder->appendArrayItem(LocalReference(), kAtEnd);
            columns = 0;
        }
    }
}

void sendKeyBreakEvent(const Reference::Local<IJEXObject>& record, std::int64_t& row, std::int64_t column) {
    IJEXObject::EventArguments inOut{{sym(u"currentIndex"), integerValue(row)}};
    const IJEXObject::EventResult result = IJEXObject::sendEvent(
        Reference::Local<IJEXObject>(record), sym(u"KeyBreak"),
        {{sym(u"column"), integerValue(column)}, {sym(u"row"), integerValue(row)}}, &inOut);
    if (result.first)
        row = inOut[sym(u"currentIndex")].toInteger();
}

Variant copyTableOperand(IJEXTableObject& band, const Reference::Local<IJEXObject>& self, const std::vector<Variant>& args) {
    IJEXObject* object = !args.empty() && args[0].isReference() ? args[0].object() : nullptr;
    auto* table = dynamic_cast<IJEXTableObject*>(object);
    if (table == nullptr)
        return Variant();
    if (table != &band)
        IJEXTableObject::copyTable(&band, table);
    return Variant(self);
}

void PrintRecordObject::sendKeyBreak(std::int64_t& row, std::int64_t column) { sendKeyBreakEvent(LocalReference(self()), row, column); }

Variant PrintRecordObject::fncInputOperator(std::vector<Variant>&& args) {
    return copyTableOperand(*this, LocalReference(self()), args);
}

void PrintRecordObject::onCloning(IJEXObject& clone) const {
    ContainerObject::onCloning(clone);
    JEX_ASSERT(dynamic_cast<PrintRecordObject*>(&clone) != nullptr);
}

} // namespace jex::objects::printing

// The compatible print document's paging of sheet rows: when a table is loaded into the row
// array of a sheet on the document, the rows that fit on a page are counted once, and each
// full page is printed and its rows removed before the load goes on.

#include <jex_compat/objects/doc_object.h>

#include <jex_compat/objects/spread_column_object.h>
#include <jex_compat/objects/spread_object.h>
#include <jex_compat/objects/spread_row_object.h>

#include "objects/doc_properties.h"

#include <jexrt/interfaces/array_interface.h>

#include <QFontMetrics>
#include <QSvgGenerator>

#include <algorithm>

namespace jex::objects::compatible {

namespace {

void removeFirst(IJEXArrayHolder& holder, std::int64_t count) {
    for (std::int64_t i = 0; i < count && holder.getArraySize() > 0; ++i)
        holder.removeArrayItem(0);
}

} // namespace

void DocObject::outputSpreadRowBegin(const Reference::Local<SpreadRowObject>& row) {
    mRowsPerPage = -1;
    if (!row->isArrayPrototype())
        return;
    const Reference::Local<SpreadObject> sheet = SpreadObject::asSheet(row->getParent());
    if (!sheet)
        return;
    printBegin();
    // Measured on the page's own device.
    QSvgGenerator generator;
    initializeSvgGenerator(generator);
    std::int64_t available = sheet->frame().height();
    if (controlProperty(*sheet, u"Border").toBoolean())
        available -= 2;
    const QFontMetrics metrics(sheet->font(), &generator);
    std::int64_t header = std::max(0, metrics.size(0, QStringLiteral("I")).height());
    for (const Reference::Local<SpreadColumnObject>& column : row->columnObjects()) {
        const std::int64_t width = column->Width();
        if (width > 0)
            header = std::max<std::int64_t>(
                header,
                metrics.boundingRect(QRect(0, 0, int(width), 9999), Qt::TextWrapAnywhere, column->Title().q_str()).height());
    }
    available -= header + 2;
    mRowsPerPage = available / std::max<std::int64_t>(1, row->Height());
}

void DocObject::outputSpreadRow(const Reference::Local<SpreadRowObject>& row, std::int64_t& index) {
    if (mRowsPerPage <= 0 || !row->isArrayPrototype())
        return;
    const Reference::Local<IJEXArrayHolder> holder = row->getArrayHolder();
    const std::uint64_t size = holder->getArraySize();
    // The page is full, or the source went back to a row already on it: both start a new page.
    if (index == mRowsPerPage || std::uint64_t(index) < size) {
        printPage();
        holder->removeAllArrayItem();
        index = 0;
    } else if (index > mRowsPerPage) {
        printPage();
        removeFirst(*holder, mRowsPerPage);
        index -= mRowsPerPage;
    }
}

void DocObject::outputSpreadRowEnd(const Reference::Local<SpreadRowObject>& row) {
    if (mRowsPerPage > 0 && row->isArrayPrototype()) {
        const Reference::Local<IJEXArrayHolder> holder = row->getArrayHolder();
        // The rows of the last, partly filled page stay for the script's own last page.
        for (std::uint64_t size = holder->getArraySize(); size > std::uint64_t(mRowsPerPage); size -= mRowsPerPage) {
            printPage();
            removeFirst(*holder, mRowsPerPage);
        }
    }
    mRowsPerPage = -1;
}

} // namespace jex::objects::compatible

// The print region's geometry: the column widths its records share, the screen layout with
// its grid lines, the division of its rows into vertical page pieces, and the drawing of one
// piece into a page.

#include <jex_ui_extra/objects/print_region_object.h>

#include <jex_ui_extra/objects/header_field_object.h>
#include <jex_ui_extra/objects/print_header_object.h>
#include <jex_ui_extra/objects/print_record_object.h>

#include <jexrt/interfaces/array_interface.h>

#include <jex/logging/log.h>

#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QTextStream>

namespace jex::objects::printing {

namespace {

// The columns on paper, left to right: a column that does not fit the width W with its borders
// b opens the next horizontal piece; one whose next column does not fit after it stretches to
// the right edge. Each column is visited with its piece and the x of its right edge; a visit
// answering false ends the walk.
template <typename Visit>
void placeColumns(const std::vector<std::int64_t>& widths, std::int64_t W, std::int64_t b, Visit visit) {
    std::int64_t piece = 0;
    std::int64_t p = b;
    const auto n = std::int64_t(widths.size());
    for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t w = widths[std::size_t(i)];
        if (p + w + b > W) {
            ++piece;
            p = b;
        }
        if (i == n - 1 || p + w + 2 * b + widths[std::size_t(i + 1)] > W)
            w = W - p - b;
        p += w;
        if (!visit(i, piece, p))
            return;
        p += b;
    }
}

} // namespace

QJEXPrintRegionFrame::QJEXPrintRegionFrame(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags) {}

void QJEXPrintRegionFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (mColumnLines.size() < 2 && mRowLines.size() < 2)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black));
    if (mColumnLines.size() >= 2)
        for (std::int64_t y : mRowLines)
            painter.drawLine(int(mColumnLines.front()), int(y), int(mColumnLines.back()), int(y));
}

// --- column widths ---

const PrintRegionObject::ColumnWidth& PrintRegionObject::buildColumnWidth() const {
    if (mColumnWidth)
        return *mColumnWidth;
    auto result = std::make_unique<ColumnWidth>();
    std::int64_t n = 0;
    enumChildren(
        [&](LocalReference&& child) {
            if (auto* record = dynamic_cast<PrintRecordObject*>(child.get()))
                n = std::max(n, record->columnCount());
            // Rows without records have their prototype's columns.
            if (auto* holder = dynamic_cast<IJEXArrayHolder*>(child.get()); holder != nullptr && holder->getArraySize() > 0)
                if (auto* prototype = dynamic_cast<PrintRecordObject*>(holder->getArrayPrototype().get());
                    prototype != nullptr && prototype->rowValues() != nullptr)
                    n = std::max(n, prototype->columnCount());
        },
        EnumChildrenMode::WithArrayElements);
    result->widths.assign(std::size_t(n), 0);
    std::int64_t left = n;
    const auto fill = [&](PrintRecordObject& record) {
        for (std::int64_t c = 0; c < n; ++c) {
            if (result->widths[std::size_t(c)] > 0)
                continue;
            const std::int64_t w = record.columnWidth(c);
            if (w > 0) {
                result->widths[std::size_t(c)] = w;
                --left;
            }
        }
        return left > 0;
    };
    eachHeader([&](PrintHeaderObject& header, std::int64_t) { return fill(header); }, 0, -1);
    if (left > 0)
        eachRow([&](const PrintRegionRow& row, std::int64_t) { return fill(row.shape()); }, 0, -1);
    result->suppress.assign(std::size_t(n), false);
    if (const Reference::Local<PrintHeaderObject> header = getHeader(0))
        for (std::int64_t c = 0; c < n; ++c) {
            const Reference::Local<ui::DisplayObject> field = header->getColumn(c);
            auto* headerField = dynamic_cast<HeaderFieldObject*>(field.get());
            result->suppress[std::size_t(c)] = headerField != nullptr && headerField->suppress();
        }
    mColumnWidth = std::move(result);
    return *mColumnWidth;
}

std::int64_t PrintRegionObject::columnCount() const { return std::int64_t(buildColumnWidth().widths.size()); }

std::int64_t PrintRegionObject::columnWidth(std::int64_t column) const {
    const std::vector<std::int64_t>& widths = buildColumnWidth().widths;
    return column < 0 || column >= std::int64_t(widths.size()) ? 0 : widths[std::size_t(column)];
}

std::int64_t PrintRegionObject::rowHeight(std::int64_t row) const {
    const PrintRegionRow found = rowAt(row);
    return found.record || found.prototype ? found.shape().rowHeight() : 0;
}

// --- the screen layout ---

void PrintRegionObject::recalcSize(bool now) {
    if (!now) {
        mNeedRecalc = true;
        regSync();
        return;
    }
    mNeedRecalc = false;
    clearPageIndex();
    const std::int64_t b = borderSize();
    const std::int64_t W = regionWidth();
    const std::int64_t H = regionHeight();
    std::int64_t y = 0;
    std::vector<std::int64_t> rowLines;
    std::vector<std::int64_t> columnLines;
    if (b > 0) {
        rowLines.push_back(0);
        y = b;
    }
    // A row without a record takes its place and has nothing to lay out.
    const auto place = [&](PrintRecordObject* record, std::int64_t h, bool lines) {
        if (record != nullptr) {
            if (QWidget* w = record->widget()) {
                const QRect rect(0, int(y), int(W), int(h));
                if (w->geometry() != rect)
                    w->setGeometry(rect);
            }
            record->recalcSize(false);
        }
        y += h;
        if (lines && b > 0 && y < H) {
            rowLines.push_back(y);
            y += b;
        }
    };
    eachHeader(
        [&](PrintHeaderObject& header, std::int64_t) {
            place(&header, header.rowHeight(), true);
            return true;
        },
        0, -1);
    bool stop = false;
    eachRow(
        [&](const PrintRegionRow& row, std::int64_t r) {
            const std::int64_t h = row.shape().rowHeight();
            if (!stop && ((mPageRows >= 1 && r == mPageRows) || y + h > H)) {
                y = H;
                stop = true;
            }
            place(row.record.get(), h, !stop);
            return true;
        },
        0, -1);
    if (b > 0) {
        columnLines.push_back(0);
        std::int64_t x = b;
        const std::int64_t n = columnCount();
        for (std::int64_t i = 0; n > 0 && x < W && i < n;) {
            std::int64_t w = columnWidth(i);
            ++i;
            const std::int64_t v = columnWidth(i);
            if (x + 2 * b + v + w > W || i - 1 == n - 1)
                w = W - x - b;
            const std::int64_t p = x + w;
            columnLines.push_back(p);
            x = p + b;
        }
    }
    if (mFrame) {
        mFrame->mColumnLines = std::move(columnLines);
        mFrame->mRowLines = std::move(rowLines);
        mFrame->update();
    }
}

void PrintRegionObject::onSyncing(bool& heavy) {
    ContainerObject::onSyncing(heavy);
    if (mNeedRecalc)
        recalcSize(true);
}

// --- page pieces ---

const std::vector<std::int64_t>& PrintRegionObject::pagePieces() const {
    if (mPageIndex)
        return *mPageIndex;
    auto pieces = std::make_unique<std::vector<std::int64_t>>();
    const auto piece = [](std::int64_t first, std::int64_t count) {
        return std::int64_t((std::uint64_t(std::uint32_t(count)) << 32) | std::uint32_t(first));
    };
    const std::int64_t b = borderSize();
    std::int64_t available = regionHeight() - (b > 0 ? b : 0);
    eachHeader(
        [&](PrintHeaderObject& header, std::int64_t) {
            available -= header.rowHeight() + b;
            return true;
        },
        0, -1);
    std::int64_t start = 0;
    std::int64_t last = 0;
    std::int64_t remaining = available;
    std::int64_t onPage = 0;
    eachRow(
        [&](const PrintRegionRow& row, std::int64_t r) {
            const std::int64_t h = row.shape().rowHeight();
            last = r;
            if (remaining < h + b || (mPageRows > 0 && onPage >= mPageRows)) {
                pieces->push_back(piece(start, r - start));
                start = r;
                remaining = available;
                onPage = 0;
            }
            ++onPage;
            remaining -= h + b;
            return true;
        },
        0, -1);
    last += 1;
    if (start < last)
        pieces->push_back(piece(start, last - start));
    mPageIndex = std::move(pieces);
    return *mPageIndex;
}

std::int64_t PrintRegionObject::calculateVerticalSplitCount() const {
    return std::max<std::int64_t>(1, std::int64_t(pagePieces().size()));
}

// --- drawing one piece ---

void PrintRegionObject::SvgRender(QPainter* painter, std::int64_t pageNumber, std::int64_t horizontalIndex,
                                  std::int64_t verticalIndex, std::int64_t x, std::int64_t y, std::int64_t width,
                                  std::int64_t) {
    const std::vector<std::int64_t>& pieces = pagePieces();
    const ColumnWidth& columns = buildColumnWidth();
    std::int64_t first = -1;
    std::int64_t count = -1;
    if (verticalIndex >= 0 && verticalIndex < std::int64_t(pieces.size())) {
        const auto entry = std::uint64_t(pieces[std::size_t(verticalIndex)]);
        first = std::int32_t(std::uint32_t(entry));
        count = std::int32_t(std::uint32_t(entry >> 32));
    }
    const std::int64_t W = regionWidth();
    const auto n = std::int64_t(columns.widths.size());
    std::vector<string_t> previous(static_cast<std::size_t>(n));
    std::vector<bool> same(static_cast<std::size_t>(n), false);
    const std::int64_t b = borderSize();
    const double half = double(b) * 0.5;
    std::int64_t yoff = 0;
    std::int64_t bottom = 0;
    const auto horizontalLine = [&]() {
        painter->setPen(QPen(borderColor()));
        painter->drawLine(QPointF(double(x) + half, double(y + yoff) + half),
                          QPointF(double(x + width) - half, double(y + yoff) + half));
    };
    if (b > 0) {
        horizontalLine();
        yoff += b;
    }
    const auto afterRow = [&](std::int64_t h) {
        yoff += h;
        if (b > 0) {
            horizontalLine();
            yoff += b;
        }
        bottom = std::max(bottom, yoff);
    };
    const std::vector<bool> noSuppression(static_cast<std::size_t>(n), false);
    eachHeader(
        [&](PrintHeaderObject& header, std::int64_t) {
            const std::int64_t h = header.rowHeight();
            header.SvgRender(painter, pageNumber, horizontalIndex, x, y + yoff, W, h, columns.widths, noSuppression);
            afterRow(h);
            return true;
        },
        0, -1);
    eachRow(
        [&](const PrintRegionRow& row, std::int64_t) {
            PrintRecordObject& record = row.shape();
            const std::int64_t h = record.rowHeight();
            for (std::int64_t c = 0; c < n; ++c) {
                if (!columns.suppress[std::size_t(c)])
                    continue;
                string_t t;
                if (!row.record) {
                    record.valueText(row.slot, c, t);
                } else if (auto* text = dynamic_cast<TextFieldObject*>(record.getColumn(c).get())) {
                    t = text->value().toString();
                }
                same[std::size_t(c)] = previous[std::size_t(c)] == t;
                previous[std::size_t(c)] = t;
            }
            if (row.record)
                record.SvgRender(painter, pageNumber, horizontalIndex, x, y + yoff, W, h, columns.widths, same);
            else
                record.SvgRenderValues(painter, pageNumber, horizontalIndex, x, y + yoff, W, h, columns.widths, same, row.slot);
            afterRow(h);
            return true;
        },
        first, first + count);
    if (b <= 0)
        return;
    painter->setPen(QPen(borderColor()));
    painter->drawLine(QPointF(double(x) + half, double(y) + half), QPointF(double(x) + half, double(y + bottom) - half));
    placeColumns(columns.widths, W, b, [&](std::int64_t, std::int64_t piece, std::int64_t p) {
        if (piece > horizontalIndex)
            return false;
        if (piece == horizontalIndex)
            painter->drawLine(QPointF(double(x + p) + half, double(y) + half),
                              QPointF(double(x + p) + half, double(y + bottom) - half));
        return true;
    });
}

void PrintRegionObject::warnColumnsLeftOut() const {
    const std::vector<std::int64_t>& widths = buildColumnWidth().widths;
    const std::int64_t W = regionWidth();
    QStringList left;
    placeColumns(widths, W, borderSize(), [&](std::int64_t i, std::int64_t piece, std::int64_t) {
        if (piece == 0)
            return true;
        // The column by its number from 1 and the name of the field that gives its width.
        QString column = QString::number(i + 1);
        const auto named = [&](PrintRecordObject& record) {
            const Reference::Local<ui::DisplayObject> field = record.getColumn(i);
            if (field && record.columnWidth(i) > 0)
                column += QStringLiteral(" (%1)").arg(field->name().str().q_str());
            return !field;
        };
        eachHeader([&](PrintHeaderObject& header, std::int64_t) { return named(header); }, 0, -1);
        if (!column.contains(QLatin1Char('(')))
            eachRow([&](const PrintRegionRow& row, std::int64_t) { return named(row.shape()); }, 0, -1);
        left << column;
        return true;
    });
    if (left.isEmpty())
        return;
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << "print_region_paging.cpp:" << __LINE__ << " - PrintRegion " << name().str().q_str() << ": "
          << (left.size() == 1 ? "column " : "columns ") << left.join(QStringLiteral(", "))
          << (left.size() == 1 ? " does" : " do") << " not fit its width of " << W
          << " with the borders and a region prints its first horizontal piece only: "
          << (left.size() == 1 ? "it is" : "they are") << " not printed";
    });
}

} // namespace jex::objects::printing

// The library's own format of a sheet or a block: its cells' texts, formulas, colours, borders,
// fonts, kinds, locks, tags and notes, and a sheet's row, column and sheet-wide looks; a block's
// cells carry the looks they show, their lines' among them. Read back only by the library
// itself; the pictures of picture and button kinds are the process's own and stay behind.

#include "call_log.h"
#include "cell_type_records.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;
using jex::vendor::readCellType;
using jex::vendor::writeCellType;

namespace {

constexpr quint32 kMagic = 0x4E565353; // "NVSS"
// Version 2 adds the lines' and the sheet's looks after the cells, version 3 every look's font
// and kind and the cells' notes and chosen items; earlier bytes still load.
constexpr quint16 kVersion = 3;

void writeBorders(QDataStream& out, const GridWindow::Look& c) {
    for (int s = 0; s < 4; ++s)
        out << qint16(c.borderStyles[s]) << quint32(c.borderColors[s]);
}

void writeFontAndKind(QDataStream& out, const GridWindow::Look& look) {
    out << look.ownFont;
    out.writeRawData(reinterpret_cast<const char*>(&look.font), int(sizeof(look.font)));
    out << look.ownType;
    writeCellType(out, look.type);
}

void writeCell(QDataStream& out, const GridWindow::Cell& c) {
    out << c.text << c.formula << quint32(c.back) << quint32(c.fore) << c.locked << c.tag;
    writeBorders(out, c);
    writeFontAndKind(out, c);
    out << c.note << qint32(c.comboSel);
}

void writeLook(QDataStream& out, const GridWindow::Look& look) {
    out << quint32(look.back) << quint32(look.fore);
    writeBorders(out, look);
    writeFontAndKind(out, look);
}

bool readBorders(QDataStream& in, GridWindow::Look& c) {
    for (int s = 0; s < 4; ++s) {
        qint16 style = 0;
        quint32 color = 0;
        in >> style >> color;
        c.borderStyles[s] = style;
        c.borderColors[s] = color;
    }
    return in.status() == QDataStream::Ok;
}

bool readFontAndKind(QDataStream& in, GridWindow::Look& look) {
    SS_FONT font{};
    in >> look.ownFont;
    if (in.readRawData(reinterpret_cast<char*>(&font), int(sizeof(font))) != int(sizeof(font)))
        return false;
    font.face[31] = u'\0';
    look.font = font;
    in >> look.ownType;
    return in.status() == QDataStream::Ok && readCellType(in, look.type);
}

bool readCell(QDataStream& in, GridWindow::Cell& c, quint16 version) {
    quint32 back = 0, fore = 0;
    in >> c.text >> c.formula >> back >> fore >> c.locked >> c.tag;
    c.back = back;
    c.fore = fore;
    if (!readBorders(in, c))
        return false;
    if (version < 3)
        return true;
    qint32 comboSel = -1;
    if (!readFontAndKind(in, c))
        return false;
    in >> c.note >> comboSel;
    c.comboSel = comboSel;
    return in.status() == QDataStream::Ok;
}

bool readLook(QDataStream& in, GridWindow::Look& look, quint16 version) {
    quint32 back = 0, fore = 0;
    in >> back >> fore;
    look.back = back;
    look.fore = fore;
    return readBorders(in, look) && (version < 3 || readFontAndKind(in, look));
}

// The lines' looks of a sheet (a block carries none), then the sheet's.
void writeLineLooks(QDataStream& out, const GridWindow& g, bool sheet) {
    for (const bool rows : {true, false}) {
        const QHash<std::int32_t, GridWindow::Look>& looks = g.lineLooks(rows);
        out << qint32(sheet ? looks.size() : 0);
        if (sheet)
            for (auto it = looks.constBegin(); it != looks.constEnd(); ++it) {
                out << qint32(it.key());
                writeLook(out, *it);
            }
    }
    writeLook(out, sheet ? g.sheetLook() : GridWindow::Look());
}

struct LineLooks {
    QHash<std::int32_t, GridWindow::Look> rows, cols;
    GridWindow::Look sheet;
};

bool readLineLooks(QDataStream& in, qint32 maxCols, qint32 maxRows, LineLooks& looks, quint16 version) {
    for (const bool rows : {true, false}) {
        qint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok || count < 0 || count > (rows ? maxRows : maxCols))
            return false;
        for (qint32 i = 0; i < count; ++i) {
            qint32 line = 0;
            GridWindow::Look look;
            in >> line;
            if (!readLook(in, look, version) || line < 1 || line > (rows ? maxRows : maxCols))
                return false;
            (rows ? looks.rows : looks.cols).insert(line, look);
        }
    }
    return readLook(in, looks.sheet, version);
}

// The cells of the block (1-based, inclusive) relative to its corner.
void* saveBlock(const GridWindow& g, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                std::int64_t* size, bool sheet) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kMagic << kVersion << qint32(sheet ? g.maxCols : 0) << qint32(sheet ? g.maxRows : 0)
        << qint32(col2 - col + 1) << qint32(row2 - row + 1);
    std::int32_t count = 0;
    for (std::int32_t r = row; r <= row2; ++r)
        for (std::int32_t c = col; c <= col2; ++c)
            count += g.findCell(c, r) ? 1 : 0;
    out << qint32(count);
    for (std::int32_t r = row; r <= row2; ++r)
        for (std::int32_t c = col; c <= col2; ++c)
            if (const GridWindow::Cell* cell = g.findCell(c, r)) {
                out << qint32(c - col) << qint32(r - row);
                if (sheet) {
                    writeCell(out, *cell);
                    continue;
                }
                // A block takes along the look each cell shows, its lines' and the sheet's too.
                GridWindow::Cell shown = *cell;
                static_cast<GridWindow::Look&>(shown) = g.lookOf(c, r);
                writeCell(out, shown);
            }
    writeLineLooks(out, g, sheet);
    void* block = std::malloc(std::size_t(std::max(bytes.size(), 1)));
    if (!block)
        return nullptr;
    std::memcpy(block, bytes.constData(), std::size_t(bytes.size()));
    *size = bytes.size();
    return block;
}

// Reads the header; false for bytes not of this format.
bool readHeader(QDataStream& in, qint32& maxCols, qint32& maxRows, qint32& width, qint32& height, qint32& count,
                quint16& version) {
    quint32 magic = 0;
    in >> magic >> version >> maxCols >> maxRows >> width >> height >> count;
    return in.status() == QDataStream::Ok && magic == kMagic && version >= 1 && version <= kVersion && width >= 0 &&
           height >= 0 && count >= 0;
}

// A whole sheet from bytes of this format; bad bytes leave the sheet as it was.
int loadSheet(GridWindow* g, const void* bytes, std::int64_t size) {
    if (!g || !bytes || size <= 0 || size > 0x7FFFFFFF)
        return 0;
    QDataStream in(QByteArray::fromRawData(static_cast<const char*>(bytes), int(size)));
    qint32 maxCols = 0, maxRows = 0, width = 0, height = 0, count = 0;
    quint16 version = 0;
    if (!readHeader(in, maxCols, maxRows, width, height, count, version) || maxCols < 1 || maxRows < 1)
        return 0;
    // Read whole before anything changes, so that bad bytes leave the sheet as it was.
    QHash<std::uint64_t, GridWindow::Cell> cells;
    for (qint32 i = 0; i < count; ++i) {
        qint32 c = 0, r = 0;
        in >> c >> r;
        GridWindow::Cell cell;
        if (!readCell(in, cell, version) || c < 0 || r < 0 || c >= maxCols || r >= maxRows)
            return 0;
        cells.insert(GridWindow::cellKey(c + 1, r + 1), cell);
    }
    LineLooks looks;
    if (version >= 2 && !readLineLooks(in, maxCols, maxRows, looks, version))
        return 0;
    g->maxCols = maxCols;
    g->maxRows = maxRows;
    g->clearCells();
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
        g->cell(std::int32_t(it.key() & 0xFFFFFFFFu), std::int32_t(it.key() >> 32)) = *it;
        if (!it->formula.isEmpty())
            g->formulasWritten();
    }
    for (auto it = looks.rows.constBegin(); it != looks.rows.constEnd(); ++it)
        g->lineLook(true, it.key()) = *it;
    for (auto it = looks.cols.constBegin(); it != looks.cols.constEnd(); ++it)
        g->lineLook(false, it.key()) = *it;
    g->sheetLook() = looks.sheet;
    g->update();
    return 1;
}

} // namespace

extern "C" {

Q_DECL_EXPORT void* SSSaveToBuffer(SS_HWND hwnd, std::int64_t* size, int dataOnly) {
    logCall("SSSaveToBuffer", dataOnly);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !size)
        return nullptr;
    return saveBlock(*g, 1, 1, g->maxCols, g->maxRows, size, true);
}

Q_DECL_EXPORT void* SSSaveBlockToBuffer(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                        std::int32_t row2, std::int64_t* size, int dataOnly) {
    logCall("SSSaveBlockToBuffer", col, row, col2, row2, dataOnly);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !size || col < 1 || row < 1 || col2 < col || row2 < row || col2 > g->maxCols || row2 > g->maxRows)
        return nullptr;
    return saveBlock(*g, col, row, col2, row2, size, false);
}

Q_DECL_EXPORT int SSLoadFromBuffer(SS_HWND hwnd, const void* bytes, std::int64_t size) {
    logCall("SSLoadFromBuffer", size);
    return loadSheet(gridOf(hwnd), bytes, size);
}

Q_DECL_EXPORT int SSLoadBlockFromBuffer(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                        std::int32_t row2, const void* bytes, std::int64_t size) {
    logCall("SSLoadBlockFromBuffer", col, row, col2, row2, size);
    GridWindow* g = gridOf(hwnd);
    if (!g || !bytes || size <= 0 || size > 0x7FFFFFFF || col < 1 || row < 1 || col2 < col || row2 < row ||
        col2 > g->maxCols || row2 > g->maxRows)
        return 0;
    QDataStream in(QByteArray::fromRawData(static_cast<const char*>(bytes), int(size)));
    qint32 maxCols = 0, maxRows = 0, width = 0, height = 0, count = 0;
    quint16 version = 0;
    if (!readHeader(in, maxCols, maxRows, width, height, count, version))
        return 0;
    const std::int32_t cols = std::min(col2 - col + 1, width), rows = std::min(row2 - row + 1, height);
    QHash<std::uint64_t, GridWindow::Cell> cells;
    for (qint32 i = 0; i < count; ++i) {
        qint32 c = 0, r = 0;
        in >> c >> r;
        GridWindow::Cell cell;
        if (!readCell(in, cell, version))
            return 0;
        if (c >= 0 && r >= 0 && c < cols && r < rows)
            cells.insert(GridWindow::cellKey(col + c, row + r), cell);
    }
    for (std::int32_t r = row; r < row + rows; ++r)
        for (std::int32_t c = col; c < col + cols; ++c)
            g->cell(c, r) = cells.value(GridWindow::cellKey(c, r));
    for (const GridWindow::Cell& cell : std::as_const(cells))
        if (!cell.formula.isEmpty())
            g->formulasWritten();
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSSaveToFile(SS_HWND hwnd, const char16_t* path, int dataOnly) {
    logCall("SSSaveToFile", dataOnly);
    const GridWindow* g = gridOf(hwnd);
    std::int64_t size = 0;
    if (!g || !path)
        return 0;
    void* block = saveBlock(*g, 1, 1, g->maxCols, g->maxRows, &size, true);
    if (!block)
        return 0;
    QFile file(QString::fromUtf16(path));
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(static_cast<const char*>(block), size) == size;
    std::free(block);
    return written ? 1 : 0;
}

Q_DECL_EXPORT int SSLoadFromFile(SS_HWND hwnd, const char16_t* path) {
    logCall("SSLoadFromFile");
    GridWindow* g = gridOf(hwnd);
    if (!g || !path)
        return 0;
    QFile file(QString::fromUtf16(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    return loadSheet(g, bytes.constData(), bytes.size());
}

} // extern "C"

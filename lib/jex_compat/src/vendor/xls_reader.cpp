// Reading a book of the older binary Excel format: the "Workbook" stream of a compound file,
// its globals (number formats, cell formats, shared texts, the sheets' places) and each
// worksheet's cells, formulas (shared ones too), sizes, hidden lines and spans. Every length
// and place the file gives is checked against the bytes there are.

#include "compound_file.h"
#include "xls_book.h"
#include "xls_formulas.h"
#include "xls_records.h"

#include <QDate>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace jex::vendor {

namespace {

// One record with its continuations: the data run together, and where each continuation's
// part begins in it.
struct Record {
    std::uint16_t type = 0;
    QByteArray data;
    std::vector<qsizetype> partStarts;
};

class RecordReader {
public:
    RecordReader(const QByteArray& stream, qsizetype at) : mStream(stream), mAt(at) {}
    // The next record; false at the stream's end or at a record cut short.
    bool next(Record& r) {
        if (mAt + 4 > mStream.size())
            return false;
        r.type = qFromLittleEndian<std::uint16_t>(mStream.constData() + mAt);
        qsizetype size = qFromLittleEndian<std::uint16_t>(mStream.constData() + mAt + 2);
        if (mAt + 4 + size > mStream.size())
            return false;
        r.data = mStream.mid(mAt + 4, size);
        r.partStarts.clear();
        mAt += 4 + size;
        while (mAt + 4 <= mStream.size() && qFromLittleEndian<std::uint16_t>(mStream.constData() + mAt) == kXlsContinue) {
            size = qFromLittleEndian<std::uint16_t>(mStream.constData() + mAt + 2);
            if (mAt + 4 + size > mStream.size())
                return false;
            r.partStarts.push_back(r.data.size());
            r.data += mStream.mid(mAt + 4, size);
            mAt += 4 + size;
        }
        return true;
    }
    // Where the next record begins.
    qsizetype at() const { return mAt; }

private:
    const QByteArray& mStream;
    qsizetype mAt;
};

// Reads a record's data; any read past its end marks the reader failed and gives zeros.
class DataReader {
public:
    explicit DataReader(const Record& r, qsizetype at = 0) : mRecord(r), mAt(at) {}
    bool failed() const { return mFailed; }
    qsizetype at() const { return mAt; }
    bool has(qsizetype n) const { return mAt + n <= mRecord.data.size(); }
    std::uint8_t u8() { return take<std::uint8_t>(); }
    std::uint16_t u16() { return take<std::uint16_t>(); }
    std::uint32_t u32() { return take<std::uint32_t>(); }
    double f64() { return take<double>(); }
    QByteArray bytes(qsizetype n) {
        if (n < 0 || !has(n)) {
            mFailed = true;
            mAt = mRecord.data.size();
            return QByteArray();
        }
        const QByteArray b = mRecord.data.mid(mAt, n);
        mAt += n;
        return b;
    }
    void skip(qsizetype n) { bytes(n); }
    // Characters of a text, `wide` telling two bytes a character from one. Characters that go on
    // in a continuation's part go on after an option byte of their own at its start.
    QString chars(int count, bool wide) {
        QString text;
        text.reserve(std::min(count, int(mRecord.data.size())));
        while (count > 0 && !mFailed) {
            const qsizetype end = partEnd();
            if (mAt == end) {
                if (end >= mRecord.data.size()) {
                    mFailed = true;
                    break;
                }
                wide = u8() & 1;
                continue;
            }
            const int unit = wide ? 2 : 1;
            const int n = int(std::min<qsizetype>(count, (end - mAt) / unit));
            if (n <= 0) {
                mFailed = true;
                break;
            }
            for (int i = 0; i < n; ++i)
                text += QChar(wide ? char16_t(u16()) : char16_t(u8()));
            count -= n;
        }
        return text;
    }

private:
    template <typename T>
    T take() {
        if (!has(sizeof(T))) {
            mFailed = true;
            mAt = mRecord.data.size();
            return T();
        }
        const T v = qFromLittleEndian<T>(mRecord.data.constData() + mAt);
        mAt += sizeof(T);
        return v;
    }
    // Where the part the reader is in ends: the next continuation's start, or the data's end.
    qsizetype partEnd() const {
        const auto s = std::lower_bound(mRecord.partStarts.begin(), mRecord.partStarts.end(), mAt);
        return s != mRecord.partStarts.end() ? *s : mRecord.data.size();
    }

    const Record& mRecord;
    qsizetype mAt;
    bool mFailed = false;
};

// A text with its 16-bit (or 8-bit) length and its option byte; rich text runs and phonetic
// data after the characters are skipped.
QString readText(DataReader& d, bool shortLength) {
    const int count = shortLength ? d.u8() : d.u16();
    const std::uint8_t flags = d.u8();
    const int runs = (flags & 0x08) ? d.u16() : 0;
    const std::uint32_t extra = (flags & 0x04) ? d.u32() : 0;
    const QString text = d.chars(count, flags & 1);
    d.skip(qsizetype(runs) * 4);
    d.skip(qsizetype(extra));
    return text;
}

QString builtInNumberFormat(std::uint16_t index) {
    static const QHash<std::uint16_t, QString> formats = {
        {1, QStringLiteral("0")},          {2, QStringLiteral("0.00")},        {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")},   {9, QStringLiteral("0%")},          {10, QStringLiteral("0.00%")},
        {11, QStringLiteral("0.00E+00")},  {12, QStringLiteral("# ?/?")},      {13, QStringLiteral("# ?\?/?\?")},
        {14, QStringLiteral("m/d/yyyy")},  {15, QStringLiteral("d-mmm-yy")},   {16, QStringLiteral("d-mmm")},
        {17, QStringLiteral("mmm-yy")},    {18, QStringLiteral("h:mm AM/PM")}, {19, QStringLiteral("h:mm:ss AM/PM")},
        {20, QStringLiteral("h:mm")},      {21, QStringLiteral("h:mm:ss")},    {22, QStringLiteral("m/d/yyyy h:mm")},
        {37, QStringLiteral("#,##0 ;(#,##0)")}, {38, QStringLiteral("#,##0 ;[Red](#,##0)")},
        {39, QStringLiteral("#,##0.00;(#,##0.00)")}, {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")},
        {45, QStringLiteral("mm:ss")},     {46, QStringLiteral("[h]:mm:ss")},  {47, QStringLiteral("mm:ss.0")},
        {48, QStringLiteral("##0.0E+0")},  {49, QStringLiteral("@")},
    };
    return formats.value(index);
}

QString errorName(std::uint8_t code) {
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

// A number of the compact form: 30 bits of an integer or of a double's high bits, over 100.
double rkNumber(std::uint32_t rk) {
    double v = 0;
    if (rk & 2) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

struct Globals {
    std::vector<QString> texts;
    QHash<std::uint16_t, QString> numberFormats;
    struct Format {
        std::uint16_t numberFormat;
        bool locked;
    };
    std::vector<Format> cellFormats;
    struct Place {
        QString name;
        std::uint32_t at;
    };
    std::vector<Place> sheets;
    bool dates1904 = false;
};

bool readGlobals(const QByteArray& stream, Globals& g, QString& why) {
    RecordReader records(stream, 0);
    Record r;
    if (!records.next(r) || r.type != kXlsBof) {
        const std::uint16_t type = stream.size() >= 2 ? qFromLittleEndian<std::uint16_t>(stream.constData()) : 0;
        why = type == 0x0009 || type == 0x0209 || type == 0x0409
                  ? QStringLiteral("the book is of Excel 2, 3 or 4 (BIFF2 to BIFF4), older than the format (BIFF8) this "
                                   "library reads")
                  : QStringLiteral("the \"Workbook\" stream does not begin as a book of the older Excel format does");
        return false;
    }
    DataReader bof(r);
    const std::uint16_t version = bof.u16(), kind = bof.u16();
    if (version != 0x0600) {
        why = QStringLiteral("the book is of Excel 5.0 or 95 (BIFF5), older than the format (BIFF8) this library reads");
        return false;
    }
    if (kind != 0x0005) {
        why = QStringLiteral("the \"Workbook\" stream holds no workbook");
        return false;
    }
    while (records.next(r)) {
        DataReader d(r);
        switch (r.type) {
        case kXlsEof:
            return true;
        case 0x002F: // file password
            why = QStringLiteral("the book is encrypted (it has a password), which this library does not read");
            return false;
        case 0x0022:
            g.dates1904 = d.u16() == 1;
            break;
        case 0x041E: {
            const std::uint16_t index = d.u16();
            const QString text = readText(d, false);
            if (!d.failed())
                g.numberFormats.insert(index, text);
            break;
        }
        case 0x00E0: {
            d.u16();
            const std::uint16_t numberFormat = d.u16();
            const std::uint16_t protection = d.u16();
            g.cellFormats.push_back({numberFormat, (protection & 1) != 0});
            break;
        }
        case 0x0085: {
            const std::uint32_t at = d.u32();
            d.u8();
            const std::uint8_t type = d.u8();
            const QString name = readText(d, true);
            if (d.failed())
                break;
            // Worksheets only: chart, macro and module sheets have no cells to show.
            if (type == 0)
                g.sheets.push_back({name, at});
            break;
        }
        case 0x00FC: {
            d.u32();
            const std::uint32_t unique = d.u32();
            // No more texts than the record's bytes could hold (three bytes each at least).
            const std::uint32_t count = std::min<std::uint32_t>(unique, std::uint32_t(r.data.size() / 3 + 1));
            g.texts.reserve(count);
            for (std::uint32_t i = 0; i < count && !d.failed() && d.has(3); ++i)
                g.texts.push_back(readText(d, false));
            break;
        }
        default:
            break;
        }
    }
    why = QStringLiteral("the book's globals end before their end record");
    return false;
}

class SheetReader {
public:
    SheetReader(const Globals& g, XlsSheet& sheet) : mGlobals(g), mSheet(sheet) {}

    // The sheet's records from its beginning at `at` to its end record, past which `end` is.
    bool read(const QByteArray& stream, std::uint32_t at, qsizetype& end, QString& why) {
        RecordReader records(stream, at);
        Record r;
        if (!records.next(r) || r.type != kXlsBof) {
            why = QStringLiteral("sheet \"%1\" does not begin where the book says").arg(mSheet.name);
            return false;
        }
        while (records.next(r)) {
            if (r.type == kXlsEof) {
                finish();
                end = records.at();
                return true;
            }
            record(r);
        }
        why = QStringLiteral("sheet \"%1\" ends before its end record").arg(mSheet.name);
        return false;
    }

private:
    void record(const Record& r) {
        DataReader d(r);
        switch (r.type) {
        case 0x0203: { // number
            const auto [col, row, format] = head(d);
            const double v = d.f64();
            if (!d.failed())
                number(col, row, format, v);
            break;
        }
        case 0x027E: { // compact number
            const auto [col, row, format] = head(d);
            const std::uint32_t rk = d.u32();
            if (!d.failed())
                number(col, row, format, rkNumber(rk));
            break;
        }
        case 0x00BD: { // several compact numbers
            const std::uint16_t row = d.u16(), first = d.u16();
            for (std::int32_t col = first; d.has(8); ++col) {
                const std::uint16_t format = d.u16();
                const std::uint32_t rk = d.u32();
                number(col + 1, row + 1, format, rkNumber(rk));
            }
            break;
        }
        case 0x00FD: { // a shared text
            const auto [col, row, format] = head(d);
            const std::uint32_t index = d.u32();
            if (!d.failed() && index < mGlobals.texts.size())
                text(col, row, format, mGlobals.texts[index]);
            break;
        }
        case 0x0204: // a text of its own
        case 0x00D6: {
            const auto [col, row, format] = head(d);
            const QString t = readText(d, false);
            if (!d.failed())
                text(col, row, format, t);
            break;
        }
        case 0x0205: { // a boolean or an error
            const auto [col, row, format] = head(d);
            const std::uint8_t value = d.u8(), isError = d.u8();
            if (d.failed())
                break;
            XlsCell& c = cell(col, row, format);
            c.kind = isError ? XlsCell::Kind::Error : XlsCell::Kind::Boolean;
            c.number = isError ? 0 : value;
            c.text = isError ? errorName(value) : QString();
            break;
        }
        case 0x0006: { // a formula and its last result
            const auto [col, row, format] = head(d);
            const QByteArray result = d.bytes(8);
            d.u16();
            d.u32();
            const std::uint16_t size = d.u16();
            const QByteArray tokens = d.bytes(size);
            if (d.failed())
                break;
            XlsCell& c = cell(col, row, format);
            mPendingString = -1;
            if (std::uint8_t(result[6]) == 0xFF && std::uint8_t(result[7]) == 0xFF) {
                switch (std::uint8_t(result[0])) {
                case 0: // a text, in the next string record
                    c.kind = XlsCell::Kind::Text;
                    mPendingString = int(mSheet.cells.size() - 1);
                    break;
                case 1:
                    c.kind = XlsCell::Kind::Boolean;
                    c.number = std::uint8_t(result[2]) ? 1 : 0;
                    break;
                case 2:
                    c.kind = XlsCell::Kind::Error;
                    c.text = errorName(std::uint8_t(result[2]));
                    break;
                default:
                    c.kind = XlsCell::Kind::Text;
                    break;
                }
            } else {
                c.kind = XlsCell::Kind::Number;
                c.number = qFromLittleEndian<double>(result.constData());
            }
            std::int32_t anchorCol = 0, anchorRow = 0;
            if (xlsSharedFormulaAnchor(tokens, anchorCol, anchorRow))
                mSharedUsers.push_back({int(mSheet.cells.size() - 1), anchorCol, anchorRow});
            else
                formulaOfXlsTokens(tokens, col, row, c.formula);
            break;
        }
        case 0x0207: { // the text a formula gave
            const QString t = readText(d, false);
            if (!d.failed() && mPendingString >= 0 && std::size_t(mPendingString) < mSheet.cells.size())
                mSheet.cells[std::size_t(mPendingString)].text = t;
            mPendingString = -1;
            break;
        }
        case 0x04BC: { // a formula shared by a block of cells
            const std::uint16_t firstRow = d.u16(), lastRow = d.u16();
            const std::uint8_t firstCol = d.u8(), lastCol = d.u8();
            d.u16();
            const std::uint16_t size = d.u16();
            const QByteArray tokens = d.bytes(size);
            if (!d.failed()) {
                mSharedAt[anchorKey(firstCol + 1, firstRow + 1)].push_back(mShared.size());
                mShared.push_back({firstCol + 1, firstRow + 1, lastCol + 1, lastRow + 1, tokens});
            }
            break;
        }
        case 0x007D: { // column widths
            const std::uint16_t first = d.u16(), last = d.u16(), width = d.u16();
            d.u16();
            const std::uint16_t flags = d.u16();
            if (d.failed())
                break;
            for (std::int32_t c = first; c <= std::min<std::int32_t>(last, kXlsMaxCols - 1); ++c) {
                mSheet.colWidths.insert(c + 1, int(std::lround(width * 7.0 / 256.0)) + 5);
                if (flags & 1)
                    mSheet.hiddenCols.insert(c + 1);
            }
            break;
        }
        case 0x0208: { // a row
            const std::uint16_t row = d.u16();
            d.u16();
            d.u16();
            const std::uint16_t height = d.u16();
            d.u16();
            d.u16();
            const std::uint16_t flags = d.u16();
            if (d.failed())
                break;
            if (flags & 0x40)
                mSheet.rowHeights.insert(row + 1, int(std::lround((height & 0x7FFF) / 15.0)));
            if (flags & 0x20)
                mSheet.hiddenRows.insert(row + 1);
            break;
        }
        case 0x00E5: { // spans
            const std::uint16_t count = d.u16();
            for (std::uint16_t i = 0; i < count && d.has(8); ++i) {
                const std::uint16_t r1 = d.u16(), r2 = d.u16(), c1 = d.u16(), c2 = d.u16();
                if (r2 >= r1 && c2 >= c1)
                    mSheet.spans.push_back({c1 + 1, r1 + 1, c2 - c1 + 1, r2 - r1 + 1});
            }
            break;
        }
        case 0x0012:
            mSheet.protectedSheet = d.u16() != 0;
            break;
        default:
            break;
        }
    }

    struct Head {
        std::int32_t col, row;
        std::uint16_t format;
    };
    static Head head(DataReader& d) {
        const std::uint16_t row = d.u16(), col = d.u16(), format = d.u16();
        return {std::int32_t(col) + 1, std::int32_t(row) + 1, format};
    }
    XlsCell& cell(std::int32_t col, std::int32_t row, std::uint16_t format) {
        XlsCell c;
        c.col = col;
        c.row = row;
        if (format < mGlobals.cellFormats.size()) {
            const Globals::Format& f = mGlobals.cellFormats[format];
            c.locked = f.locked;
            c.numberFormat = f.numberFormat == 0 ? QString()
                                                 : mGlobals.numberFormats.value(f.numberFormat,
                                                                                builtInNumberFormat(f.numberFormat));
        }
        mSheet.cells.push_back(std::move(c));
        return mSheet.cells.back();
    }
    void number(std::int32_t col, std::int32_t row, std::uint16_t format, double v) {
        XlsCell& c = cell(col, row, format);
        c.kind = XlsCell::Kind::Number;
        c.number = v;
    }
    void text(std::int32_t col, std::int32_t row, std::uint16_t format, const QString& t) {
        XlsCell& c = cell(col, row, format);
        c.kind = XlsCell::Kind::Text;
        c.text = t;
    }
    // Shared formulas in the cells that use them; then the cells in row order, the last of a
    // cell written twice kept.
    void finish() {
        for (const SharedUse& u : mSharedUsers) {
            XlsCell& c = mSheet.cells[std::size_t(u.cell)];
            const auto at = mSharedAt.constFind(anchorKey(u.anchorCol, u.anchorRow));
            if (at == mSharedAt.constEnd())
                continue;
            for (const std::size_t i : *at) {
                const Shared& s = mShared[i];
                if (c.col >= s.col && c.col <= s.col2 && c.row >= s.row && c.row <= s.row2) {
                    formulaOfXlsTokens(s.tokens, c.col, c.row, c.formula);
                    break;
                }
            }
        }
        std::stable_sort(mSheet.cells.begin(), mSheet.cells.end(), [](const XlsCell& a, const XlsCell& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        std::vector<XlsCell> unique;
        for (XlsCell& c : mSheet.cells) {
            if (!unique.empty() && unique.back().col == c.col && unique.back().row == c.row)
                unique.back() = std::move(c);
            else
                unique.push_back(std::move(c));
        }
        mSheet.cells.swap(unique);
    }

    struct Shared {
        std::int32_t col, row, col2, row2;
        QByteArray tokens;
    };
    struct SharedUse {
        int cell;
        std::int32_t anchorCol, anchorRow;
    };
    static std::uint64_t anchorKey(std::int32_t col, std::int32_t row) {
        return std::uint64_t(std::uint32_t(row)) << 32 | std::uint32_t(col);
    }
    const Globals& mGlobals;
    XlsSheet& mSheet;
    int mPendingString = -1;
    std::vector<Shared> mShared;
    // The shared formulas by the cell they are anchored at, so that a cell finds its own at once.
    QHash<std::uint64_t, std::vector<std::size_t>> mSharedAt;
    std::vector<SharedUse> mSharedUsers;
};

} // namespace

bool readXlsFile(const QByteArray& file, XlsBook& book, QString& why) {
    QByteArray stream;
    if (!streamOfCompoundFile(file, QStringLiteral("Workbook"), stream, why)) {
        if (compoundFileHasStream(file, QStringLiteral("Book")))
            why = QStringLiteral("the book is of Excel 5.0 or 95 (BIFF5), older than the format (BIFF8) this library "
                                 "reads");
        else if (file.startsWith("PK\x03\x04"))
            why = QStringLiteral("the file is an Office Open XML workbook (.xlsx), not a book of the older Excel "
                                 "format (BIFF8)");
        return false;
    }
    Globals g;
    if (!readGlobals(stream, g, why))
        return false;
    // The sheets in the order of their places, each to begin past the one before: the stream's
    // bytes are read once, however many sheet records name the same place.
    std::vector<std::size_t> order(g.sheets.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&g](std::size_t a, std::size_t b) { return g.sheets[a].at < g.sheets[b].at; });
    std::vector<XlsSheet> sheets(g.sheets.size());
    qsizetype readTo = 0;
    const QString* readLast = nullptr;
    for (const std::size_t i : order) {
        const Globals::Place& place = g.sheets[i];
        if (readLast && place.at < readTo) {
            why = QStringLiteral("the book is damaged: sheet \"%1\" begins inside sheet \"%2\"").arg(place.name, *readLast);
            return false;
        }
        sheets[i].name = place.name;
        SheetReader reader(g, sheets[i]);
        if (!reader.read(stream, place.at, readTo, why))
            return false;
        readLast = &place.name;
    }
    book = XlsBook();
    book.dates1904 = g.dates1904;
    book.sheets = std::move(sheets);
    if (book.sheets.empty()) {
        why = QStringLiteral("the book holds no worksheet");
        return false;
    }
    return true;
}

} // namespace jex::vendor

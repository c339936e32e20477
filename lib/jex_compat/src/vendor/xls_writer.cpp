// Writing a book in the older binary Excel format: the workbook globals (fonts, number formats,
// cell formats, the sheets' places and the shared texts) and each sheet's records, in one
// "Workbook" stream of a compound file.

#include "compound_file.h"
#include "xls_book.h"
#include "xls_formulas.h"
#include "xls_records.h"

#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace jex::vendor {

namespace {

constexpr std::uint16_t kDefaultCellFormat = 15;
constexpr std::uint16_t kFirstCustomNumberFormat = 164;
constexpr int kStyleFormats = 15;

// The records of a stream as they are written.
class RecordWriter {
public:
    // A record, its data past the format's record size going on in continuation records.
    void record(std::uint16_t type, const QByteArray& data) {
        qsizetype at = 0;
        do {
            const qsizetype part = std::min<qsizetype>(data.size() - at, kXlsMaxRecordData);
            header(at == 0 ? type : kXlsContinue, std::uint16_t(part));
            mBytes.append(data.constData() + at, part);
            at += part;
        } while (at < data.size());
    }
    // A record already cut into its parts: the first under `type`, the rest as continuations.
    void parts(std::uint16_t type, const std::vector<QByteArray>& parts) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            header(i == 0 ? type : kXlsContinue, std::uint16_t(parts[i].size()));
            mBytes += parts[i];
        }
    }
    qsizetype size() const { return mBytes.size(); }
    QByteArray& bytes() { return mBytes; }

private:
    void header(std::uint16_t type, std::uint16_t size) {
        XlsData h;
        h.u16(type).u16(size);
        mBytes += h.bytes;
    }
    QByteArray mBytes;
};

// A text whose characters all fit in one byte is stored a byte a character, else in UTF-16.
bool compressible(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// A text with its 16-bit length and option byte, whole.
void appendText16(XlsData& d, const QString& text) {
    const bool narrow = compressible(text);
    d.u16(std::uint16_t(text.size())).u8(narrow ? 0 : 1);
    for (const QChar c : text)
        narrow ? d.u8(std::uint8_t(c.unicode())) : d.u16(c.unicode());
}

// A text with its 16-bit length and option byte at the end of a record cut into parts of the
// format's record size: its length and options stay in one part, its characters may go on in
// the next, which then starts with the option byte again.
void appendTextParts(std::vector<QByteArray>& parts, const QString& text) {
    const bool narrow = compressible(text);
    const int unit = narrow ? 1 : 2;
    const auto room = [&parts] { return kXlsMaxRecordData - parts.back().size(); };
    if (room() < 3 + unit)
        parts.emplace_back();
    XlsData head;
    head.u16(std::uint16_t(text.size())).u8(narrow ? 0 : 1);
    parts.back() += head.bytes;
    int at = 0;
    while (at < text.size()) {
        if (room() < unit) {
            parts.emplace_back();
            parts.back().append(char(narrow ? 0 : 1));
        }
        const int fit = std::min<int>(text.size() - at, int(room() / unit));
        XlsData chars;
        for (int i = at; i < at + fit; ++i)
            narrow ? chars.u8(std::uint8_t(text[i].unicode())) : chars.u16(text[i].unicode());
        parts.back() += chars.bytes;
        at += fit;
    }
}

// The shared texts, cut into the table's record and its continuations.
std::vector<QByteArray> sharedTextParts(const QStringList& texts, std::uint32_t uses) {
    std::vector<QByteArray> parts(1);
    XlsData first;
    first.u32(uses).u32(std::uint32_t(texts.size()));
    parts.back() = first.bytes;
    for (const QString& text : texts)
        appendTextParts(parts, text);
    return parts;
}

struct Registry {
    QMap<QString, std::uint16_t> numberFormats;  // format text -> its index
    QMap<QPair<std::uint16_t, bool>, std::uint16_t> cellFormats; // (number format, locked) -> format index
    std::vector<QPair<std::uint16_t, bool>> cellFormatList;
    QHash<QString, std::uint32_t> textIndex;
    QStringList texts;
    std::uint32_t textUses = 0;

    std::uint16_t cellFormat(const QString& numberFormat, bool locked) {
        std::uint16_t ifmt = 0;
        if (!numberFormat.isEmpty() && numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0) {
            auto it = numberFormats.find(numberFormat);
            if (it == numberFormats.end())
                it = numberFormats.insert(numberFormat, std::uint16_t(kFirstCustomNumberFormat + numberFormats.size()));
            ifmt = *it;
        }
        const QPair<std::uint16_t, bool> key(ifmt, locked);
        if (key == qMakePair(std::uint16_t(0), true))
            return kDefaultCellFormat;
        auto it = cellFormats.find(key);
        if (it == cellFormats.end()) {
            it = cellFormats.insert(key, std::uint16_t(kDefaultCellFormat + 1 + cellFormatList.size()));
            cellFormatList.push_back(key);
        }
        return *it;
    }
    std::uint32_t text(const QString& t) {
        ++textUses;
        auto it = textIndex.find(t);
        if (it == textIndex.end()) {
            it = textIndex.insert(t, std::uint32_t(texts.size()));
            texts << t;
        }
        return *it;
    }
};

QByteArray beginning(std::uint16_t kind) {
    XlsData d;
    d.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    return d.bytes;
}

QByteArray font() {
    XlsData d;
    d.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0);
    const QString name = QStringLiteral("Arial");
    d.u8(std::uint8_t(name.size())).u8(0);
    for (const QChar c : name)
        d.u8(std::uint8_t(c.unicode()));
    return d.bytes;
}

// A cell format record: a style's (the first 15 and the Normal style's) or a cell's.
QByteArray cellFormatRecord(std::uint16_t numberFormat, bool style, bool locked) {
    XlsData d;
    d.u16(0).u16(numberFormat);
    d.u16(style ? 0xFFF5 : std::uint16_t(locked ? 0x0001 : 0x0000));
    // A cell's format uses its own number format, font, alignment, borders, fill and protection.
    d.u8(0x20).u8(0).u8(0).u8(style ? 0x00 : 0xFC);
    d.u32(0).u32(0).u16(0x20C0);
    return d.bytes;
}

std::uint8_t errorCode(const QString& name) {
    static const QHash<QString, std::uint8_t> codes = {
        {QStringLiteral("#NULL!"), 0x00}, {QStringLiteral("#DIV/0!"), 0x07}, {QStringLiteral("#VALUE!"), 0x0F},
        {QStringLiteral("#REF!"), 0x17},  {QStringLiteral("#NAME?"), 0x1D},  {QStringLiteral("#NUM!"), 0x24},
        {QStringLiteral("#N/A"), 0x2A},
    };
    return codes.value(name, 0xFF);
}

void cellHead(XlsData& d, const XlsCell& c, std::uint16_t format) {
    d.u16(std::uint16_t(c.row - 1)).u16(std::uint16_t(c.col - 1)).u16(format);
}

bool writeSheet(RecordWriter& out, const XlsSheet& sheet, bool first, Registry& registry, QString& why) {
    std::int32_t lastCol = 0, lastRow = 0;
    for (const XlsCell& c : sheet.cells) {
        if (c.col < 1 || c.row < 1 || c.col > kXlsMaxCols || c.row > kXlsMaxRows) {
            why = QStringLiteral("the older Excel book format (BIFF8) holds at most %1 columns and %2 rows; sheet "
                                 "\"%3\" has data in column %4, row %5")
                      .arg(kXlsMaxCols).arg(kXlsMaxRows).arg(sheet.name).arg(c.col).arg(c.row);
            return false;
        }
        if (c.text.size() > kXlsMaxText) {
            why = QStringLiteral("the older Excel book format (BIFF8) holds texts of at most %1 characters; the text "
                                 "of column %2, row %3 of sheet \"%4\" has %5")
                      .arg(kXlsMaxText).arg(c.col).arg(c.row).arg(sheet.name).arg(c.text.size());
            return false;
        }
        lastCol = std::max(lastCol, c.col);
        lastRow = std::max(lastRow, c.row);
    }
    out.record(kXlsBof, beginning(0x0010));
    XlsData dims;
    dims.u32(0).u32(std::uint32_t(lastRow)).u16(0).u16(std::uint16_t(lastCol)).u16(0);
    out.record(0x0200, dims.bytes);
    // Column widths in 256ths of a character of 7 pixels, after a margin of 5.
    QList<std::int32_t> cols = sheet.colWidths.keys();
    for (const std::int32_t c : sheet.hiddenCols)
        if (!sheet.colWidths.contains(c))
            cols << c;
    std::sort(cols.begin(), cols.end());
    for (const std::int32_t c : cols) {
        if (c < 1 || c > kXlsMaxCols)
            continue;
        const int pixels = sheet.colWidths.value(c, 64);
        XlsData info;
        info.u16(std::uint16_t(c - 1)).u16(std::uint16_t(c - 1));
        info.u16(std::uint16_t(std::clamp(std::lround((pixels - 5) * 256.0 / 7.0), 0L, 65535L)));
        info.u16(kDefaultCellFormat).u16(sheet.hiddenCols.contains(c) ? 1 : 0).u16(0);
        out.record(0x007D, info.bytes);
    }
    QList<std::int32_t> rows = sheet.rowHeights.keys();
    for (const std::int32_t r : sheet.hiddenRows)
        if (!sheet.rowHeights.contains(r))
            rows << r;
    std::sort(rows.begin(), rows.end());
    for (const std::int32_t r : rows) {
        if (r < 1 || r > kXlsMaxRows)
            continue;
        const bool custom = sheet.rowHeights.contains(r);
        XlsData row;
        row.u16(std::uint16_t(r - 1)).u16(0).u16(0);
        row.u16(std::uint16_t(std::clamp(sheet.rowHeights.value(r, 20) * 15, 0, 0x7FFF)));
        row.u16(0).u16(0);
        row.u16(std::uint16_t(0x0100 | (sheet.hiddenRows.contains(r) ? 0x20 : 0) | (custom ? 0x40 : 0)));
        row.u16(kDefaultCellFormat);
        out.record(0x0208, row.bytes);
    }
    for (const XlsCell& c : sheet.cells) {
        const std::uint16_t format = registry.cellFormat(c.numberFormat, c.locked);
        QByteArray tokens;
        if (!c.formula.isEmpty() && c.formula.size() <= kXlsMaxFormulaText && xlsTokensOf(c.formula, tokens) &&
            tokens.size() + 22 <= kXlsMaxRecordData) {
            XlsData d;
            cellHead(d, c, format);
            bool stringFollows = false;
            switch (c.kind) {
            case XlsCell::Kind::Number:
                d.f64(c.number);
                break;
            case XlsCell::Kind::Boolean:
                d.u8(1).u8(0).u8(c.number != 0 ? 1 : 0).u8(0).u16(0).u16(0xFFFF);
                break;
            case XlsCell::Kind::Error:
                if (errorCode(c.text) != 0xFF) {
                    d.u8(2).u8(0).u8(errorCode(c.text)).u8(0).u16(0).u16(0xFFFF);
                    break;
                }
                [[fallthrough]];
            case XlsCell::Kind::Text:
                stringFollows = !c.text.isEmpty();
                d.u8(stringFollows ? 0 : 3).u8(0).u16(0).u16(0).u16(0xFFFF);
                break;
            }
            // Calculated again when the book opens.
            d.u16(0x0002).u32(0).u16(std::uint16_t(tokens.size()));
            d.bytes += tokens;
            out.record(0x0006, d.bytes);
            if (stringFollows) {
                std::vector<QByteArray> parts(1);
                appendTextParts(parts, c.text);
                out.parts(0x0207, parts);
            }
            continue;
        }
        // A value, or a formula the format cannot hold: its value.
        XlsData d;
        cellHead(d, c, format);
        switch (c.kind) {
        case XlsCell::Kind::Number:
            d.f64(c.number);
            out.record(0x0203, d.bytes);
            break;
        case XlsCell::Kind::Boolean:
            d.u8(c.number != 0 ? 1 : 0).u8(0);
            out.record(0x0205, d.bytes);
            break;
        case XlsCell::Kind::Error:
            if (errorCode(c.text) != 0xFF) {
                d.u8(errorCode(c.text)).u8(1);
                out.record(0x0205, d.bytes);
                break;
            }
            [[fallthrough]];
        case XlsCell::Kind::Text:
            if (c.text.isEmpty())
                break;
            d.u32(registry.text(c.text));
            out.record(0x00FD, d.bytes);
            break;
        }
    }
    if (sheet.protectedSheet) {
        XlsData on;
        on.u16(1);
        out.record(0x0012, on.bytes);
    }
    XlsData window;
    window.u16(first ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0);
    out.record(0x023E, window.bytes);
    // Spans, at most 1026 to a record.
    std::vector<XlsSpan> spans;
    for (const XlsSpan& s : sheet.spans)
        if (s.col >= 1 && s.row >= 1 && s.col + s.cols - 1 <= kXlsMaxCols && s.row + s.rows - 1 <= kXlsMaxRows &&
            (s.cols > 1 || s.rows > 1))
            spans.push_back(s);
    for (std::size_t at = 0; at < spans.size(); at += 1026) {
        const std::size_t n = std::min<std::size_t>(1026, spans.size() - at);
        XlsData merged;
        merged.u16(std::uint16_t(n));
        for (std::size_t i = at; i < at + n; ++i)
            merged.u16(std::uint16_t(spans[i].row - 1)).u16(std::uint16_t(spans[i].row + spans[i].rows - 2))
                .u16(std::uint16_t(spans[i].col - 1)).u16(std::uint16_t(spans[i].col + spans[i].cols - 2));
        out.record(0x00E5, merged.bytes);
    }
    out.record(kXlsEof, QByteArray());
    return true;
}

} // namespace

bool xlsSheetNameAllowed(const QString& name) {
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (const QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}

QByteArray xlsFileOf(const XlsBook& book, QString& why) {
    if (book.sheets.empty()) {
        why = QStringLiteral("a book of the older Excel format (BIFF8) holds at least one sheet");
        return QByteArray();
    }
    QSet<QString> names;
    for (const XlsSheet& s : book.sheets) {
        if (!xlsSheetNameAllowed(s.name)) {
            why = QStringLiteral("the older Excel book format (BIFF8) takes sheet names of 1 to 31 characters without "
                                 ": \\ / ? * [ ] and not beginning or ending with an apostrophe; \"%1\" is none")
                      .arg(s.name);
            return QByteArray();
        }
        if (names.contains(s.name.toLower())) {
            why = QStringLiteral("a book of the older Excel format (BIFF8) names each sheet once; \"%1\" comes twice")
                      .arg(s.name);
            return QByteArray();
        }
        names.insert(s.name.toLower());
    }
    // The sheets first, so that the globals know their formats and texts.
    Registry registry;
    RecordWriter sheets;
    std::vector<qsizetype> sheetStarts;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        sheetStarts.push_back(sheets.size());
        if (!writeSheet(sheets, book.sheets[i], i == 0, registry, why))
            return QByteArray();
    }

    RecordWriter globals;
    globals.record(kXlsBof, beginning(0x0005));
    XlsData codePage;
    codePage.u16(1200);
    globals.record(0x0042, codePage.bytes);
    XlsData window;
    window.u16(0).u16(0).u16(0x3000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258);
    globals.record(0x003D, window.bytes);
    XlsData dateMode;
    dateMode.u16(book.dates1904 ? 1 : 0);
    globals.record(0x0022, dateMode.bytes);
    // Readers look for five fonts at least (a font's index skips 4, so these are 0 to 3 and 5).
    for (int i = 0; i < 5; ++i)
        globals.record(0x0031, font());
    for (auto it = registry.numberFormats.constBegin(); it != registry.numberFormats.constEnd(); ++it) {
        XlsData f;
        f.u16(it.value());
        appendText16(f, it.key());
        globals.record(0x041E, f.bytes);
    }
    for (int i = 0; i < kStyleFormats; ++i)
        globals.record(0x00E0, cellFormatRecord(0, true, true));
    globals.record(0x00E0, cellFormatRecord(0, false, true));
    for (const auto& [numberFormat, locked] : registry.cellFormatList)
        globals.record(0x00E0, cellFormatRecord(numberFormat, false, locked));
    XlsData style;
    style.u16(0x8000).u8(0).u8(0xFF);
    globals.record(0x0293, style.bytes);
    // Each sheet's place in the stream, filled in once the globals' size is known.
    std::vector<qsizetype> placeAt;
    for (const XlsSheet& s : book.sheets) {
        XlsData sheet;
        sheet.u32(0).u8(0).u8(0);
        const bool narrow = compressible(s.name);
        sheet.u8(std::uint8_t(s.name.size())).u8(narrow ? 0 : 1);
        for (const QChar c : s.name)
            narrow ? sheet.u8(std::uint8_t(c.unicode())) : sheet.u16(c.unicode());
        placeAt.push_back(globals.size() + 4);
        globals.record(0x0085, sheet.bytes);
    }
    globals.parts(0x00FC, sharedTextParts(registry.texts, registry.textUses));
    globals.record(kXlsEof, QByteArray());

    QByteArray stream = globals.bytes();
    for (std::size_t i = 0; i < placeAt.size(); ++i)
        qToLittleEndian(std::uint32_t(globals.size() + sheetStarts[i]), stream.data() + placeAt[i]);
    stream += sheets.bytes();
    return compoundFileOf(QStringLiteral("Workbook"), stream);
}

} // namespace jex::vendor

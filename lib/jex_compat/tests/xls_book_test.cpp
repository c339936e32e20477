// Books of the older Excel format (BIFF8) and their compound file, read and written on their own:
// bytes that a damaged or hostile file holds (chains that loop, sizes the file cannot hold,
// sheets laid over each other) are refused, and what the writer writes at the format's limits
// reads back as it was, or is refused with the limit.

#include "vendor/compound_file.h"
#include "vendor/xls_book.h"
#include "vendor/xls_formulas.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using vendor::XlsBook;
using vendor::XlsCell;

std::uint32_t get32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
void put32(QByteArray& b, qsizetype at, std::uint32_t v) {
    qToLittleEndian(v, b.data() + at);
}
// Where a sector of a compound file of 512-byte sectors begins.
qsizetype sectorAt(std::uint32_t s) {
    return qsizetype(s + 1) * 512;
}
// Where the directory entry `id` begins, the directory being one sector.
qsizetype entryAt(const QByteArray& file, int id) {
    return sectorAt(get32(file, 0x30)) + 128 * id;
}
// Where the allocation table's entry of sector `s` is, the table being one sector.
qsizetype fatEntryAt(const QByteArray& file, std::uint32_t s) {
    return sectorAt(get32(file, 0x4C)) + 4 * qsizetype(s);
}

XlsCell textCell(std::int32_t col, std::int32_t row, const QString& text, const QString& formula = QString()) {
    XlsCell c;
    c.col = col;
    c.row = row;
    c.text = text;
    c.formula = formula;
    return c;
}
XlsBook bookOf(std::vector<XlsCell> cells, const QString& name = QStringLiteral("Data")) {
    XlsBook book;
    book.sheets.emplace_back();
    book.sheets.back().name = name;
    book.sheets.back().cells = std::move(cells);
    return book;
}

TEST(CompoundFile, ChainsThatLoopOrLeaveTheFileAreDamaged) {
    const QByteArray stream = QByteArray("book bytes ") + QByteArray(200, 'x');
    const QByteArray good = vendor::compoundFileOf(QStringLiteral("Workbook"), stream);
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"a chain that comes back to its first sector", [](QByteArray& f) { put32(f, fatEntryAt(f, 0), 0); }},
        {"a chain that goes past the file's end", [](QByteArray& f) { put32(f, fatEntryAt(f, 3), 5000); }},
        {"a stream of 4 GB", [](QByteArray& f) { put32(f, entryAt(f, 1) + 0x78, 0xFFFFFFFF); }},
        {"a stream longer than its chain", [](QByteArray& f) { put32(f, entryAt(f, 1) + 0x78, 4097); }},
        {"a directory that leads back to itself",
         [](QByteArray& f) { put32(f, fatEntryAt(f, get32(f, 0x30)), get32(f, 0x30)); }},
        {"table extension sectors in a loop",
         [](QByteArray& f) {
             put32(f, 0x44, 7);
             put32(f, 0x48, 1);
             put32(f, sectorAt(7) + 508, 7);
         }},
        {"a small stream whose chain in the mini stream loops",
         [](QByteArray& f) {
             // The root's stream is the first eight sectors; its table is the last of them, whose
             // first entry names itself.
             put32(f, entryAt(f, 0) + 0x74, 0);
             put32(f, entryAt(f, 0) + 0x78, 4096);
             put32(f, 0x3C, 7);
             put32(f, sectorAt(7), 0);
             put32(f, entryAt(f, 1) + 0x74, 0);
             put32(f, entryAt(f, 1) + 0x78, 200);
         }},
    };
    QByteArray read;
    QString why;
    ASSERT_TRUE(vendor::streamOfCompoundFile(good, QStringLiteral("Workbook"), read, why)) << why.toStdString();
    EXPECT_TRUE(read.startsWith(stream));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = good;
        c.damage(file);
        why.clear();
        EXPECT_FALSE(vendor::streamOfCompoundFile(file, QStringLiteral("Workbook"), read, why));
        EXPECT_TRUE(why.startsWith(QLatin1String("the compound file is damaged"))) << why.toStdString();
    }
}

// The places of the sheets in a book's stream, as its sheet records give them.
std::vector<qsizetype> sheetPlaceFields(const QByteArray& stream) {
    std::vector<qsizetype> fields;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<std::uint16_t>(stream.constData() + at);
        const auto size = qFromLittleEndian<std::uint16_t>(stream.constData() + at + 2);
        if (type == 0x0085)
            fields.push_back(at + 4);
        if (type == 0x000A)
            break;
        at += 4 + size;
    }
    return fields;
}

TEST(XlsBook, SheetsLaidOverEachOtherAreDamaged) {
    XlsBook book = bookOf({textCell(1, 1, QStringLiteral("first"))}, QStringLiteral("One"));
    book.sheets.push_back(bookOf({textCell(1, 1, QStringLiteral("second"))}, QStringLiteral("Two")).sheets[0]);
    QString why;
    const QByteArray file = vendor::xlsFileOf(book, why);
    QByteArray stream;
    ASSERT_TRUE(vendor::streamOfCompoundFile(file, QStringLiteral("Workbook"), stream, why)) << why.toStdString();
    const std::vector<qsizetype> places = sheetPlaceFields(stream);
    ASSERT_EQ(places.size(), 2u);
    // The second sheet record naming the first sheet's place: the book would be read once a
    // sheet record, each time the same bytes.
    QByteArray damaged = stream;
    put32(damaged, places[1], get32(stream, places[0]));
    XlsBook twice;
    EXPECT_FALSE(vendor::readXlsFile(vendor::compoundFileOf(QStringLiteral("Workbook"), damaged), twice, why));
    EXPECT_TRUE(why.contains(QLatin1String("damaged"))) << why.toStdString();
    XlsBook read;
    ASSERT_TRUE(vendor::readXlsFile(file, read, why)) << why.toStdString();
    ASSERT_EQ(read.sheets.size(), 2u);
    EXPECT_EQ(read.sheets[1].cells.at(0).text, QStringLiteral("second"));
}

TEST(XlsBook, WhatTheWriterWritesAtTheLimitsReadsBack) {
    const QString wide = QString(16000, QChar(u'\u65E5')) + QStringLiteral("\U0001F600") + QString(16765, QChar(u'x'));
    ASSERT_EQ(wide.size(), 32767);
    const struct {
        const char* name;
        XlsCell cell;
    } cases[] = {
        {"the last row and column", textCell(256, 65536, QStringLiteral("corner"))},
        {"a text as long as the format takes, a character outside the BMP in it", textCell(1, 1, wide)},
        {"a text that begins with =", textCell(1, 1, QStringLiteral("=A1+1"))},
        {"a formula's text result longer than a record, a byte a character",
         textCell(2, 1, QString(9000, QChar(u'a')), QStringLiteral("A1"))},
        {"a formula's text result longer than a record, two bytes a character",
         textCell(2, 1, QString(5000, QChar(u'\u65E5')) + QStringLiteral("\U0001F600end"), QStringLiteral("A1"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        const QByteArray file = vendor::xlsFileOf(bookOf({c.cell}), why);
        ASSERT_FALSE(file.isEmpty()) << why.toStdString();
        XlsBook read;
        ASSERT_TRUE(vendor::readXlsFile(file, read, why)) << why.toStdString();
        ASSERT_EQ(read.sheets.at(0).cells.size(), 1u);
        const XlsCell& back = read.sheets[0].cells[0];
        EXPECT_EQ(back.col, c.cell.col);
        EXPECT_EQ(back.row, c.cell.row);
        EXPECT_TRUE(back.kind == XlsCell::Kind::Text);
        EXPECT_EQ(back.text.size(), c.cell.text.size());
        EXPECT_TRUE(back.text == c.cell.text);
        EXPECT_EQ(back.formula, c.cell.formula);
    }
}

// A sum of `terms` references to the last cell, "IV65536+IV65536+...", as tokens.
QByteArray sumOfLastCells(int terms) {
    QByteArray tokens;
    for (int i = 0; i < terms; ++i) {
        tokens += QByteArray::fromHex("44FFFFFFC0");
        if (i > 0)
            tokens += char(0x03);
    }
    return tokens;
}

TEST(XlsBook, AFormulaLongerThanExcelTakesGoesAsItsValue) {
    // 1,024 terms are 8,191 characters; 1,025 are 8,199.
    QString formula;
    EXPECT_TRUE(vendor::formulaOfXlsTokens(sumOfLastCells(1024), 1, 1, formula));
    EXPECT_EQ(formula.size(), 8191);
    EXPECT_TRUE(formula.startsWith(QLatin1String("IV65536+IV65536+")));
    EXPECT_FALSE(vendor::formulaOfXlsTokens(sumOfLastCells(1025), 1, 1, formula));
    XlsCell cell = textCell(1, 1, QString(), formula + QStringLiteral("+IV65536"));
    cell.kind = XlsCell::Kind::Number;
    cell.number = 5;
    QString why;
    XlsBook read;
    ASSERT_TRUE(vendor::readXlsFile(vendor::xlsFileOf(bookOf({cell}), why), read, why)) << why.toStdString();
    ASSERT_EQ(read.sheets.at(0).cells.size(), 1u);
    EXPECT_TRUE(read.sheets[0].cells[0].formula.isEmpty());
    EXPECT_EQ(read.sheets[0].cells[0].number, 5);
}

TEST(XlsBook, WhatTheFormatCannotHoldIsRefusedWithItsLimit) {
    const struct {
        const char* name;
        XlsCell cell;
        const char* why;
    } cases[] = {
        {"row 1,000,000", textCell(1, 1000000, QStringLiteral("far")), "holds at most 256 columns and 65536 rows"},
        {"row 65,537", textCell(1, 65537, QStringLiteral("far")), "holds at most 256 columns and 65536 rows"},
        {"column 257", textCell(257, 1, QStringLiteral("far")), "holds at most 256 columns and 65536 rows"},
        {"a text of 32,768 characters", textCell(1, 1, QString(32768, QChar(u'x'))), "texts of at most 32767 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_TRUE(vendor::xlsFileOf(bookOf({c.cell}), why).isEmpty());
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}

} // namespace
} // namespace jex::test

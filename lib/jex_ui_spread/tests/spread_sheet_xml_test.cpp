// The sheet XML document: its declaration, root and the order of its elements, the encodings of
// its values, what Python's XML parser reads of it, documents read back byte for byte, loads
// that grow but never shrink the sheet, and documents from elsewhere read defensively: values
// outside their ranges, enumerations that refuse the document, pictures past the size limit,
// text that is no XML.

#include "png_bytes.h"
#include "spread_sheet_support.h"
#include "spread_test_support.h"
#include "support/address_sanitizer.h"
#include "support/log_capture.h"
#include "support/process.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <limits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

QByteArray saved(const SpreadSheet& sheet, const SpreadRange& range = SpreadRange()) {
    QByteArray bytes;
    sheet.saveXml(range, bytes);
    return bytes;
}

// A document of the rows, as the sheet's earlier documents listed them: every one at the default
// size but one (1-based) of its own.
QByteArray everyRowListed(std::int64_t rows, std::int64_t columns, std::int64_t own, int size) {
    QByteArray listed = "<spread><maxRows>" + QByteArray::number(qint64(rows)) + "</maxRows><maxColumns>" +
                        QByteArray::number(qint64(columns)) + "</maxColumns><rows><default><size>-1</size></default>";
    for (std::int64_t r = 1; r <= rows; ++r)
        listed += " <row pos=\"" + QByteArray::number(qint64(r)) + "\"><size>" +
                  QByteArray::number(r == own ? size : 25) + "</size></row>";
    return listed + "</rows></spread>";
}

std::vector<std::string> childNames(const QDomElement& root) {
    std::vector<std::string> names;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.push_back(e.tagName().toStdString());
    return names;
}

QPixmap filledPixmap(int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return QPixmap::fromImage(image);
}

QString base64Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    EXPECT_TRUE(writer.write(image));
    return QString::fromLatin1(bytes.toBase64());
}

const std::vector<std::string> kSettingOrder = {
    "activeCellHighlightStyle", "allowColumnMove", "allowRowMove", "arrowsExitEditMode", "backColorStyle",
    "comboBoxArrowsExitEditMode", "copyable", "changeMade", "columnHeader", "columnHeaderClickAction",
    "cornerClickAction", "defaultLock", "dragEnabled", "editEnterAction", "editModePermanent", "editModeReplace",
    "showHorizontalGrid", "showVerticalGrid", "lockColumns", "lockRows", "maxColumns", "maxRows", "maxTwoDigitYear",
    "moveActiveOnFocus", "operationMode", "pasteMode", "processTab", "protect", "referenceStyle", "rowHeader",
    "rowHeaderClickAction", "selectedBgColor", "selectedFgColor", "selfDropEventPolicy", "selection",
    "showSelection", "lastSortIndex", "lastSortOrder", "processDelete", "allowUserFormulas", "autoCalc",
    "buttonDrawMode", "scale", "defaultRowHeight", "defaultColumnWidth", "editBgColor", "editFgColor",
    "redrawOnScroll"};

class SpreadSheetXml : public UiScript {
protected:
    SpreadSheetXml() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    const IJEXObject& owner() { return *context().rootObject(); }
    SpreadStyleObject::CStrongRef newStyle() {
        return SpreadStyleObject::CStrongRef(owner(),
                                             SpreadStyleObject::createObject(context(), constants::None, symbol_t()));
    }
    // A sheet with style objects for its default, even and odd rows, as the script object has.
    SpreadSheet styled(std::int64_t rows, std::int64_t columns) {
        SpreadSheet sheet = sized(rows, columns);
        sheet.setDefaultStyle(newStyle());
        sheet.setEvenRowStyle(newStyle());
        sheet.setOddRowStyle(newStyle());
        return sheet;
    }
    // A sheet that differs from a fresh one in every part the document holds.
    SpreadSheet everything() {
        SpreadSheet sheet = styled(6, 5);
        sheet.setAllowRowMove(true);
        sheet.setProtect(true);
        sheet.setOperationMode(4);
        sheet.setReferenceStyle(constants::REFERENCESTYLE_R1C1);
        sheet.setScale(1.25);
        sheet.setSelectedBgColor(QColor(255, 0, 0));
        sheet.setEditFgColor(QColor(0, 0, 255, 128));
        sheet.setLastSortIndex(2);
        sheet.setLastSortOrder(constants::SORTORDER_DESCENDING);
        sheet.setDefaultLock(true);
        sheet.columnHeader().setHeight(31);
        sheet.rowHeader().setAutoText(constants::AUTOTEXT_BLANK);
        sheet.defaultStyle()->style().setNumberFormat(string_t(u"0.0"));
        sheet.oddRowStyle()->style().setNumberFormat(string_t(u"0.00"));
        sheet.setSelectedRanges(rangesOf({SpreadRange(1, 1, 2, 2), SpreadRange(SpreadIndex(4, 4))}));
        sheet.cell(0, 0)->setValue(Primitive::String(u"a<&>\"\u00e9"));
        sheet.cell(0, 1)->setValue(Primitive::Number(2.5));
        sheet.cell(1, 0)->setValue(Primitive::Integer(-7));
        sheet.setFormula(1, 1, string_t(u"R1C2*2"));
        EXPECT_TRUE(sheet.merge(SpreadRange(4, 2, 5, 3)));
        sheet.editRow(2)->setSize(40);
        sheet.editColumn(3)->setVisible(false);
        sheet.setImage(7, filledPixmap(3, 2, QColor(10, 20, 30)));
        sheet.setImage(2, filledPixmap(1, 1, QColor(200, 0, 0)));
        sheet.setTheme(QByteArray("theme\0data", 10));
        return sheet;
    }
    QDomElement root(const QByteArray& bytes) {
        mDocument.setContent(bytes);
        return mDocument.documentElement();
    }
    // A document of the given children loaded into the sheet.
    bool load(SpreadSheet& sheet, const QString& children) {
        return sheet.loadXml(owner(), SpreadRange(), (QStringLiteral("<spread>") + children + "</spread>").toUtf8());
    }

private:
    QDomDocument mDocument;
};

// The declaration, the root, every setting in its place and then the body, the pictures and the
// theme; booleans, colours and the selection as the format writes them.
TEST_F(SpreadSheetXml, TheDocumentHoldsEverySettingInItsPlace) {
    const SpreadSheet sheet = everything();
    const QByteArray bytes = saved(sheet);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"")) << bytes.left(60).toStdString();
    const QDomElement spread = root(bytes);
    EXPECT_EQ(spread.tagName(), QStringLiteral("spread"));
    std::vector<std::string> expected = kSettingOrder;
    // The styles that specify something sit in their places of the order.
    expected.insert(std::find(expected.begin(), expected.end(), "dragEnabled"), "defaultStyle");
    expected.insert(std::find(expected.begin(), expected.end(), "operationMode"), "oddRowStyle");
    for (const char* tail : {"rows", "columns", "cells", "images", "theme"})
        expected.push_back(tail);
    EXPECT_EQ(childNames(spread), expected);

    const auto text = [&spread](const char* name) { return spread.firstChildElement(name).text().toStdString(); };
    EXPECT_EQ(text("allowRowMove"), "true");
    EXPECT_EQ(text("allowColumnMove"), "false");
    EXPECT_EQ(text("selectedBgColor"), "#ffff0000");
    EXPECT_EQ(text("editFgColor"), "#800000ff");
    EXPECT_EQ(text("scale"), "1.25");
    EXPECT_EQ(text("referenceStyle"), "1");
    std::vector<std::string> ranges;
    for (QDomElement r = spread.firstChildElement("selection").firstChildElement(); !r.isNull();
         r = r.nextSiblingElement())
        ranges.push_back(r.tagName().toStdString() + " " + r.text().toStdString());
    EXPECT_EQ(ranges, (std::vector<std::string>{"range A1:B2", "range D4"}));
    EXPECT_EQ(QByteArray::fromBase64(text("theme").c_str()), QByteArray("theme\0data", 10));
    // Pictures by index, whatever order the table keeps them in.
    std::vector<std::string> indices;
    for (QDomElement i = spread.firstChildElement("images").firstChildElement("image"); !i.isNull();
         i = i.nextSiblingElement("image"))
        indices.push_back(i.firstChildElement("index").text().toStdString());
    EXPECT_EQ(indices, (std::vector<std::string>{"2", "7"}));

    // A fresh sheet writes an empty selection, and neither styles, pictures nor theme.
    const QDomElement fresh = root(saved(styled(2, 2)));
    EXPECT_FALSE(fresh.firstChildElement("selection").isNull());
    for (const char* absent : {"defaultStyle", "evenRowStyle", "oddRowStyle", "images", "theme"})
        EXPECT_TRUE(fresh.firstChildElement(absent).isNull()) << absent;
}

TEST_F(SpreadSheetXml, ADocumentReadBackIsWrittenAgainByteForByte) {
    const SpreadSheet sheet = everything();
    const QByteArray first = saved(sheet);
    SpreadSheet copy = styled(1, 1);
    ASSERT_TRUE(copy.loadXml(owner(), SpreadRange(), first));
    EXPECT_EQ(saved(copy), first);
    // What was read is the sheet's state, not only its text.
    EXPECT_EQ(copy.maxRows(), 6);
    EXPECT_EQ(copy.maxColumns(), 5);
    EXPECT_TRUE(copy.protect());
    EXPECT_TRUE(copy.defaultLock());
    EXPECT_EQ(copy.scale(), 1.25);
    EXPECT_EQ(copy.referenceStyle(), constants::REFERENCESTYLE_R1C1);
    EXPECT_EQ(copy.selectedRanges(), sheet.selectedRanges());
    EXPECT_EQ(copy.cellRef(0, 0)->value(), Primitive::String(u"a<&>\"\u00e9"));
    EXPECT_EQ(copy.cellRef(1, 1)->formula(), string_t(u"R1C2*2"));
    EXPECT_EQ(copy.row(2)->size(), 40);
    EXPECT_FALSE(copy.column(3)->visible());
    EXPECT_EQ(copy.getImage(7).toImage().pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_EQ(copy.theme(), QByteArray("theme\0data", 10));
    EXPECT_EQ(copy.defaultStyle()->style().numberFormat, string_t(u"0.0"));
}

// A load takes the document's count of each direction, fewer rows or more columns alike.
TEST_F(SpreadSheetXml, ALoadTakesTheDocumentsCounts) {
    SpreadSheet source = styled(100, 20);
    source.cell(99, 19)->setValue(Primitive::Integer(1));
    SpreadSheet target = styled(200, 10);
    target.cell(150, 5)->setValue(Primitive::Integer(2));
    ASSERT_TRUE(target.loadXml(owner(), SpreadRange(), saved(source)));
    EXPECT_EQ(target.maxRows(), 100);
    EXPECT_EQ(target.maxColumns(), 20);
    EXPECT_EQ(target.cellRef(99, 19)->value(), Primitive::Integer(1));
    // The old content went with the clearing.
    EXPECT_FALSE(target.isMaterialised(150, 5));
}

// A document may declare up to the sheet's million rows (and more, cut to them) with a handful of
// cells: the load costs what those cells and the lines that hold anything of their own cost, not
// the rows declared; every other line reads as the document's fresh one.
TEST_F(SpreadSheetXml, ALoadCostsTheLinesThatHoldSomethingNotTheRowsDeclared) {
    const struct {
        const char* declared;
        const char* body;
    } cases[] = {
        {"7000000", ""},
        {"1048576", ""},
        {"1048576", "<rows><row pos=\"3\"><size>40</size></row><row pos=\"1048576\"><visible>false</visible></row></rows>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        SpreadSheet sheet = sized(0, 0);
        const std::size_t before = heapInUse();
        ASSERT_TRUE(load(sheet, QStringLiteral("<maxRows>%1</maxRows><maxColumns>5</maxColumns>"
                                               "<defaultRowHeight>30</defaultRowHeight>%2<cells>"
                                               "<cellLine><cell pos=\"A1\"><value type=\"integer\">1</value></cell></cellLine>"
                                               "<cellLine><cell pos=\"E1048000\"><value type=\"string\">x</value></cell>"
                                               "</cellLine>"
                                               "</cells>")
                                    .arg(QLatin1String(c.declared), QLatin1String(c.body))));
        // A dense store of a million line records alone takes well over a hundred megabytes.
        EXPECT_LT(heapInUse(), before + 8 * 1024 * 1024);
        EXPECT_EQ(sheet.maxRows(), SpreadSheet::MAX_ROWS);
        EXPECT_EQ(sheet.cellRef(0, 0)->value(), Primitive::Integer(1));
        EXPECT_EQ(sheet.cellRef(1047999, 4)->value(), Primitive::String(u"x"));
        // Lines are made before the document's default size is read, and a rows group makes
        // its lines afresh with that size.
        const bool rowsGiven = *c.body != '\0';
        EXPECT_EQ(sheet.row(999999)->size(), rowsGiven ? 30 : 25);
        EXPECT_EQ(sheet.row(2)->size(), rowsGiven ? 40 : 25);
        EXPECT_EQ(sheet.row(1048575)->visible(), !rowsGiven);
        EXPECT_EQ(sheet.visibleUpperRow(SpreadSheet::MAX_ROWS), rowsGiven ? 1048574 : 1048575);
    }
}

// A document may list every line whose record differs from a bare one, as the sheet's earlier
// documents did, every line of the default size: those that read as the sheet's fresh line
// store nothing.
TEST_F(SpreadSheetXml, ListedLinesOfTheFreshRecordCostNothing) {
    constexpr std::int64_t rows = 100000;
    const QByteArray bytes = everyRowListed(rows, 1, 501, 40);
    SpreadSheet sheet = sized(0, 0);
    const std::size_t before = heapInUse();
    ASSERT_TRUE(sheet.loadXml(owner(), SpreadRange(), bytes));
    // A hundred thousand line records stored take over ten megabytes.
    EXPECT_LT(heapInUse(), before + 4 * 1024 * 1024);
    EXPECT_EQ(sheet.maxRows(), rows);
    EXPECT_EQ(sheet.row(500)->size(), 40);
    EXPECT_EQ(sheet.row(499)->size(), 25);
    EXPECT_EQ(sheet.row(rows - 1)->size(), 25);
}

// A sheet of a million rows that holds a few cells and lines of its own is written as what it
// holds: the rows and cells that hold nothing are left out, spaces and all, and the document
// reads back as the same sheet. (Writing every row took seconds and most of a gigabyte.)
TEST_F(SpreadSheetXml, AMillionRowsAreWrittenAsWhatTheyHold) {
    SpreadSheet empty = sized(SpreadSheet::MAX_ROWS, 5);
    const QByteArray nothing = saved(empty);
    EXPECT_LT(nothing.size(), 64 * 1024) << nothing.size();
    EXPECT_EQ(nothing.count("<row "), 0);
    EXPECT_EQ(nothing.count("<cellLine"), 0);
    SpreadSheet back = sized(0, 0);
    ASSERT_TRUE(back.loadXml(owner(), SpreadRange(), nothing));
    EXPECT_EQ(back.maxRows(), SpreadSheet::MAX_ROWS);
    EXPECT_EQ(back.row(SpreadSheet::MAX_ROWS - 1)->size(), 25);
    EXPECT_EQ(saved(back), nothing);

    SpreadSheet some = sized(SpreadSheet::MAX_ROWS, 5);
    some.editRow(7)->setSize(44);
    some.editRow(SpreadSheet::MAX_ROWS - 1)->setVisible(false);
    some.editRow(20)->setDefaultLockValue(true);
    some.cell(999999, 4)->setValue(Primitive::String(u"far"));
    some.cell(3, 0)->setValue(Primitive::Integer(3));
    ASSERT_TRUE(some.merge(SpreadRange(11, 2, 12, 3)));
    ASSERT_TRUE(some.rowHeader().merges().insert(40, 41));
    const QByteArray held = saved(some);
    EXPECT_LT(held.size(), 64 * 1024) << held.size();
    EXPECT_EQ(held.count("<row "), 4) << held.toStdString().substr(0, 4000);
    SpreadSheet read = sized(0, 0);
    ASSERT_TRUE(read.loadXml(owner(), SpreadRange(), held));
    EXPECT_EQ(saved(read), held);
    EXPECT_EQ(read.row(7)->size(), 44);
    EXPECT_EQ(read.row(8)->size(), 25);
    EXPECT_FALSE(read.row(SpreadSheet::MAX_ROWS - 1)->visible());
    EXPECT_TRUE(read.cellRef(20, 3)->lock()) << "a row's lock reaches its cells that were never made";
    EXPECT_EQ(read.cellRef(999999, 4)->value(), Primitive::String(u"far"));
    EXPECT_EQ(read.cellRef(3, 0)->value(), Primitive::Integer(3));
    EXPECT_TRUE(read.intersectMerge(SpreadRange(11, 2, 11, 2)));
    EXPECT_EQ(read.rowHeader().merges().getMergeCount(40), 2);
}

// A cell unlocked under a locked row or column reads back unlocked, with or without a value:
// its record stays although it holds nothing else.
TEST_F(SpreadSheetXml, AnUnlockedCellUnderALockedLineReadsBackUnlocked) {
    SpreadSheet sheet = sized(5, 5);
    sheet.editRow(2)->setDefaultLockValue(true);
    sheet.editColumn(4)->setDefaultLockValue(true);
    sheet.cell(2, 1)->setLock(false);
    sheet.cell(2, 1)->setValue(Primitive::Integer(5));
    sheet.cell(2, 3)->setLock(false);
    sheet.cell(0, 4)->setLock(false);
    const QByteArray bytes = saved(sheet);
    SpreadSheet back = sized(0, 0);
    ASSERT_TRUE(back.loadXml(owner(), SpreadRange(), bytes));
    for (std::int64_t row = 0; row < 5; ++row)
        for (std::int64_t column = 0; column < 5; ++column)
            EXPECT_EQ(back.cellRef(row, column)->lock(), std::as_const(sheet).cellRef(row, column)->lock())
                << SpreadIndex(row + 1, column + 1).text().q_str().toStdString();
    EXPECT_EQ(saved(back), bytes);
    // A copy of it lands unlocked under a locked row.
    QByteArray copied;
    sheet.saveToCopyBufferXml(SpreadRange(3, 3, 3, 4), copied);
    back.editRow(4)->setDefaultLockValue(true);
    back.loadFromCopyBufferXml(owner(), SpreadRange(5, 3, 5, 4), QString::fromUtf8(copied), true,
                               constants::MODIFY_ALL, SpreadSheet::RowColumnCellIndices(), UNDOPUSH_NONE);
    EXPECT_TRUE(back.cellRef(4, 2)->lock());
    EXPECT_FALSE(back.cellRef(4, 3)->lock());
}

// Lines that the sheet adds take its default of the moment; the lines it had keep theirs.
TEST_F(SpreadSheetXml, GrowingLinesKeepTheirRecordsWhenTheDefaultChanged) {
    SpreadSheet sheet = sized(5, 2);
    sheet.setDefaultRowHeight(40);
    sheet.setMaxRows(10);
    EXPECT_EQ(sheet.row(4)->size(), 25);
    EXPECT_EQ(sheet.row(5)->size(), 40);
    std::set<SpreadIndex> dependents;
    ASSERT_TRUE(sheet.insertRows(2, 2, dependents, UNDOPUSH_NONE));
    EXPECT_EQ(sheet.row(2)->size(), 40);
    EXPECT_EQ(sheet.row(4)->size(), 25);
    EXPECT_EQ(sheet.row(6)->size(), 25);
    EXPECT_EQ(sheet.row(7)->size(), 40);
}

struct LoadedSetting {
    const char* document;
    std::function<std::string(const SpreadSheet&)> read;
    std::string expected;
};

// Values that read are taken; counts, sizes, colours, flags and the scale outside what the sheet's
// properties accept, or that do not read, leave the default: none can break what the sheet's
// other operations rely on. (Enumerations out of range refuse the whole document, below.)
TEST_F(SpreadSheetXml, LoadedSettingsAreTakenOnlyWithinTheirRanges) {
    const auto num = [](auto v) { return std::to_string(v); };
    const LoadedSetting cases[] = {
        {"<protect>1</protect>", [](const SpreadSheet& s) { return std::string(s.protect() ? "true" : "false"); },
         "true"},
        {"<protect>yes</protect>", [](const SpreadSheet& s) { return std::string(s.protect() ? "true" : "false"); },
         "false"},
        {"<scale>1.25</scale>", [num](const SpreadSheet& s) { return num(s.scale()); }, num(1.25)},
        {"<scale>1e300</scale>", [num](const SpreadSheet& s) { return num(s.scale()); }, num(1.0)},
        {"<scale>nan</scale>", [num](const SpreadSheet& s) { return num(s.scale()); }, num(1.0)},
        {"<selectedBgColor>#80ff0000</selectedBgColor>",
         [](const SpreadSheet& s) { return s.selectedBgColor().name(QColor::HexArgb).toStdString(); }, "#80ff0000"},
        {"<selectedBgColor>no colour</selectedBgColor>",
         [](const SpreadSheet& s) { return s.selectedBgColor().name(QColor::HexArgb).toStdString(); }, "#00000000"},
        {"<referenceStyle>1</referenceStyle>", [num](const SpreadSheet& s) { return num(s.referenceStyle()); }, "1"},
        {"<operationMode>5</operationMode>", [num](const SpreadSheet& s) { return num(s.operationMode()); }, "5"},
        {"<pasteMode>65538</pasteMode>", [num](const SpreadSheet& s) { return num(s.pasteMode()); }, "65538"},
        {"<lockRows>-3</lockRows>", [num](const SpreadSheet& s) { return num(s.lockRows()); }, "0"},
        {"<defaultRowHeight>0</defaultRowHeight>", [num](const SpreadSheet& s) { return num(s.defaultRowHeight()); },
         "25"},
        {"<lastSortIndex>4</lastSortIndex><lastSortOrder>1</lastSortOrder>",
         [num](const SpreadSheet& s) { return num(s.lastSortIndex()) + " " + num(s.lastSortOrder()); }, "4 1"},
        // A sort of a column the sheet does not have is forgotten.
        {"<lastSortIndex>5</lastSortIndex><lastSortOrder>1</lastSortOrder>",
         [num](const SpreadSheet& s) { return num(s.lastSortIndex()) + " " + num(s.lastSortOrder()); }, "-1 0"},
        // A count past the worksheet's is cut to it (one that is no count refuses the document).
        {"<maxRows>99999999999</maxRows>",
         [num](const SpreadSheet& s) { return num(s.maxRows()) + " " + num(s.maxColumns()); },
         num(SpreadSheet::MAX_ROWS) + " 5"},
        {"<rowHeader><autoText>0</autoText><width>-5</width><verticalAlignment>3</verticalAlignment></rowHeader>",
         [num](const SpreadSheet& s) {
             return num(s.rowHeader().autoText()) + " " + num(s.rowHeader().width()) + " " +
                    num(s.rowHeader().verticalAlignment());
         },
         "0 0 3"},
        {"<selection><range>A1:B2</range><range>D4</range></selection>",
         [](const SpreadSheet& s) {
             std::string t;
             for (const SpreadRange& r : s.selectedRanges())
                 t += r.text().toStdString() + ";";
             return t;
         },
         "A1:B2;D4;"},
        // Ranges that reach outside the sheet are left out.
        {"<selection><range>A1:Z9</range><range>B2:C3</range><range>E6</range><range>2:3</range></selection>",
         [](const SpreadSheet& s) {
             std::string t;
             for (const SpreadRange& r : s.selectedRanges())
                 t += r.text().toStdString() + ";";
             return t;
         },
         "B2:C3;2:3;"},
    };
    for (const LoadedSetting& c : cases) {
        SpreadSheet sheet = styled(5, 5);
        ASSERT_TRUE(load(sheet, QString::fromUtf8(c.document))) << c.document;
        EXPECT_EQ(c.read(sheet), c.expected) << c.document;
    }
}

// An enumerated setting the sheet's property would refuse makes the whole document a failed load:
// false, one warning naming the setting, and the sheet exactly as it was (nothing cleared, grown
// or applied, though the document's other settings come first); the same document with the
// setting mended then loads.
TEST_F(SpreadSheetXml, AnEnumerationOutOfRangeRefusesTheDocument) {
    struct Refused {
        const char* bad;
        const char* good;
        const char* name;
    };
    const Refused cases[] = {
        {"<referenceStyle>7</referenceStyle>", "<referenceStyle>0</referenceStyle>", "referenceStyle"},
        {"<referenceStyle>-1</referenceStyle>", "<referenceStyle>0</referenceStyle>", "referenceStyle"},
        {"<referenceStyle>R1C1</referenceStyle>", "<referenceStyle>1</referenceStyle>", "referenceStyle"},
        {"<operationMode>99</operationMode>", "<operationMode>7</operationMode>", "operationMode"},
        {"<pasteMode>3</pasteMode>", "<pasteMode>65538</pasteMode>", "pasteMode"},
        {"<dragEnabled>16</dragEnabled>", "<dragEnabled>15</dragEnabled>", "dragEnabled"},
        {"<lastSortOrder>3</lastSortOrder>", "<lastSortOrder>2</lastSortOrder>", "lastSortOrder"},
        {"<columnHeader><autoText>9</autoText></columnHeader>", "<columnHeader><autoText>2</autoText></columnHeader>",
         "columnHeader/autoText"},
        {"<rowHeader><verticalAlignment>300</verticalAlignment></rowHeader>",
         "<rowHeader><verticalAlignment>3</verticalAlignment></rowHeader>", "rowHeader/verticalAlignment"},
        // A negative size, as the script's maxRows and maxColumns refuse one.
        {"<maxColumns>-4</maxColumns>", "<maxColumns>4</maxColumns>", "maxColumns"},
    };
    const QString before = QStringLiteral("<maxRows>50</maxRows><protect>false</protect><scale>2</scale>");
    for (const Refused& c : cases) {
        SpreadSheet sheet = everything();
        const QByteArray kept = saved(sheet);
        {
            LogRecorder log;
            EXPECT_FALSE(load(sheet, before + QString::fromUtf8(c.bad))) << c.bad;
            EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib,
                               QStringLiteral("\"%1\"").arg(QLatin1String(c.name)))
                          .size(),
                      1u)
                << c.bad;
        }
        EXPECT_EQ(saved(sheet), kept) << c.bad;
        EXPECT_EQ(sheet.cellRef(0, 1)->value(), Primitive::Number(2.5)) << c.bad;

        ASSERT_TRUE(load(sheet, before + QString::fromUtf8(c.good))) << c.good;
        EXPECT_EQ(sheet.maxRows(), 50) << c.good;
        EXPECT_FALSE(sheet.protect()) << c.good;
        EXPECT_EQ(sheet.scale(), 2.0) << c.good;
        EXPECT_FALSE(sheet.isMaterialised(0, 1)) << c.good;
    }
    SpreadSheet sheet = styled(5, 5);
    ASSERT_TRUE(load(sheet, QStringLiteral("<referenceStyle>1</referenceStyle><operationMode>5</operationMode>"
                                           "<columnHeader><autoText>2</autoText></columnHeader>")));
    EXPECT_EQ(sheet.referenceStyle(), constants::REFERENCESTYLE_R1C1);
    EXPECT_EQ(sheet.operationMode(), 5);
    EXPECT_EQ(sheet.columnHeader().autoText(), 2);
}

// A document whose maxRows or maxColumns is no size, or one its own cells lie past, loads no part
// of itself: neither into a sheet that has cells (where its columns and cells once went into the
// old rows, and its rows 4 to 20 were gone) nor into a new one (where it gave no rows at all).
TEST_F(SpreadSheetXml, ASizeTheSheetCannotTakeRefusesTheDocument) {
    SpreadSheet written = sized(20, 4);
    for (std::int64_t r = 0; r < 20; ++r)
        written.cell(r, r % 4)->setValue(Primitive::Integer(r + 1));
    const QByteArray good = saved(written);
    ASSERT_TRUE(good.contains("<maxRows>20</maxRows>"));
    ASSERT_TRUE(good.contains("<maxColumns>4</maxColumns>"));
    for (const char* setting : {"maxRows", "maxColumns"}) {
        for (const char* value : {"-5", "0", "3", "", "twenty", "2.5", "99999999999999999999"}) {
            SCOPED_TRACE(std::string(setting) + " " + value);
            QByteArray document = good;
            const QByteArray name(setting);
            const QByteArray was = "<" + name + ">" + (name == "maxRows" ? "20" : "4") + "</" + name + ">";
            document.replace(was, "<" + name + ">" + value + "</" + name + ">");
            SpreadSheet old = sized(3, 2);
            old.cell(2, 1)->setValue(Primitive::String(u"kept"));
            SpreadSheet fresh;
            for (SpreadSheet* sheet : {&old, &fresh}) {
                const QByteArray before = saved(*sheet);
                LogRecorder log;
                EXPECT_FALSE(sheet->loadXml(owner(), SpreadRange(), document));
                EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, "\"" + QString::fromLatin1(setting) + "\"").size(),
                          1u);
                EXPECT_EQ(saved(*sheet), before);
            }
        }
    }
}

// A sheet of no rows or no columns (a new one) is written with its size and read back as it is,
// in the document's order and in another.
TEST_F(SpreadSheetXml, ASheetOfNoRowsOrColumnsComesBack) {
    for (const auto& [rows, columns] : {std::pair<std::int64_t, std::int64_t>{0, 0}, {0, 3}, {5, 0}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
        const QByteArray document = saved(sized(rows, columns));
        QByteArray reordered = document;
        const QByteArray protect = "<protect>false</protect>";
        ASSERT_TRUE(reordered.contains(protect));
        reordered.replace(protect, "").replace("</spread>", protect + "</spread>");
        for (const QByteArray& bytes : {document, reordered}) {
            SpreadSheet sheet = sized(3, 3);
            sheet.cell(1, 1)->setValue(Primitive::Integer(7));
            ASSERT_TRUE(sheet.loadXml(owner(), SpreadRange(), bytes));
            EXPECT_EQ(sheet.maxRows(), rows);
            EXPECT_EQ(sheet.maxColumns(), columns);
            EXPECT_EQ(saved(sheet), document);
        }
    }
}

// A load replaces the whole sheet, its size included: a smaller document makes a smaller sheet.
TEST_F(SpreadSheetXml, ALoadTakesTheDocumentsSize) {
    SpreadSheet written = sized(20, 4);
    for (std::int64_t r = 0; r < 20; ++r)
        written.cell(r, 0)->setValue(Primitive::Integer(r + 1));
    const QByteArray document = saved(written);
    for (const auto& [rows, columns] : {std::pair<std::int64_t, std::int64_t>{60, 12}, {3, 2}, {20, 4}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
        SpreadSheet sheet = sized(rows, columns);
        ASSERT_TRUE(sheet.loadXml(owner(), SpreadRange(), document));
        EXPECT_EQ(sheet.maxRows(), 20);
        EXPECT_EQ(sheet.maxColumns(), 4);
        EXPECT_EQ(sheet.cellRef(19, 0)->value(), Primitive::Integer(20));
    }
}

// Pictures: the first of an index wins, entries that do not decode are left out, and pictures
// whose pixels would need more than the machine's memory are refused from their header, before
// anything is allocated (this one's few bytes claim a million pixels a side).
TEST_F(SpreadSheetXml, PicturesAreReadDefensively) {
    const QString small = base64Png(filledPixmap(2, 2, Qt::green).toImage());
    const QString big = QString::fromLatin1(halvesPng(1000000, 1000000, false).toBase64());
    const auto entry = [](const char* index, const QString& data) {
        return QStringLiteral("<image><index>%1</index><data>%2</data></image>").arg(QLatin1String(index), data);
    };
    SpreadSheet sheet = styled(2, 2);
    sheet.setImage(1, filledPixmap(1, 1, Qt::red));
    ASSERT_TRUE(load(sheet, QString()));
    EXPECT_FALSE(sheet.getImage(1).isNull()) << "a document without pictures keeps the sheet's";

    ASSERT_TRUE(load(sheet, "<images>" + entry("3", small) + entry("3", base64Png(QImage(5, 5, QImage::Format_RGB32))) +
                                entry("4", big) + entry("5", QStringLiteral("bm90IGEgcGljdHVyZQ==")) +
                                entry("x", small) + "</images>"));
    EXPECT_TRUE(sheet.getImage(1).isNull()) << "the document's table replaces the sheet's";
    EXPECT_EQ(sheet.getImage(3).size(), QSize(2, 2)) << "the first of an index wins";
    EXPECT_TRUE(sheet.getImage(4).isNull()) << "larger than memory";
    EXPECT_TRUE(sheet.getImage(5).isNull());

    sheet.setImage(1, filledPixmap(1, 1, Qt::red));
    ASSERT_TRUE(load(sheet, "<images>" + entry("1", big) + "</images>"));
    EXPECT_TRUE(sheet.getImage(1).isNull()) << "no entry decoded: no pictures";
}

// Bytes that are no XML change nothing and say so; a document of another root clears the sheet
// to its defaults but keeps its size.
TEST_F(SpreadSheetXml, WhatIsNoSheetDocumentIsReportedOrClears) {
    SpreadSheet sheet = styled(4, 3);
    sheet.cell(1, 1)->setValue(Primitive::Integer(5));
    sheet.setProtect(true);
    // An attribute without a local part is not well-formed, as the broken text is.
    for (const char* text : {"no <xml", "<other :=\"\"><protect b:=\"\">true</protect></other>"}) {
        SCOPED_TRACE(text);
        LogRecorder log;
        EXPECT_FALSE(sheet.loadXml(owner(), SpreadRange(), QByteArray(text)));
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("not an XML document")).size(), 1u);
        EXPECT_EQ(sheet.cellRef(1, 1)->value(), Primitive::Integer(5));
        EXPECT_TRUE(sheet.protect());
    }

    EXPECT_TRUE(sheet.loadXml(owner(), SpreadRange(), QByteArray("<other><protect>true</protect></other>")));
    EXPECT_FALSE(sheet.isMaterialised(1, 1));
    EXPECT_FALSE(sheet.protect());
    EXPECT_EQ(sheet.maxRows(), 4);
    EXPECT_EQ(sheet.maxColumns(), 3);
}

// Python's own XML parser reads the document as the format describes it.
TEST_F(SpreadSheetXml, PythonReadsTheDocumentAsWritten) {
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "no /usr/bin/python3";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("sheet.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved(everything()));
    file.close();
    const char* script = R"(import sys, base64, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, root.findtext('maxRows'), root.findtext('maxColumns'), root.findtext('protect'),
      root.findtext('selectedBgColor'), root.findtext('scale'))
print([r.text for r in root.find('selection')])
for cell in root.iter('cell'):
    value = cell.find('value')
    if value is None and cell.find('formula') is None and cell.get('colspan') is None:
        continue
    print(cell.get('pos'), cell.findtext('formula'), value.get('type') if value is not None else None,
          value.text if value is not None else None)
for image in root.find('images'):
    print(image.findtext('index'), base64.b64decode(image.findtext('data'))[:8] == b'\x89PNG\r\n\x1a\n')
print(base64.b64decode(root.findtext('theme')))
)";
    QProcess process;
    const ProgramRun run =
        runProgram(process, python, {QStringLiteral("-c"), QString::fromUtf8(script), file.fileName()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList printed = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected = {
        QStringLiteral("spread 6 5 true #ffff0000 1.25"),
        QStringLiteral("['A1:B2', 'D4']"),
        QStringLiteral("A1 None string a<&>\"\u00e9"),
        QStringLiteral("B1 None number 2.5"),
        QStringLiteral("A2 None integer -7"),
        QStringLiteral("B2 R1C2*2 None None"),
        QStringLiteral("B4 None None None"),
        QStringLiteral("2 True"),
        QStringLiteral("7 True"),
        QStringLiteral("b'theme\\x00data'"),
    };
    EXPECT_EQ(printed.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// A document in another order than the sheet writes loads as the same content in the written
// order does: settings after the body still size and lock the sheet before the cells come, a
// default record after the records is the default of all of them, and the groups may come in
// any order.
TEST_F(SpreadSheetXml, ADocumentInAnotherOrderLoadsAsTheWrittenOrder) {
    const QString settings = QStringLiteral("<maxRows>3</maxRows><maxColumns>4</maxColumns><defaultLock>true</defaultLock>"
                                            "<defaultRowHeight>30</defaultRowHeight>");
    const QString rows = QStringLiteral("<rows><default><size>-1</size></default><row pos=\"2\"><size>44</size></row></rows>");
    const QString columns = QStringLiteral("<columns><column pos=\"D\"><visible>false</visible></column></columns>");
    const QString cellDefault = QStringLiteral("<default><tag>t</tag></default>");
    const QString cellLines = QStringLiteral("<cellLine><cell pos=\"A1\"><value type=\"integer\">1</value></cell>"
                                             "<cell pos=\"D3\" colspan=\"1\" rowspan=\"1\"><value type=\"string\">x</value>"
                                             "</cell></cellLine>");
    const QString written = settings + rows + columns + "<cells>" + cellDefault + cellLines + "</cells>";
    SpreadSheet expected = styled(1, 1);
    ASSERT_TRUE(load(expected, written));
    ASSERT_EQ(expected.maxRows(), 3);
    ASSERT_EQ(expected.cellRef(2, 3)->value(), Primitive::String(u"x"));
    ASSERT_EQ(expected.cellRef(0, 0)->tag(), string_t(u"t"));
    const QString reordered[] = {
        rows + columns + "<cells>" + cellDefault + cellLines + "</cells>" + settings,
        settings + rows + columns + "<cells>" + cellLines + cellDefault + "</cells>",
        settings + "<cells>" + cellDefault + cellLines + "</cells>" + columns + rows,
    };
    for (const QString& children : reordered) {
        SCOPED_TRACE(children.toStdString());
        SpreadSheet sheet = styled(1, 1);
        ASSERT_TRUE(load(sheet, children));
        EXPECT_EQ(saved(sheet), saved(expected));
    }
}

// A document that breaks off, or turns out not to be XML only after its body, leaves the sheet as
// it was: its settings, cells, style objects and pictures untouched, and one warning.
TEST_F(SpreadSheetXml, ADocumentFoundBrokenAfterItsBodyChangesNothing) {
    SpreadSheet source = styled(300, 4);
    for (std::int64_t r = 0; r < 300; ++r)
        source.cell(r, r % 4)->setValue(Primitive::Integer(r));
    source.setImage(3, filledPixmap(2, 2, Qt::blue));
    const QByteArray whole = saved(source);
    const QByteArray brokenTails[] = {
        whole.left(whole.indexOf("<images>") + 20),
        whole.left(whole.size() - 3),
        whole + "<spread/>",
        QByteArray(whole).replace("</cells>", "</cells><protect>true</wrong>"),
        // Refused for a setting too, but reported as what it is first.
        QByteArray(whole).replace("<referenceStyle>0<", "<referenceStyle>7<").left(whole.size() - 3),
    };
    for (const QByteArray& bytes : brokenTails) {
        SCOPED_TRACE(bytes.right(40).toStdString());
        SpreadSheet sheet = everything();
        const QByteArray kept = saved(sheet);
        LogRecorder log;
        EXPECT_FALSE(sheet.loadXml(owner(), SpreadRange(), bytes));
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("not an XML document")).size(), 1u);
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread.load")).size(), 1u);
        EXPECT_EQ(saved(sheet), kept);
        EXPECT_EQ(sheet.defaultStyle()->style().numberFormat, string_t(u"0.0"));
    }
}

// A text made of white space is a value like any other and comes back; so does one with an
// ampersand or a line break, one outside the Basic Multilingual Plane and one of four megabytes.
TEST_F(SpreadSheetXml, TextsOfWhiteSpaceComeBack) {
    const std::vector<string_t> texts = {string_t(u"  "), string_t(u"\n"), string_t(u" \t "), string_t(u"a & b\nc"),
                                         string_t(u"\U0001F600 "), string_t(QString(4 << 20, QLatin1Char('x')))};
    SpreadSheet sheet = sized(std::int64_t(texts.size()), 1);
    for (std::size_t i = 0; i < texts.size(); ++i)
        sheet.cell(std::int64_t(i), 0)->setValue(Primitive::String(texts[i]));
    SpreadSheet back = sized(1, 1);
    ASSERT_TRUE(back.loadXml(owner(), SpreadRange(), saved(sheet)));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(back.cellRef(std::int64_t(i), 0)->value(), Primitive::String(texts[i])) << i;
}

// No sheet document declares entities, and their expansion is what a few bytes could blow up
// into while the document streams: such a document is refused, with a warning, and changes
// nothing.
TEST_F(SpreadSheetXml, ADocumentThatDeclaresEntitiesIsRefused) {
    SpreadSheet sheet = everything();
    const QByteArray kept = saved(sheet);
    LogRecorder log;
    EXPECT_FALSE(sheet.loadXml(owner(), SpreadRange(),
                               "<!DOCTYPE spread [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
                               "<spread><maxRows>9</maxRows><cells><cellLine><cell pos=\"A1\">"
                               "<value type=\"string\">&b;&b;</value></cell></cellLine></cells></spread>"));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("declares entities")).size(), 1u);
    EXPECT_EQ(saved(sheet), kept);
}

// The document streams: reading one costs what the sheet keeps of it and the record at hand,
// not a tree of the whole document. Three hundred thousand rows listed at the default size
// store nothing, and their document of some ten megabytes raises the process's resident peak
// by less than two megabytes (a tree of the document took over a hundred). The bound holds
// without the address sanitizer, whose quarantine keeps freed blocks resident.
TEST_F(SpreadSheetXml, ADocumentIsReadInTheMemoryOfWhatItKeeps) {
    constexpr std::int64_t rows = 300000;
    const QByteArray bytes = everyRowListed(rows, 2, 8, 40);
    ASSERT_GT(bytes.size(), 9 * 1024 * 1024);
    SpreadSheet sheet = sized(0, 0);
    const auto residentKb = [](const char* key) -> std::int64_t {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(int(std::strlen(key))).trimmed().split(' ').front().toLongLong();
        return -1;
    };
    // The peak is reset to the resident set of the moment.
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
            GTEST_SKIP() << "the resident peak cannot be reset here";
    }
    const std::int64_t before = residentKb("VmRSS:");
    if (residentKb("VmHWM:") > before + 1024)
        GTEST_SKIP() << "the resident peak cannot be reset here";
    ASSERT_TRUE(sheet.loadXml(owner(), SpreadRange(), bytes));
    if (!kAddressSanitizer) {
        EXPECT_LT(residentKb("VmHWM:") - before, 2 * 1024);
    }
    EXPECT_EQ(sheet.maxRows(), rows);
    EXPECT_EQ(sheet.row(7)->size(), 40);
    EXPECT_EQ(sheet.row(8)->size(), 25);
}

// Every double comes back as itself, read by the sheet and by Python's float: the document
// holds the shortest text that reads back as the value, also for the tiny, the huge and the
// values that need seventeen digits.
TEST_F(SpreadSheetXml, NumbersComeBackAsTheSameDouble) {
    const std::vector<double> numbers = {1e-300,  5e-324, 0.1 + 0.2, 1.0 / 3, -1.7976931348623157e308, 1e21,
                                         -2.5e-20, 123456.789, -0.0, std::numeric_limits<double>::infinity()};
    SpreadSheet sheet = sized(std::int64_t(numbers.size()), 1);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        sheet.cell(std::int64_t(i), 0)->setValue(Primitive::Number(numbers[i]));
    sheet.setScale(1.0 / 3);
    const QByteArray document = saved(sheet);
    SpreadSheet back = sized(1, 1);
    ASSERT_TRUE(back.loadXml(owner(), SpreadRange(), document));
    const auto bits = [](double value) {
        std::uint64_t out = 0;
        std::memcpy(&out, &value, sizeof out);
        return out;
    };
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const Primitive& value = back.cellRef(std::int64_t(i), 0)->value();
        ASSERT_TRUE(value.isNumber()) << i;
        EXPECT_EQ(bits(value.getNumber()), bits(numbers[i])) << numbers[i];
    }
    EXPECT_EQ(bits(back.scale()), bits(1.0 / 3));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("numbers.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();
    const QString expected = QString::fromStdString(hexDoubles(numbers));
    QProcess process;
    const ProgramRun run = runProgram(
        process, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                        "root = ET.parse(sys.argv[1]).getroot()\n"
                        "got = [float(c.findtext('value')) for c in root.iter('cell') if c.find('value') is not None]\n"
                        "want = [float.fromhex(x) for x in sys.argv[2].split()]\n"
                        "print(all(repr(a) == repr(b) for a, b in zip(got, want)) and len(got) == len(want),\n"
                        "      [c.findtext('value') for c in root.iter('cell') if c.find('value') is not None][:3])\n"),
         file.fileName(), expected});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed().toStdString(), "True ['1e-300', '5e-324', '0.30000000000000004']");
}

} // namespace
} // namespace jex::test

// A range's XML body and the copy buffer around it: which groups a range writes, records that
// hold nothing left out, what Python's XML parser reads of a buffer, buffers read back byte for
// byte, pastes that land elsewhere, are refused, take values only, tile or are undone, and
// bodies read defensively.

#include "spread_sheet_support.h"
#include "spread_test_support.h"
#include "support/log_capture.h"
#include "support/process.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_style_check_box_object.h>
#include <jex_ui_spread/objects/spread_style_label_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

// The body of the range inside an element "body", as text.
QString body(const SpreadSheet& sheet, const SpreadRange& range) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    sheet.saveRangeToXmlNode(writer, QStringLiteral("body"), range);
    return QString::fromUtf8(bytes);
}

QByteArray copyBuffer(const SpreadSheet& sheet, const SpreadRange& range) {
    QByteArray bytes;
    sheet.saveToCopyBufferXml(range, bytes);
    return bytes;
}

// The names of the body's groups, in order.
std::vector<std::string> groups(const QString& xml) {
    std::vector<std::string> names;
    for (SpreadXmlElement e = parsedXml(xml).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.push_back(e.tagName().toString().toStdString());
    return names;
}

struct GroupCase {
    std::int64_t rows;
    std::int64_t columns;
    SpreadRange range;
    std::vector<std::string> written;
};

TEST(SpreadRangeXml, TheGroupsFollowWhatTheRangeCovers) {
    const GroupCase cases[] = {
        {10, 5, SpreadRange::fromRows(2, 4), {"rows", "cells"}},
        {10, 5, SpreadRange(2, 2, 3, 3), {"cells"}},
        {10, 5, SpreadRange::fromColumns(2, 3), {"columns", "cells"}},
        {10, 5, SpreadRange(), {"rows", "columns", "cells"}},
        {10, 5, SpreadRange(1, 1, 10, 5), {"rows", "columns", "cells"}},
        {0, 3, SpreadRange(), {"columns"}},
        {4, 0, SpreadRange(), {"rows"}},
    };
    for (const GroupCase& c : cases) {
        const SpreadSheet sheet = sized(c.rows, c.columns);
        EXPECT_EQ(groups(body(sheet, c.range)), c.written)
            << c.rows << " x " << c.columns << " " << c.range.text().toStdString();
    }
}

const char* const kFreshCell = "<default><tag></tag><comment></comment><html></html><formula></formula>"
                               "<lock>false</lock><value type=\"void\"/></default>";

// A record that holds nothing leaves only the space written before it; a line without any
// record left goes with its spaces; a merge's first cell stays with its spans.
TEST(SpreadRangeXml, RecordsThatHoldNothingLeaveOnlyTheirSpace) {
    SpreadSheet sheet = sized(4, 4);
    sheet.cell(1, 1)->setValue(Primitive::Integer(5));
    ASSERT_TRUE(sheet.merge(SpreadRange(3, 2, 4, 4)));
    EXPECT_EQ(body(sheet, SpreadRange(1, 1, 3, 2)).toStdString(),
              std::string("<body><cells>") + kFreshCell +
                  "  <cellLine pos=\"2\">  <cell pos=\"B2\"><value type=\"integer\">5</value></cell></cellLine>"
                  " <cellLine pos=\"3\">  <cell pos=\"B3\" colspan=\"3\" rowspan=\"2\"/></cellLine></cells></body>");

    // A row equal to a fresh record is left out, unless a header span begins there.
    SpreadSheet lines = sized(3, 1);
    for (std::int64_t r = 0; r < 3; ++r)
        *lines.editRow(r) = SpreadLine();
    const QString plain = body(lines, SpreadRange::fromRows(1, 3));
    EXPECT_TRUE(plain.contains(QStringLiteral("</default>   </rows>"))) << plain.toStdString();
    ASSERT_TRUE(lines.rowHeader().merges().insert(1, 2));
    const QString spanned = body(lines, SpreadRange::fromRows(1, 3));
    EXPECT_TRUE(spanned.contains(QStringLiteral("</default>  <row pos=\"2\" span=\"2\"/> </rows>")))
        << spanned.toStdString();
    // A span that leaves the range is not written.
    EXPECT_FALSE(body(lines, SpreadRange::fromRows(1, 2)).contains(QStringLiteral("span")));
}

// Python's own XML parser reads a buffer as the format describes it: the declaration, the
// address, the groups, and every cell with its position, spans and typed value.
TEST(SpreadRangeXml, PythonReadsTheCopyBufferAsWritten) {
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "no /usr/bin/python3";
    SpreadSheet sheet = sized(6, 4);
    sheet.cell(1, 1)->setValue(Primitive::String(u"a<&>\"\u00e9"));
    sheet.cell(1, 2)->setValue(Primitive::Number(2.5));
    sheet.cell(2, 1)->setValue(Primitive::Boolean(true));
    sheet.setFormula(2, 2, string_t(u"B2*2"));
    sheet.cell(2, 2)->setValue(Primitive::Integer(-7));
    ASSERT_TRUE(sheet.merge(SpreadRange(4, 2, 4, 3)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("buffer.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(copyBuffer(sheet, SpreadRange(2, 2, 4, 4)));
    file.close();
    const char* script = R"(import sys, xml.etree.ElementTree as ET
data = open(sys.argv[1], 'rb').read()
print(data.startswith(b'<?xml version="1.0" encoding="UTF-8"?><copybuffer>'))
root = ET.fromstring(data)
print(root.tag, [c.tag for c in root], root.find('copyrange/range').text)
for line in root.find('cells').findall('cellLine'):
    for cell in line.findall('cell'):
        value = cell.find('value')
        print(line.get('pos'), cell.get('pos'), cell.get('colspan'), cell.get('rowspan'),
              cell.findtext('formula'), value.get('type') if value is not None else None,
              value.text if value is not None else None)
)";
    QProcess process;
    const ProgramRun run =
        runProgram(process, python, {QStringLiteral("-c"), QString::fromUtf8(script), file.fileName()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList printed = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected = {
        QStringLiteral("True"),
        QStringLiteral("copybuffer ['copyrange', 'cells'] B2:D4"),
        QStringLiteral("2 B2 None None None string a<&>\"\u00e9"),
        QStringLiteral("2 C2 None None None number 2.5"),
        QStringLiteral("3 B3 None None None boolean true"),
        QStringLiteral("3 C3 None None B2*2 integer -7"),
        QStringLiteral("4 B4 2 None None None None"),
    };
    EXPECT_EQ(printed, expected);
}

class SpreadRangeXmlInActor : public UiScript {
protected:
    SpreadRangeXmlInActor() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    const IJEXObject& owner() { return *context().rootObject(); }
    Reference::Local<SpreadStyleObject> style(constants::CellType type) {
        return SpreadStyleObject::createObject(context(), type, symbol_t());
    }
    SpreadSheet::LoadResult paste(SpreadSheet& sheet, const QByteArray& buffer, const SpreadRange& target,
                                  std::int64_t modify = constants::MODIFY_ALL, std::int64_t push = UNDOPUSH_RECORD) {
        return sheet.loadFromCopyBufferXml(owner(), target, QString::fromUtf8(buffer), true, modify,
                                           SpreadSheet::RowColumnCellIndices(), push);
    }
    // A sheet whose rows 2 to 4 hold a bit of everything.
    SpreadSheet filled() {
        SpreadSheet sheet = sized(10, 4);
        sheet.cell(1, 0)->setValue(Primitive::String(u"text"));
        sheet.cell(1, 0)->setTag(string_t(u"t"));
        sheet.cell(1, 0)->setComment(string_t(u"c"));
        sheet.cell(1, 1)->setValue(Primitive::Date(QDateTime(QDate(2024, 3, 5), QTime(12, 0))));
        sheet.cell(1, 1)->setLock(true);
        sheet.setFormula(2, 2, string_t(u"A1+$B$1"));
        sheet.cell(2, 3)->setHtml(string_t(u"<b>bold</b>"));
        const Reference::Local<SpreadStyleObject> box = style(constants::CheckBox);
        box->style().setNumberFormat(string_t(u"0.00"));
        sheet.cell(3, 0)->setStyle(SpreadStyleObject::CStrongRef(owner(), box));
        sheet.cell(3, 0)->setErrorType(constants::ERROR_DIV0);
        EXPECT_TRUE(sheet.merge(SpreadRange(3, 1, 3, 2)));
        sheet.editRow(2)->setSize(40);
        sheet.editRow(3)->setVisible(false);
        const Reference::Local<SpreadStyleObject> label = style(constants::Label);
        sheet.editRow(1)->setStyle(SpreadStyleObject::CStrongRef(owner(), label));
        EXPECT_TRUE(sheet.rowHeader().merges().insert(1, 2));
        return sheet;
    }
};

TEST_F(SpreadRangeXmlInActor, ABufferReadBackIsWrittenAgainByteForByte) {
    const SpreadSheet sheet = filled();
    for (const SpreadRange& range : {SpreadRange::fromRows(2, 4), SpreadRange(2, 2, 4, 4), SpreadRange()}) {
        SCOPED_TRACE(range.text().toStdString());
        const QByteArray first = copyBuffer(sheet, range);
        SpreadSheet copy = sized(10, 4);
        const SpreadRange corner = sheet.loopRange(range);
        const SpreadSheet::LoadResult loaded = paste(copy, first, SpreadRange(corner.row1(), corner.column1()));
        ASSERT_TRUE(loaded.loaded);
        EXPECT_EQ(loaded.range, corner);
        EXPECT_EQ(QString::fromUtf8(copyBuffer(copy, range)).toStdString(), QString::fromUtf8(first).toStdString());
    }
    SpreadSheet copy = sized(10, 4);
    paste(copy, copyBuffer(sheet, SpreadRange::fromRows(2, 4)), SpreadRange(2, 1));
    // New style objects of the recorded cell types, links where the formulas refer.
    EXPECT_TRUE(dynamic_cast<SpreadStyleCheckBoxObject*>(copy.cellRef(3, 0)->style().get()));
    EXPECT_TRUE(dynamic_cast<SpreadStyleLabelObject*>(copy.row(1)->style().get()));
    EXPECT_NE(copy.cellRef(3, 0)->style().get(), sheet.cellRef(3, 0)->style().get());
    EXPECT_EQ(copy.cellRef(0, 0)->affectTo(), std::set<SpreadIndex>{SpreadIndex(3, 3)});
    EXPECT_EQ(copy.cellRef(2, 2)->script(SpreadReferenceFunctions::builtIn()), sheet.cellRef(2, 2)->script(SpreadReferenceFunctions::builtIn()));
    EXPECT_EQ(copy.rowHeader().merges().getMergeCount(1), 2);
    EXPECT_FALSE(copy.row(3)->visible());
}

// The copied formula's relative references move with it, whole rows too, and link where they
// now point; the lines and header spans of whole rows come along.
TEST_F(SpreadRangeXmlInActor, APasteElsewhereReBasesItsFormulas) {
    SpreadSheet sheet = sized(10, 4);
    sheet.setFormula(2, 2, string_t(u"A1+$B$1"));
    paste(sheet, copyBuffer(sheet, SpreadRange(3, 3, 3, 3)), SpreadRange(4, 3));
    EXPECT_EQ(sheet.cellRef(3, 2)->formula(), string_t(u"A2+$B$1"));
    EXPECT_EQ(sheet.cellRef(1, 0)->affectTo(), std::set<SpreadIndex>{SpreadIndex(4, 3)});
    EXPECT_EQ(sheet.cellRef(0, 1)->affectTo(), (std::set<SpreadIndex>{SpreadIndex(3, 3), SpreadIndex(4, 3)}));

    sheet.editRow(2)->setSize(33);
    ASSERT_TRUE(sheet.rowHeader().merges().insert(2, 3));
    const SpreadSheet::LoadResult rows =
        paste(sheet, copyBuffer(sheet, SpreadRange::fromRows(3, 4)), SpreadRange(7, 2));
    EXPECT_EQ(rows.range, SpreadRange(7, 1, 8, 4));
    EXPECT_EQ(sheet.cellRef(6, 2)->formula(), string_t(u"A5+$B$1"));
    EXPECT_EQ(sheet.cellRef(7, 2)->formula(), string_t(u"A6+$B$1"));
    EXPECT_EQ(sheet.row(6)->size(), 33);
    EXPECT_EQ(sheet.rowHeader().merges().getMergeCount(6), 2);

    // In an R1C1 sheet the text is written in its style.
    sheet.setReferenceStyle(constants::REFERENCESTYLE_R1C1);
    paste(sheet, copyBuffer(sheet, SpreadRange(4, 3, 4, 3)), SpreadRange(5, 4));
    EXPECT_EQ(sheet.cellRef(4, 3)->formula(), string_t(u"R[-2]C[-2] + R1C2"));
}

TEST_F(SpreadRangeXmlInActor, LockedCellsMergesAndHeaderSpansRefuseAPaste) {
    SpreadSheet sheet = sized(10, 4);
    sheet.cell(0, 0)->setValue(Primitive::Integer(1));
    sheet.cell(0, 1)->setValue(Primitive::Integer(2));
    const QByteArray buffer = copyBuffer(sheet, SpreadRange(1, 1, 1, 2));
    sheet.cell(5, 1)->setLock(true);
    sheet.setProtect(true);
    SpreadSheet::LoadResult refused = paste(sheet, buffer, SpreadRange(6, 1));
    EXPECT_FALSE(refused.loaded);
    EXPECT_EQ(refused.error, constants::OPERATIONERROR_CELLLOCKED);
    EXPECT_EQ(refused.range, SpreadRange(6, 1));
    EXPECT_TRUE(sheet.cellRef(5, 0)->value().isVoid());
    EXPECT_FALSE(sheet.undoBuffer().canUndo());
    const SpreadSheet::LoadResult advanced =
        paste(sheet, buffer, SpreadRange(6, 1), constants::MODIFY_ALL | constants::MODIFY_ADVANCE);
    EXPECT_TRUE(advanced.loaded);
    EXPECT_EQ(sheet.cellRef(5, 1)->value(), Primitive::Integer(2));

    sheet.setProtect(false);
    ASSERT_TRUE(sheet.merge(SpreadRange(8, 2, 9, 2)));
    refused = paste(sheet, buffer, SpreadRange(9, 1));
    EXPECT_EQ(refused.error, constants::OPERATIONERROR_CROSSINGMERGEDCELL);
    EXPECT_TRUE(sheet.cellRef(8, 0)->value().isVoid());

    ASSERT_TRUE(sheet.rowHeader().merges().insert(1, 2));
    refused = paste(sheet, copyBuffer(sheet, SpreadRange::fromRows(1, 1)), SpreadRange(3, 1));
    EXPECT_EQ(refused.error, constants::OPERATIONERROR_CROSSINGMERGEDCELL);
}

// Text that is no copy buffer, or names no place to paste from, changes nothing and is reported
// as not loaded, with a warning.
TEST_F(SpreadRangeXmlInActor, WhatIsNoCopyBufferPastesNothing) {
    SpreadSheet sheet = sized(5, 5);
    sheet.cell(0, 0)->setValue(Primitive::Integer(1));
    const char* const texts[] = {
        "not xml",
        "<copybuffer><cells><cellLine><cell pos=\"A1\"><value type=\"integer\">9</value></cell></cellLine>"
        "</cells></copybuffer>",
        "<copybuffer><copyrange><range>nowhere</range></copyrange><cells/></copybuffer>",
        "<copybuffer><copyrange><range>A0:B2</range></copyrange><cells/></copybuffer>",
        // An attribute without a local part is read as Qt's reader reads it.
        "<copybuffer :=\"\"><copyrange b:=\"\"><range>nowhere</range></copyrange><cells/></copybuffer>",
    };
    for (const char* text : texts) {
        LogRecorder log;
        const SpreadSheet::LoadResult result = paste(sheet, QByteArray(text), SpreadRange(1, 1));
        EXPECT_FALSE(result.loaded) << text;
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("copy buffer")).size(), 1u) << text;
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(result.range, SpreadRange(1, 1));
        EXPECT_EQ(sheet.cellRef(0, 0)->value(), Primitive::Integer(1)) << text;
    }
    // Nesting far deeper than any buffer's is refused before it can exhaust the stack.
    const QByteArray deep = "<copybuffer><copyrange><range>A1:A1</range></copyrange>" +
                            QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</copybuffer>";
    EXPECT_FALSE(paste(sheet, deep, SpreadRange(1, 1)).loaded);
    EXPECT_EQ(sheet.getPasteRangeInfo(SpreadRange(1, 1), QString::fromUtf8(deep), true).sourceRange, SpreadRange());
    EXPECT_FALSE(sheet.undoBuffer().canUndo());
}

// A buffer that places cells outside its own range writes only inside the paste range, which
// was checked for locks and recorded.
TEST_F(SpreadRangeXmlInActor, CellsOutsideTheBuffersRangeAreNotPasted) {
    SpreadSheet sheet = sized(8, 8);
    sheet.cell(5, 3)->setLock(true);
    sheet.cell(5, 3)->setValue(Primitive::String(u"kept"));
    sheet.setProtect(true);
    const QByteArray buffer =
        "<copybuffer><copyrange><range>A1:A1</range></copyrange><cells><cellLine>"
        "<cell pos=\"A1\"><value type=\"integer\">1</value></cell>"
        "<cell pos=\"C5\"><value type=\"integer\">2</value></cell></cellLine></cells></copybuffer>";
    const SpreadSheet::LoadResult pasted = paste(sheet, buffer, SpreadRange(2, 2));
    EXPECT_TRUE(pasted.loaded);
    EXPECT_EQ(pasted.range, SpreadRange(2, 2, 2, 2));
    EXPECT_EQ(sheet.cellRef(1, 1)->value(), Primitive::Integer(1));
    EXPECT_EQ(sheet.cellRef(5, 3)->value(), Primitive::String(u"kept"));
}

TEST_F(SpreadRangeXmlInActor, UndoingAPasteRestoresTheMergeItRemoved) {
    SpreadSheet sheet = sized(8, 4);
    sheet.cell(0, 0)->setValue(Primitive::String(u"new"));
    const QByteArray buffer = copyBuffer(sheet, SpreadRange(1, 1, 2, 2));
    sheet.cell(4, 0)->setValue(Primitive::String(u"old"));
    ASSERT_TRUE(sheet.merge(SpreadRange(5, 1, 6, 2)));
    ASSERT_TRUE(paste(sheet, buffer, SpreadRange(5, 1)).loaded);
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(5, 1, 6, 2)) == sheet.getMerges().end());
    EXPECT_EQ(sheet.cellRef(4, 0)->value(), Primitive::String(u"new"));
    std::set<SpreadIndex> changed;
    EXPECT_EQ(sheet.undoBuffer().undo(sheet, changed) & UNDOCHANGE_MERGES, UNDOCHANGE_MERGES);
    EXPECT_TRUE(sheet.getMerges().find(SpreadRange(5, 1, 6, 2)) != sheet.getMerges().end());
    EXPECT_EQ(sheet.cellRef(4, 0)->value(), Primitive::String(u"old"));
    sheet.undoBuffer().redo(sheet, changed);
    EXPECT_EQ(sheet.cellRef(4, 0)->value(), Primitive::String(u"new"));
}

// Values only: the target keeps its styles, locks, notes and merges, loses its formulas, and
// every cell of the buffer gives its value (an empty text where it held none).
TEST_F(SpreadRangeXmlInActor, AValuesPasteKeepsAllButTheValues) {
    SpreadSheet sheet = sized(6, 3);
    sheet.cell(0, 0)->setValue(Primitive::Integer(7));
    sheet.cell(0, 0)->setComment(string_t(u"source note"));
    sheet.setFormula(0, 1, string_t(u"A1*2"));
    sheet.cell(0, 1)->setValue(Primitive::Integer(14));
    sheet.cell(0, 2)->setTag(string_t(u"no value"));
    const QByteArray buffer = copyBuffer(sheet, SpreadRange(1, 1, 1, 3));
    const Reference::Local<SpreadStyleObject> kept = style(constants::Text);
    sheet.cell(3, 0)->setStyle(SpreadStyleObject::CStrongRef(owner(), kept));
    sheet.cell(3, 0)->setComment(string_t(u"target note"));
    sheet.cell(3, 0)->setLock(true);
    sheet.setFormula(3, 1, string_t(u"A1"));
    sheet.cell(3, 2)->setValue(Primitive::Integer(3));
    ASSERT_TRUE(paste(sheet, buffer, SpreadRange(4, 1), constants::MODIFY_VALUE).loaded);
    EXPECT_EQ(sheet.cellRef(3, 0)->value(), Primitive::Integer(7));
    EXPECT_EQ(sheet.cellRef(3, 0)->style().get(), kept.get());
    EXPECT_EQ(sheet.cellRef(3, 0)->comment(), string_t(u"target note"));
    EXPECT_TRUE(sheet.cellRef(3, 0)->lock());
    EXPECT_FALSE(sheet.cellRef(3, 1)->isFormula());
    EXPECT_EQ(sheet.cellRef(3, 1)->value(), Primitive::Integer(14));
    EXPECT_TRUE(sheet.cellRef(0, 0)->affectTo() == std::set<SpreadIndex>{SpreadIndex(1, 2)});
    EXPECT_EQ(sheet.cellRef(3, 2)->value(), Primitive::String(string_t()));
    EXPECT_TRUE(sheet.cellRef(3, 2)->tag().empty());
}

// A 1 x 2 block tiled over a 5 x 5 selection fills 5 x 4 cells, one paste a tile.
TEST_F(SpreadRangeXmlInActor, TilingPastesTheBlockOnceATile) {
    SpreadSheet sheet = sized(10, 10);
    sheet.cell(0, 0)->setValue(Primitive::String(u"x"));
    sheet.cell(0, 1)->setValue(Primitive::String(u"y"));
    const QByteArray buffer = copyBuffer(sheet, SpreadRange(1, 1, 1, 2));
    const SpreadRange selection(3, 3, 7, 7);
    const SpreadSheet::PasteRangeInfo info = sheet.getPasteRangeInfo(selection, QString::fromUtf8(buffer), true);
    const SpreadSheet::TileInfo tiles = sheet.getPasteTileInfo(info.sourceRange, info.pasteRange, true);
    ASSERT_EQ(tiles.range, SpreadRange(3, 3, 7, 6));
    ASSERT_EQ(sheet.checkPasteRange(false, false, tiles.range, constants::MODIFY_ALL), 0);
    for (std::int64_t i = 0; i < tiles.rowRepeat; ++i) {
        for (std::int64_t j = 0; j < tiles.columnRepeat; ++j) {
            const SpreadRange tile(3 + i, 3 + 2 * j, 3 + i, 4 + 2 * j);
            EXPECT_EQ(paste(sheet, buffer, tile).range, tile);
        }
    }
    for (std::int64_t r = 2; r < 7; ++r) {
        for (std::int64_t c = 2; c < 6; ++c)
            EXPECT_EQ(sheet.cellRef(r, c)->value(), Primitive::String(c % 2 == 0 ? u"x" : u"y")) << r << "," << c;
        EXPECT_TRUE(sheet.cellRef(r, 6)->value().isVoid());
    }
}

struct StyleTypeCase {
    const char* attribute;
    constants::CellType classType; // the cell type the object's class stands for
    bool specified;
    constants::CellType cellType;
};

TEST_F(SpreadRangeXmlInActor, AStyleElementMakesAStyleOfItsCellType) {
    const StyleTypeCase cases[] = {
        {"3", constants::CheckBox, true, constants::CheckBox}, {"1", constants::Label, true, constants::Label},
        {"0", constants::Text, true, constants::Text},         {"9", constants::None, false, constants::Text},
        {"x", constants::None, false, constants::Text},        {"", constants::None, false, constants::Text},
    };
    for (const StyleTypeCase& c : cases) {
        const SpreadXmlElement element =
            parsedXml(QStringLiteral("<style cellType=\"%1\" subType=\"s\"/>").arg(QLatin1String(c.attribute)));
        const Reference::Local<SpreadStyleObject> made = SpreadSheet::createStyleFromXml(owner(), element).get();
        SCOPED_TRACE(c.attribute);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->cellTypeOfType(), c.classType);
        EXPECT_EQ(made->isSpecifiedCellType(), c.specified);
        EXPECT_EQ(made->cellType(), c.cellType);
        EXPECT_EQ(made->rawSubType(), symbol_t::fromString(string_t(u"s")));
    }
}

// Bodies from outside are read defensively: positions outside the sheet or unreadable are
// skipped, spans reaching past the sheet are dropped, and a missing default is a fresh record.
TEST_F(SpreadRangeXmlInActor, ABodyFromOutsideIsReadDefensively) {
    SpreadSheet sheet = sized(5, 3);
    const SpreadXmlElement container = parsedXml(QStringLiteral(
        "<spread><rows><row pos=\"7\"><size>90</size></row><row pos=\"2\" span=\"99999999999\"><size>30</size></row>"
        "<row pos=\"x\"><size>60</size></row></rows>"
        "<cells><cellLine><cell pos=\"B1\"><value type=\"integer\">1</value></cell>"
        "<cell pos=\"9\"><value type=\"integer\">2</value></cell>"
        "<cell pos=\"C99999999999999999999\"><value type=\"integer\">3</value></cell>"
        "<cell pos=\"B2\" colspan=\"9223372036854775807\" rowspan=\"2\"><value type=\"integer\">4</value></cell>"
        "</cellLine><cell pos=\"A3\"><value type=\"integer\">5</value></cell></cells></spread>"));
    const SpreadRange whole = sheet.loopRange(SpreadRange());
    EXPECT_EQ(sheet.loadRangeFromXmlNode(owner(), container, whole, whole, false, constants::MODIFY_ALL, {}), whole);
    EXPECT_EQ(sheet.row(1)->size(), 30);
    EXPECT_EQ(sheet.row(4)->size(), 25);
    EXPECT_EQ(sheet.rowHeader().merges().getMergeCount(1), 1);
    EXPECT_EQ(sheet.cellRef(0, 1)->value(), Primitive::Integer(1));
    EXPECT_EQ(sheet.cellRef(1, 1)->value(), Primitive::Integer(4));
    EXPECT_TRUE(sheet.cellRef(2, 0)->value().isVoid());
    EXPECT_EQ(std::distance(sheet.getMerges().begin(), sheet.getMerges().end()), 0);
    std::int64_t made = 0;
    for (std::int64_t r = 0; r < 5; ++r)
        for (std::int64_t c = 0; c < 3; ++c)
            made += sheet.cellRef(r, c)->value().isVoid() ? 0 : 1;
    EXPECT_EQ(made, 2);
}

TEST_F(SpreadRangeXmlInActor, ThePasteModeIsEitherModeWithOrWithoutAdvance) {
    const Validator modes = SpreadSheet::makePasteModeValidator();
    for (const std::int64_t mode : {0x1, 0x2, 0x10001, 0x10002})
        EXPECT_TRUE(modes.isValidValue(context(), Variant(Primitive::Integer(mode)))) << mode;
    for (const std::int64_t mode : {0x0, 0x3, 0x10000, 0x10003, -1})
        EXPECT_FALSE(modes.isValidValue(context(), Variant(Primitive::Integer(mode)))) << mode;
    EXPECT_FALSE(modes.isValidValue(context(), Variant(Primitive::Null())));
}

// The writer object gets the document through its script method "write".
TEST_F(SpreadRangeXmlInActor, AWriterObjectGetsTheBytesThroughItsWrite) {
    run("namespace T { class Sink { function write(b) { root.out.report(b.length); } } }\n"
        "T::Sink sink { }\nObject mute { }\n");
    SpreadSheet sheet = sized(3, 3);
    sheet.cell(0, 0)->setValue(Primitive::Integer(1));
    const QByteArray bytes = copyBuffer(sheet, SpreadRange(1, 1, 2, 2));
    lines.clear();
    sheet.saveToCopyBufferXml(SpreadRange(1, 1, 2, 2), context().rootObject()->getChild(symbol_t(string_t(u"sink"))));
    EXPECT_EQ(lines, std::vector<std::string>{std::to_string(bytes.size())});
    for (const Reference::Local<IJEXObject>& writer :
         {context().rootObject()->getChild(symbol_t(string_t(u"mute"))), Reference::Local<IJEXObject>()}) {
        try {
            sheet.saveToCopyBufferXml(SpreadRange(1, 1, 2, 2), writer);
            ADD_FAILURE() << "no exception";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::Core::is_Exchange_InvalidWriterObject(e));
        }
    }
}

} // namespace
} // namespace jex::test

// One cell: typed text to values, error values, worksheet readings, sort order, rich text and
// its XML element.

#include <jex_ui_spread/exceptions/spread_errors.h>
#include <jex_ui_spread/extras/spread_cell.h>

#include "spread_test_support.h"

#include <gtest/gtest.h>

#include <any>

namespace jex::objects::spread {
namespace {

using test::kPinnedZone;
using test::parsedXml;

using Type = Primitive::Type;

TEST(SpreadCellTyping, ReadsTypedTextAsAWorksheetDoes) {
    ASSERT_TRUE(kPinnedZone);
    struct Row {
        const char16_t* text;
        Type type;
        double value;
    };
    for (const Row& r : {Row{u"12", Type::Integer, 12}, {u"-12", Type::Integer, -12}, {u"12.", Type::Integer, 12},
                         {u"1.5", Type::Fixed, 1.5}, {u"0.12345", Type::Number, 0.12345},
                         {u"12345678901234567", Type::Integer, 12345678901234567.0},
                         {u"123456789012345678", Type::Number, 123456789012345678.0},
                         {u"1234567890123.5", Type::Fixed, 1234567890123.5},
                         {u"12345678901234.5", Type::Number, 12345678901234.5}, {u"1,000", Type::Number, 1000},
                         {u" 12", Type::Number, 12}, {u"2024/1/2", Type::Date, 45293}, {u"abc", Type::String, 0},
                         // A sign or a point without digits is no number.
                         {u"-", Type::String, 0}, {u".", Type::String, 0}, {u"-.", Type::String, 0},
                         {u"", Type::Void, 0}}) {
        SCOPED_TRACE(string_t(r.text).toStdString());
        const Primitive v = SpreadCell::primitive(string_t(r.text), 2059, false);
        ASSERT_EQ(v.type(), r.type);
        if (r.type == Type::Date) {
            EXPECT_DOUBLE_EQ(SpreadCell::toExcelNumber(v).toNumber(), r.value);
        } else if (r.type == Type::String) {
            EXPECT_EQ(v.getString(), string_t(r.text));
        } else if (r.type != Type::Void) {
            EXPECT_DOUBLE_EQ(v.toNumber(), r.value);
        }
    }
}

TEST(SpreadCellTyping, WantedTypesTwoDigitYearsAndFolding) {
    EXPECT_EQ(SpreadCell::primitive(string_t(u"59/1/2"), 2059, false).getDate()->date().year(), 2059);
    EXPECT_EQ(SpreadCell::primitive(string_t(u"60/1/2"), 2059, false).getDate()->date().year(), 1960);
    const Primitive asInteger = SpreadCell::primitive(string_t(u"2024/1/2 12:00"), 2059, constants::NUMBERTYPE_INTEGER, false);
    EXPECT_TRUE(asInteger.isInteger());
    EXPECT_EQ(asInteger.getInteger(), 45293);
    EXPECT_TRUE(SpreadCell::primitive(string_t(u"7"), 2059, constants::NUMBERTYPE_FIXED, false).isFixed());
    EXPECT_TRUE(SpreadCell::primitive(string_t(u"1,5"), 2059, constants::NUMBERTYPE_NUMBER, false).isString());
    // Folding reads full-width digits; the text kept is always the one typed.
    EXPECT_EQ(SpreadCell::primitive(string_t(u"１２"), 2059, true).getInteger(), 12);
    EXPECT_TRUE(SpreadCell::primitive(string_t(u"１２"), 2059, false).isString());
    EXPECT_EQ(SpreadCell::primitive(string_t(u"１２ｘ"), 2059, true).getString(), string_t(u"１２ｘ"));
}

TEST(SpreadCellErrors, OneTableOfDisplayNames) {
    EXPECT_EQ(SpreadCell::errorTypeFromName(string_t(u"#DIV/0!")), 4);
    EXPECT_EQ(SpreadCell::errorTypeFromName(string_t(u"#DIV/0")), 0);
    EXPECT_EQ(SpreadCell::errorTypeFromName(string_t(u"#n/a")), 0);
    EXPECT_EQ(SpreadCell::errorTypeFromName(string_t()), 0);
    EXPECT_EQ(SpreadCell::errorNameFromType(9), string_t(u"#UNSPT!"));
    EXPECT_TRUE(SpreadCell::errorNameFromType(10).empty());
    EXPECT_TRUE(SpreadCell::errorNameFromType(-1).empty());
    EXPECT_TRUE(SpreadCell::errorNameFromType(255).empty());

    SpreadCell cell;
    cell.setValue(Primitive::Integer(1));
    cell.setErrorType(3);
    EXPECT_EQ(cell.value().getString(), string_t(u"#REF!"));
    EXPECT_EQ(cell.dataType(), constants::DATATYPE_ERROR);
    cell.setValue(Primitive::Integer(2));
    EXPECT_FALSE(cell.isError());

    try {
        SpreadCell::throwError(constants::ERROR_DIV0);
        FAIL();
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::UI::Spread::is_Arithmetic_SpreadFormulaFailed(e));
        EXPECT_EQ(e.info()->messageSource(), string_t(u"Arithmetic_SpreadFormulaFailed(#DIV/0!)"));
        const auto found = e.info()->extraInfo().find(qname_t::fromStringLiteral(u"spread.errno", 12));
        ASSERT_NE(found, e.info()->extraInfo().end());
        EXPECT_EQ(std::any_cast<std::int64_t>(found->second), 4);
    }
}

SpreadCell holding(const Primitive& value) {
    SpreadCell cell;
    cell.setValue(value);
    return cell;
}

TEST(SpreadCellValues, CompareAsAWorksheet) {
    const Primitive date = Primitive::Date(date_t(QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
    EXPECT_EQ(holding(date), holding(Primitive::Number(45293)));
    SpreadCell error;
    error.setErrorType(2);
    EXPECT_NE(error, holding(Primitive::String(u"#VALUE!")));
    SpreadCell tagged = holding(Primitive::Integer(1));
    tagged.setTag(string_t(u"t"));
    tagged.setLock(true);
    EXPECT_EQ(tagged, holding(Primitive::Integer(1)));

    const SpreadCell empty;
    const SpreadCell number = holding(Primitive::Integer(1));
    const SpreadCell text = holding(Primitive::String(u"a"));
    EXPECT_FALSE(empty.compareLessThan(number, true));
    EXPECT_FALSE(empty.compareLessThan(number, false));
    EXPECT_TRUE(number.compareLessThan(empty, true));
    EXPECT_TRUE(number.compareLessThan(empty, false));
    EXPECT_TRUE(number.compareLessThan(text, true));
    EXPECT_FALSE(number.compareLessThan(text, false));
    EXPECT_TRUE(holding(Primitive::Integer(1)).compareLessThan(holding(Primitive::Number(1.5)), true));

    EXPECT_EQ(SpreadCell::toExcelString(Primitive::True()), string_t(u"TRUE"));
    bool ok = true;
    EXPECT_TRUE(SpreadCell::toExcelNumber(Primitive::Binary("x", 1), &ok).isBinary());
    EXPECT_FALSE(ok);
    EXPECT_EQ(SpreadCell::toExcelNumber(Primitive::String(u"1,234.5"), &ok).toNumber(), 1234.5);
    EXPECT_TRUE(ok);
    SpreadCell::toExcelNumber(Primitive::String(u"1,23"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(SpreadCell::toExcelNumber(Primitive::String(u"12%"), &ok).toNumber(), 0.12);
}

TEST(SpreadCellValues, EmptinessAndEditors) {
    EXPECT_TRUE(holding(Primitive::String(u"")).isEmpty());
    EXPECT_FALSE(holding(Primitive::False()).isEmpty());
    SpreadCell formula;
    formula.setFormula(string_t(u"=1"));
    EXPECT_FALSE(formula.isEmpty());
    EXPECT_EQ(formula.editType(4), 2);
    EXPECT_EQ(holding(Primitive::Integer(1)).editType(4), 4);
    EXPECT_EQ(holding(Primitive::String(u"a")).editType(4), 2);
    EXPECT_EQ(holding(Primitive::String(u"a")).editType(3), 3);
}

TEST(SpreadCellValues, RichTextGivesItsPlainText) {
    SpreadCell cell;
    cell.setErrorType(1);
    cell.setHtml(string_t(u"<p>x</p>"));
    EXPECT_EQ(cell.value().getString(), string_t(u"x"));
    EXPECT_FALSE(cell.isError());
    cell.setHtml(string_t(u"a<b>b</b>c"));
    EXPECT_EQ(cell.value().getString(), string_t(u"abc"));
    EXPECT_EQ(cell.html(), string_t(u"a<b>b</b>c"));
    cell.setHtml(string_t(u"<p>1 &amp; 2</p>"));
    EXPECT_EQ(cell.value().getString(), string_t(u"1 & 2"));
}

QString written(const SpreadCell& cell, bool skipDefaults, bool* wrote = nullptr) {
    return test::writtenXml([&](QXmlStreamWriter& writer) {
        const bool any = cell.saveToXmlNode(writer, QStringLiteral("cell"), QXmlStreamAttributes(), skipDefaults);
        if (wrote)
            *wrote = any;
    });
}

TEST(SpreadCellXml, WritesWhatDiffersAndReadsItBack) {
    bool wrote = true;
    EXPECT_EQ(written(SpreadCell(), true, &wrote), QStringLiteral("<cell/>"));
    EXPECT_FALSE(wrote);
    EXPECT_EQ(written(SpreadCell(), false, &wrote),
              QStringLiteral("<cell><tag></tag><comment></comment><html></html><formula></formula>"
                             "<lock>false</lock><value type=\"void\"/></cell>"));
    EXPECT_TRUE(wrote);

    SpreadCell error;
    error.setErrorType(2);
    const QString xml = written(error, true);
    EXPECT_EQ(xml, QStringLiteral("<cell><errorType>2</errorType></cell>"));
    SpreadCell back;
    back.loadFromXmlNode(parsedXml(xml), constants::MODIFY_ALL);
    EXPECT_EQ(back.errorType(), 2);
    EXPECT_EQ(back.value().getString(), string_t(u"#VALUE!"));

    SpreadCell full = holding(Primitive::Integer(7));
    full.setTag(string_t(u"t"));
    full.setComment(string_t(u"c"));
    full.setFormula(string_t(u"=R1C1"), true);
    full.setLock(true);
    SpreadCell read;
    read.loadFromXmlNode(parsedXml(written(full, true)), constants::MODIFY_ALL);
    EXPECT_EQ(read.value().getInteger(), 7);
    EXPECT_EQ(read.tag(), string_t(u"t"));
    EXPECT_EQ(read.comment(), string_t(u"c"));
    EXPECT_EQ(read.formula(), string_t(u"=R1C1"));
    EXPECT_TRUE(read.isFormulaR1C1());
    EXPECT_TRUE(read.lock());

    SpreadCell valueOnly;
    valueOnly.loadFromXmlNode(parsedXml(written(full, true)), constants::MODIFY_VALUE);
    EXPECT_EQ(valueOnly.value().getInteger(), 7);
    EXPECT_TRUE(valueOnly.tag().empty());
    EXPECT_FALSE(valueOnly.isFormula());

    // An unreadable lock keeps the field.
    SpreadCell locked(true);
    locked.loadFromXmlNode(parsedXml(QStringLiteral("<cell><lock>maybe</lock></cell>")), constants::MODIFY_ALL);
    EXPECT_TRUE(locked.lock());
}

} // namespace
} // namespace jex::objects::spread

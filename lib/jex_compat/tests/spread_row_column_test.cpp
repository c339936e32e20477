// The compatibility sheet's row and column objects on their own: defaults, values by sub-type,
// display texts, break keys, columns found by position across arrays, columns made for a load,
// colours handed down, and clones.

#include "spread_compat_support.h"

#include <jexrt/runtime/class_manager.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using Lines = std::vector<std::string>;
using objects::compatible::SpreadColumnObject;
using objects::compatible::SpreadRowObject;
using Timing = IJEXTableObject::KeyBreakTiming;

const std::string kColumn = "JEX::Compatible::V51::Standard::SpreadColumn";

class CompatSpreadObjects : public CompatSpreadScript {
protected:
    Reference::Local<SpreadColumnObject> column(const char16_t* subType) {
        const Class& cls = context().classManager().get(qn(u"JEX::Compatible::V51::Standard::SpreadColumn"));
        return Reference::Local<SpreadColumnObject>::make(context(), cls, sym(subType));
    }
    template <class T>
    T& at(const std::string& path) {
        return dynamic_cast<T&>(*context().rootObject()->walkObjectTree(string_t(QString::fromStdString(path))));
    }
};

TEST_F(CompatSpreadObjects, ANewColumnAndRowHoldTheirDefaults) {
    EXPECT_EQ(run("var c = new " + kColumn + "(); var r = new JEX::Compatible::V51::Standard::SpreadRow();\n"
                  "out.report(c.Width, c.Visible, c.Editable, c.BgColor, c.FgColor, c.BreakKey, c.HorizontalAlign,\n"
                  "  c.VerticalAlign, c.Suppress, c.Title, c.Format);\n"
                  "out.report(r.Height, r.BgColor, r.FgColor, r.Title);\n"),
              (Lines{"100 true true 0 0 0 0 0 false  ", "100 0 0 "}));
    const Reference::Local<SpreadColumnObject> text = column(u"String");
    EXPECT_EQ(text->Value().type(), Primitive::Type::String);
    EXPECT_EQ(text->Value().toString(), string_t());
    const Reference::Local<SpreadColumnObject> number = column(u"Number");
    number->setCompatValue(Variant(Primitive::String(u"12.5")), false);
    EXPECT_EQ(number->Value(), Primitive::Number(12.5));
    // Out-of-range writes never reach the object.
    EXPECT_EQ(shortenedErrors(run("var c = new " + kColumn + "(); c.HorizontalAlign = 4;\n")),
              Lines{"! SYS-22"});
    EXPECT_EQ(shortenedErrors(run("var r = new JEX::Compatible::V51::Standard::SpreadRow(); r.Height = 0;\n")),
              Lines{"! SYS-22"});
}

TEST_F(CompatSpreadObjects, TheDisplayTextIsThePlainTextWithSingleLineFeeds) {
    const Reference::Local<SpreadColumnObject> c = column(u"");
    c->setValue(Primitive::String(u"a\r\nb\rc"), false);
    EXPECT_EQ(c->formattedValue(), string_t(u"a\nb\rc"));
    c->setValue(Primitive::Integer(42), false);
    EXPECT_EQ(c->formattedValue(), string_t(u"42"));
    // A number column's format is the core number format.
    const Reference::Local<SpreadColumnObject> number = column(u"Number");
    number->setValue(Primitive::Number(1234.567), false);
    number->setFormat(string_t(u"9,999.99"), false);
    EXPECT_EQ(number->formattedValue(), string_t(u"1,234.57"));
    // A negative number keeps its sign where the format has no sign element.
    number->setValue(Primitive::Number(-10), false);
    EXPECT_EQ(number->formattedValue(), string_t(u"-10.00"));
}

TEST_F(CompatSpreadObjects, BreakKeysGiveTheirKeyAndTiming) {
    ASSERT_EQ(run("JEX::Compatible::V51::Standard::SpreadRow r { " + kColumn + " a { BreakKey = -3; } " + kColumn +
                  " b; " + kColumn + " c { BreakKey = 2; } }\n"),
              Lines{});
    auto& row = at<SpreadRowObject>("r");
    const struct {
        std::int64_t column;
        bool breaks;
        std::int64_t key;
        Timing timing;
    } cases[] = {{0, true, 3, Timing::Leading}, {1, false, 0, Timing::NoBreak}, {2, true, 2, Timing::Trailing}};
    for (const auto& c : cases) {
        std::int64_t key = -7;
        Timing timing = Timing::Trailing;
        EXPECT_EQ(row.getBreakKey(c.column, key, timing), c.breaks) << c.column;
        EXPECT_EQ(key, c.key) << c.column;
        EXPECT_EQ(timing, c.timing) << c.column;
    }
    std::int64_t untouched = -7;
    Timing timing = Timing::Trailing;
    EXPECT_FALSE(row.getBreakKey(3, untouched, timing));
    EXPECT_EQ(untouched, -7);
}

// Column A, an array of three, column B: five positions, the array's by index.
TEST_F(CompatSpreadObjects, ColumnsArePositionsAcrossArrays) {
    ASSERT_EQ(run("JEX::Compatible::V51::Standard::SpreadRow r { " + kColumn + " a; " + kColumn + " c[3]; " + kColumn +
                  " b; }\n"),
              Lines{});
    auto& row = at<SpreadRowObject>("r");
    EXPECT_EQ(row.getColumnObjectCount(), 5);
    EXPECT_EQ(row.getColumnObjectFromIndex(3).get(), &at<SpreadColumnObject>("r.c[2]"));
    EXPECT_EQ(row.getColumnObjectFromIndex(4).get(), &at<SpreadColumnObject>("r.b"));
    EXPECT_FALSE(row.getColumnObjectFromIndex(5));
    EXPECT_FALSE(row.getColumnObjectFromIndex(-1));
    EXPECT_EQ(row.getRowObjectCount(), 1);
    EXPECT_EQ(row.getRowObjectFromIndex(5).get(), &row);
}

// A load makes the missing columns in an empty array only; nothing else is made or removed.
TEST_F(CompatSpreadObjects, ALoadFillsOnlyEmptyColumnArrays) {
    ASSERT_EQ(run("JEX::Compatible::V51::Standard::SpreadRow e { " + kColumn + " c[0]; }\n"
                  "JEX::Compatible::V51::Standard::SpreadRow p { " + kColumn + " a; " + kColumn + " c[0]; }\n"
                  "JEX::Compatible::V51::Standard::SpreadRow f { " + kColumn + " c[2]; }\n"),
              Lines{});
    const struct {
        const char* row;
        std::int64_t columns;
    } cases[] = {{"e", 4}, {"p", 4}, {"f", 2}};
    for (const auto& c : cases) {
        at<SpreadRowObject>(c.row).initialize(1, 4);
        EXPECT_EQ(at<SpreadRowObject>(c.row).getColumnObjectCount(), c.columns) << c.row;
    }
}

// A row's colour set by a script goes to its columns explicitly: a colour handed down later
// without the explicit flag leaves them as they are.
TEST_F(CompatSpreadObjects, ExplicitColoursAreKeptAgainstInheritedOnes) {
    ASSERT_EQ(run("JEX::Compatible::V51::Standard::SpreadRow r { " + kColumn + " a; " + kColumn + " b; }\n"
                  "r.BgColor = 5; r.a.FgColor = 0;\n"),
              Lines{});
    EXPECT_EQ(run("out.report(r.a.BgColor, r.b.BgColor);\n"), Lines{"5 5"});
    at<SpreadColumnObject>("r.b").setBgColor(9, true, false);
    at<SpreadColumnObject>("r.a").setFgColor(9, true, false);
    EXPECT_EQ(run("out.report(r.b.BgColor, r.a.FgColor);\n"), Lines{"5 0"});
    at<SpreadRowObject>("r").setFgColor(7, true, false);
    EXPECT_EQ(run("out.report(r.FgColor, r.a.FgColor, r.b.FgColor);\n"), Lines{"7 7 7"});
}

TEST_F(CompatSpreadObjects, AClonedColumnCarriesEveryProperty) {
    ASSERT_EQ(run("JEX::Compatible::V51::Standard::SpreadRow r { " + kColumn +
                  " a { Title = \"T\"; Format = \"F\"; Width = 7; Visible = false; Editable = false; Suppress = true;\n"
                  "  BreakKey = -2; HorizontalAlign = 3; VerticalAlign = 1; BgColor = 4; FgColor = 6; Value = \"v\"; } }\n"),
              Lines{});
    auto& source = at<SpreadColumnObject>("r.a");
    source.setRowIndex(3);
    source.setColumnIndex(2);
    const IJEXObject::LocalReference copy = source.clone();
    const auto& k = dynamic_cast<const SpreadColumnObject&>(*copy);
    EXPECT_EQ(k.Title(), string_t(u"T"));
    EXPECT_EQ(k.Format(), string_t(u"F"));
    EXPECT_EQ(std::vector<std::int64_t>({k.Width(), k.BreakKey(), k.HorizontalAlign(), k.VerticalAlign(), k.BgColor(),
                                         k.FgColor(), k.rowIndex(), k.columnIndex()}),
              std::vector<std::int64_t>({7, -2, 3, 1, 4, 6, 3, 2}));
    EXPECT_EQ(std::vector<bool>({k.Visible(), k.Editable(), k.Suppress()}), std::vector<bool>({false, false, true}));
    EXPECT_EQ(k.Value(), Primitive::String(u"v"));
}

} // namespace
} // namespace jex::test

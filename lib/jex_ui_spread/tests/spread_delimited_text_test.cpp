// Delimited text on its own: how rows and cells are cut, enclosed cells, delimiters of other
// lengths, and which items are enclosed when written.

#include "support/case_names.h"

#include <jex_ui_spread/extras/spread_delimited_text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

struct SplitCase {
    const char* text;
    std::vector<std::vector<const char*>> rows;
    // cell, column and row delimiters; empty ones take the defaults
    const char* delimiters[3] = {"", "", ""};
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    printCaseName(os, c.text);
}

std::vector<QStringList> expectedRows(const SplitCase& c) {
    std::vector<QStringList> rows;
    for (const auto& row : c.rows) {
        QStringList cells;
        for (const char* cell : row)
            cells.append(QString::fromUtf8(cell));
        rows.push_back(cells);
    }
    return rows;
}

TextDelimiters delimitersOf(const SplitCase& c) {
    return TextDelimiters(QString::fromUtf8(c.delimiters[0]), QString::fromUtf8(c.delimiters[1]),
                          QString::fromUtf8(c.delimiters[2]));
}

class DelimitedTextSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DelimitedTextSplit, GivesTheRowsAndCells) {
    EXPECT_EQ(splitDelimitedText(QString::fromUtf8(GetParam().text), delimitersOf(GetParam())),
              expectedRows(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DelimitedTextSplit,
    ::testing::Values(SplitCase{"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}}, SplitCase{"a\tb\n", {{"a", "b"}}},
                      SplitCase{"a\n\n", {{"a"}, {""}}}, SplitCase{"a\t", {{"a"}}}, SplitCase{"a\t\n", {{"a", ""}}},
                      SplitCase{"\t\tc", {{"", "", "c"}}}, SplitCase{" a \t b ", {{" a ", " b "}}},
                      SplitCase{"\"x\"\"y\"", {{"x\"y"}}},
                      SplitCase{"\"t\tu\nv\"\tw\nz", {{"t\tu\nv", "w"}, {"z"}}},
                      SplitCase{"\"x\"y\tz", {{"\"x\"y", "z"}}}, SplitCase{"say \"hi\"", {{"say \"hi\""}}},
                      SplitCase{"\"open\tz\nq", {{"\"open\tz\nq"}}},
                      SplitCase{"a;'b;c'||d", {{"a", "b;c"}, {"d"}}, {"'", ";", "||"}},
                      SplitCase{"'it''s'::x||", {{"it's", "x"}}, {"'", "::", "||"}},
                      SplitCase{"", {}}));

TEST(DelimitedTextSplit, TheRowPositionMovesPastItsDelimiter) {
    const QString text = QStringLiteral("a\tb\nc");
    const TextDelimiters delimiters;
    DelimitedTextReader reader(text, delimiters);
    EXPECT_EQ(reader.nextRow(), (QStringList{"a", "b"}));
    EXPECT_EQ(reader.position(), 4);
    EXPECT_EQ(reader.nextRow(), (QStringList{"c"}));
    EXPECT_EQ(reader.position(), 5);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.nextRow().isEmpty());
}

TEST(DelimitedTextField, EnclosesOnlyWhatHoldsADelimiter) {
    struct Case {
        const char* item;
        const char* written;
    };
    const TextDelimiters semicolons(QStringLiteral("'"), QStringLiteral(";"), QStringLiteral("|"));
    for (const Case& c : {Case{"plain", "plain"}, Case{"it's", "'it''s'"}, Case{"a;b", "'a;b'"},
                          Case{"a|b", "'a|b'"}, Case{"a\"b\tc", "a\"b\tc"}, Case{"", ""}}) {
        QString out;
        appendDelimitedField(out, QString::fromUtf8(c.item), semicolons);
        EXPECT_EQ(out.toStdString(), c.written) << c.item;
    }
}

TEST(DelimitedTextField, WrittenItemsReadBackTheSame) {
    const std::vector<QString> items{QStringLiteral("x\"\"y"), QStringLiteral("\"lead"), QStringLiteral("tab\there"),
                                     QStringLiteral("two\nlines"), QStringLiteral(" spaced ")};
    QString line;
    for (const QString& item : items) {
        if (!line.isEmpty())
            line += QLatin1Char('\t');
        appendDelimitedField(line, item, TextDelimiters());
    }
    const std::vector<QStringList> rows = splitDelimitedText(line + QLatin1Char('\n'), TextDelimiters());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), QStringList(items.begin(), items.end()));
}

} // namespace
} // namespace jex::test

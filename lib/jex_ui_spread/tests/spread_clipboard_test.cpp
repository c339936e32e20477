// The sheet on the system clipboard: a copy puts plain text other programs read (checked with
// Python's csv module) and the copy buffer; pastes of either land where the options say; the
// user's refusals are "OperationError", a script's are exceptions.

#include "ui_script_support.h"
#include "support/case_names.h"
#include "spread_csv_peer.h"
#include "support/log_capture.h"

#include <jex_ui_spread/extras/spread_delimited_text.h>
#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>
#include <QXmlStreamReader>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

const QString kCopyBufferMime = QStringLiteral("application/norvane-spread-copy-buffer");

const char* const kSheet =
    "Spread s { maxRows = 10; maxColumns = 8;\n"
    "  function onChange(e) { root.out.report(\"Change\", e.row, e.column); }\n"
    "  function onOperationError(e) { root.out.report(\"OperationError\", e.row, e.column, e.reason); } }\n"
    "s.cell(1, 1).value = 1; s.cell(1, 2).value = \"x\";\n"
    "s.cell(2, 1).value = \"a\\\"b\"; s.cell(2, 2).value = \"c\\td\";\n";

const std::string kExpectedText = "1\tx\n\"a\"\"b\"\t\"c\td\"\n";

void putText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

const QMimeData* clipboardData() {
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

class SpreadClipboard : public UiScript {
protected:
    SpreadClipboard() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        run(kSheet);
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }

    std::string cellText(std::int64_t row, std::int64_t column) {
        return sheet->sheet().text(row - 1, column - 1, context()).q_str().toStdString();
    }

    std::string selection() const {
        std::string out;
        for (const SpreadRange& r : sheet->sheet().selectedRanges())
            out += std::to_string(r.row1()) + " " + std::to_string(r.column1()) + " " + std::to_string(r.row2()) +
                   " " + std::to_string(r.column2());
        return out;
    }

    SpreadObject* sheet = nullptr;
};

TEST_F(SpreadClipboard, ACopyIsTextThatPythonCsvReadsBackAsTheSameCells) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(run("s.clearSelection(); s.addSelection(s.range(\"A1:B2\")); s.clipboardCopy();\n").empty());
    const QMimeData* data = clipboardData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), kExpectedText);

    const ProgramRun read = pythonCsvRows(data->text());
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_EQ(read.out.trimmed().toStdString(), R"([["1", "x"], ["a\"b", "c\td"]])");
}

TEST_F(SpreadClipboard, AnEmptyCellIsOneEmptyFieldAndACheckBoxItsState) {
    ASSERT_NE(sheet, nullptr);
    run("s.clearSelection(); s.addSelection(s.range(\"E5\")); s.clipboardCopy();\n");
    EXPECT_EQ(clipboardData()->text().toStdString(), "\n");
    run("var box = new SpreadStyleCheckBox(); box.threeState = true;\n"
        "for (var c = 1; c <= 4; c++) s.cell(6, c).style = box;\n"
        "s.cell(6, 1).value = 1; s.cell(6, 2).value = 0; s.cell(6, 3).value = 5;\n"
        "s.clearSelection(); s.addSelection(s.range(\"A6:D6\")); s.clipboardCopy();\n");
    EXPECT_EQ(clipboardData()->text().toStdString(), "1\t0\t2\t0\n");
}

TEST_F(SpreadClipboard, ACopyCarriesTheCopyBufferAsOneSerialisedString) {
    ASSERT_NE(sheet, nullptr);
    run("s.clearSelection(); s.addSelection(s.range(\"A1:B2\")); s.clipboardCopy();\n");
    const QMimeData* data = clipboardData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(kCopyBufferMime));
    QByteArray bytes = data->data(kCopyBufferMime);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString xml;
    stream >> xml;
    EXPECT_EQ(stream.status(), QDataStream::Ok);
    EXPECT_TRUE(stream.atEnd());
    QXmlStreamReader reader(xml);
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name().toString().toStdString(), "copybuffer");
}

TEST_F(SpreadClipboard, TwoRangesAreRefusedByExceptionForScriptsAndByEventForTheUser) {
    ASSERT_NE(sheet, nullptr);
    putText(QStringLiteral("kept\n"));
    EXPECT_EQ(run("s.clearSelection(); s.addSelection(s.range(\"A1\")); s.addSelection(s.range(\"D4\"));\n"
                  "s.clipboardCopy();\n"),
              (std::vector<std::string>{"! JEX::Common::UI::Spread-3:1 CopyBuffer_SelectionInvalid"}));
    EXPECT_EQ(run("s.clipboardPaste();\n"),
              (std::vector<std::string>{"! JEX::Common::UI::Spread-3:1 CopyBuffer_SelectionInvalid"}));
    lines.clear();
    EXPECT_FALSE(sheet->clipboardCopy(sheet->sheet().selectedRanges(), true));
    sheet->clipboardPaste(sheet->sheet().selectedRanges(), constants::CLIPBOARDPASTEOPTIONS_TILINGPASTE,
                          constants::MODIFY_DEFAULT, true, UNDOPUSH_RECORD);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"OperationError\" 1 1 10", "\"OperationError\" 1 1 10"}));
    EXPECT_EQ(clipboardData()->text().toStdString(), "kept\n");
}

TEST_F(SpreadClipboard, ACopyBufferPastesTheBlockAndSelectsIt) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(run("s.clearSelection(); s.addSelection(s.range(\"A1:B2\")); s.clipboardCopy();\n"
                    "s.clearSelection(); s.addSelection(s.range(\"D4\")); s.clipboardPaste();\n")
                    .empty());
    EXPECT_EQ(selection(), "4 4 5 5");
    EXPECT_EQ(cellText(4, 4), "1");
    EXPECT_EQ(cellText(4, 5), "x");
    EXPECT_EQ(cellText(5, 4), "a\"b");
    EXPECT_EQ(cellText(5, 5), "c\td");
}

struct TileCase {
    std::int64_t options;
    const char* selection;
    std::vector<std::int64_t> pasted; // row1, column1, row2, column2
};

void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.options << " into " << c.selection;
}

class SpreadClipboardTiles : public SpreadClipboard, public ::testing::WithParamInterface<TileCase> {};

TEST_P(SpreadClipboardTiles, TheOptionsDecideWhereTheBlockLands) {
    ASSERT_NE(sheet, nullptr);
    const TileCase& c = GetParam();
    for (const bool copyBuffer : {true, false}) {
        SCOPED_TRACE(copyBuffer ? "copy buffer" : "text");
        run("s.clearSelection(); s.addSelection(s.range(\"A1:B2\")); s.clipboardCopy();\n");
        if (!copyBuffer)
            putText(clipboardData()->text());
        EXPECT_TRUE(run(std::string("s.clearSelection(); s.addSelection(s.range(\"") + c.selection + "\"));\n" +
                        "s.clipboardPaste(" + std::to_string(c.options) + ");\n")
                        .empty());
        EXPECT_EQ(selection(), std::to_string(c.pasted[0]) + " " + std::to_string(c.pasted[1]) + " " +
                                   std::to_string(c.pasted[2]) + " " + std::to_string(c.pasted[3]));
        EXPECT_EQ(cellText(c.pasted[2], c.pasted[3]), (c.pasted[2] - c.pasted[0]) % 2 ? "c\td" : "1");
        // Nothing past the landing area.
        EXPECT_EQ(cellText(c.pasted[2] + 1, c.pasted[1]), "");
        run("s.clearSelection(); s.addSelection(s.range(\"C3:H10\")); s.clipboardCut();\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, SpreadClipboardTiles,
    ::testing::Values(TileCase{constants::CLIPBOARDPASTEOPTIONS_TILINGPASTE, "C3:G7", {3, 3, 6, 6}},
                      TileCase{constants::CLIPBOARDPASTEOPTIONS_CLIPBYSELECTION, "C3", {3, 3, 3, 3}},
                      TileCase{constants::CLIPBOARDPASTEOPTIONS_OVERFLOWSELECTION, "C3", {3, 3, 4, 4}}));

struct FormulaTextCase {
    bool allowUserFormulas;
    // The formula property, then the recalculation's own "Change" of a computed cell.
    std::vector<std::string> reported;
    std::string shown;
};

void PrintTo(const FormulaTextCase& c, std::ostream* os) {
    *os << (c.allowUserFormulas ? "formulas allowed" : "formulas refused");
}

class SpreadClipboardFormulaText : public SpreadClipboard, public ::testing::WithParamInterface<FormulaTextCase> {};

TEST_P(SpreadClipboardFormulaText, PastedTextStartingWithEqualsFollowsTheSheetsSetting) {
    ASSERT_NE(sheet, nullptr);
    putText(QStringLiteral("=1+2\tplain\r\n"));
    EXPECT_EQ(run(std::string("s.allowUserFormulas = ") + (GetParam().allowUserFormulas ? "true" : "false") +
                  "; s.clearSelection(); s.addSelection(s.range(\"C1\")); s.clipboardPaste();\n"
                  "out.report(s.cell(1, 3).formula);\n"),
              GetParam().reported);
    sync();
    EXPECT_EQ(cellText(1, 3), GetParam().shown);
    EXPECT_EQ(cellText(1, 4), "plain");
    EXPECT_EQ(cellText(2, 3), "");
}

INSTANTIATE_TEST_SUITE_P(Setting, SpreadClipboardFormulaText,
                         ::testing::Values(FormulaTextCase{true, {"\"1+2\"", "\"Change\" 1 3"}, "3"},
                                           FormulaTextCase{false, {"\"\""}, "=1+2"}));

// A paste that reaches past the sheet's edge is cut to the sheet, and what is left out is said,
// row by row and column by column, as a delimited text's load says it: of a text from another
// program and of the sheet's own copied cells alike. A paste that is refused leaves nothing out.
TEST_F(SpreadClipboard, APastePastTheSheetsEdgeIsSaidToBeLeftOut) {
    ASSERT_NE(sheet, nullptr);
    const auto leftOut = [](const char* what) {
        return std::vector<QString>{
            QStringLiteral("Spread.clipboardPaste: 1 row of %1 lies past the sheet's last row 10 and is left out")
                .arg(QLatin1String(what)),
            QStringLiteral("Spread.clipboardPaste: 1 column of %1 lies past the sheet's last column 8 and is left out")
                .arg(QLatin1String(what))};
    };
    const auto pasted = [this] {
        LogRecorder log(true, [](LogLevel level, LogType type) { return level == LogLevel::Warning && type == LogType::ClsLib; });
        run("s.clearSelection(); s.addSelection(s.range(\"G9\")); s.clipboardPaste();\n");
        sync();
        return log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread.clipboardPaste"));
    };
    putText(QStringLiteral("a\tb\tc\nd\te\tf\ng\th\ti\n"));
    EXPECT_EQ(pasted(), leftOut("the text"));
    EXPECT_EQ(cellText(10, 8), "e");
    run("s.cell(3, 3).value = \"z\"; s.clearSelection(); s.addSelection(s.range(\"A1:C3\")); s.clipboardCopy();\n");
    EXPECT_EQ(pasted(), leftOut("the copied cells"));
    EXPECT_EQ(cellText(9, 7), "1");
    EXPECT_EQ(cellText(10, 8), "c\td");
    // Refused by a locked cell where it would land: nothing is pasted, so nothing is left out.
    run("s.cell(9, 7).lock = true; s.protect = true;\n");
    for (const bool text : {true, false}) {
        if (text)
            putText(QStringLiteral("a\tb\tc\nd\te\tf\ng\th\ti\n"));
        else
            run("s.protect = false; s.clearSelection(); s.addSelection(s.range(\"A1:C3\")); s.clipboardCopy(); s.protect = true;\n");
        lines.clear();
        EXPECT_TRUE(pasted().empty()) << text;
        EXPECT_EQ(lines, (std::vector<std::string>{"! JEX::Common::UI::Spread-3:3 CopyBuffer_Locked"})) << text;
    }
}

TEST_F(SpreadClipboard, AUserCutIsOneUndoStepWithAChangePerCell) {
    ASSERT_NE(sheet, nullptr);
    lines.clear();
    sheet->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(1, 1, 1, 2)));
    sheet->clipboardCut(sheet->sheet().selectedRanges(), constants::MODIFY_DEFAULT, true, UNDOPUSH_RECORD);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Change\" 1 1", "\"Change\" 1 2"}));
    EXPECT_EQ(clipboardData()->text().toStdString(), "1\tx\n");
    EXPECT_EQ(cellText(1, 1), "");
    EXPECT_EQ(cellText(1, 2), "");
    std::set<SpreadIndex> changed;
    EXPECT_NE(sheet->sheet().undoBuffer().undo(sheet->sheet(), changed), 0);
    EXPECT_EQ(cellText(1, 1), "1");
    EXPECT_EQ(cellText(1, 2), "x");
}

TEST_F(SpreadClipboard, LockedCellsRefuseACutUnlessTheElementLeavesThemOut) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(run("s.cell(1, 1).lock = true; s.protect = true;\n"
                    "s.clearSelection(); s.addSelection(s.range(\"A1:B1\"));\n")
                    .empty());
    EXPECT_EQ(run("s.clipboardCut();\n"), (std::vector<std::string>{"! JEX::Common::UI::Spread-3:3 CopyBuffer_Locked"}));
    lines.clear();
    sheet->clipboardCut(sheet->sheet().selectedRanges(), constants::MODIFY_DEFAULT, true, UNDOPUSH_RECORD);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"OperationError\" 1 1 1"}));
    EXPECT_EQ(cellText(1, 2), "x");
    EXPECT_TRUE(run("s.clipboardCut(Spread.MODIFY_ADVANCE);\n").empty());
    EXPECT_EQ(clipboardData()->text().toStdString(), "1\tx\n");
    EXPECT_EQ(cellText(1, 1), "1");
    EXPECT_EQ(cellText(1, 2), "");
}

TEST_F(SpreadClipboard, AnInvalidElementIsRefusedAndClearsNothing) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(run("s.clearSelection(); s.addSelection(s.range(\"A1\")); s.clipboardCut(3);\n"),
              (std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::Spread, clipboardCut)"}));
    EXPECT_EQ(cellText(1, 1), "1");
    lines.clear();
    sheet->clipboardCut(sheet->sheet().selectedRanges(), 3, true, UNDOPUSH_RECORD);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"OperationError\" 1 1 5"}));
}

TEST_F(SpreadClipboard, ACopyAcrossAMergedBlockIsRefused) {
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->sheet().merge(SpreadRange(2, 2, 3, 3)));
    EXPECT_TRUE(run("s.clearSelection(); s.addSelection(s.range(\"A1:C3\")); s.clipboardCopy();\n").empty());
    // A script cannot select across the block; the user's selection can.
    sheet->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(1, 1, 2, 2)));
    EXPECT_EQ(run("s.clipboardCopy();\n"),
              (std::vector<std::string>{"! JEX::Common::UI::Spread-3:2 CopyBuffer_CrossingToMergedCells"}));
}

// Copying and cutting, by the user and by scripts, follow the sheet's copyable setting: the log
// shows no word of the property.
enum class ClipboardAction { ScriptCopy, ScriptCut, UserCopy, UserCut };

struct CopyableCase {
    const char* name;
    ClipboardAction action;
    bool copyable;
    std::string clipboard; // the clipboard's text afterwards
    std::string firstCell; // the text of A1 afterwards
};

void PrintTo(const CopyableCase& c, std::ostream* os) {
    printCaseName(os, c.name);
}

class SpreadClipboardCopyable : public SpreadClipboard, public ::testing::WithParamInterface<CopyableCase> {};

TEST_P(SpreadClipboardCopyable, FollowsTheSheetsSettingWithoutTheGettersWarning) {
    ASSERT_NE(sheet, nullptr);
    const CopyableCase& c = GetParam();
    putText(QStringLiteral("kept\n"));
    ASSERT_TRUE(run(std::string("s.copyable = ") + (c.copyable ? "true" : "false") +
                    "; s.clearSelection(); s.addSelection(s.range(\"A1:B1\"));\n")
                    .empty());
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    switch (c.action) {
    case ClipboardAction::ScriptCopy:
        EXPECT_TRUE(run("s.clipboardCopy();\n").empty());
        break;
    case ClipboardAction::ScriptCut:
        EXPECT_TRUE(run("s.clipboardCut();\n").empty());
        break;
    case ClipboardAction::UserCopy:
        sheet->clipboardCopy(sheet->sheet().selectedRanges(), true);
        break;
    case ClipboardAction::UserCut:
        sheet->clipboardCut(sheet->sheet().selectedRanges(), constants::MODIFY_DEFAULT, true, UNDOPUSH_RECORD);
        break;
    }
    EXPECT_EQ(clipboardData()->text().toStdString(), c.clipboard);
    EXPECT_EQ(cellText(1, 1), c.firstCell);
    EXPECT_FALSE(log.mentions(QStringLiteral("copyable"))) << log.texts().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Callers, SpreadClipboardCopyable,
    ::testing::Values(CopyableCase{"script copy", ClipboardAction::ScriptCopy, true, "1\tx\n", "1"},
                      CopyableCase{"script cut", ClipboardAction::ScriptCut, true, "1\tx\n", ""},
                      CopyableCase{"user copy", ClipboardAction::UserCopy, true, "1\tx\n", "1"},
                      CopyableCase{"user cut", ClipboardAction::UserCut, true, "1\tx\n", ""},
                      CopyableCase{"script copy refused", ClipboardAction::ScriptCopy, false, "kept\n", "1"},
                      CopyableCase{"script cut refused", ClipboardAction::ScriptCut, false, "kept\n", "1"},
                      CopyableCase{"user copy refused", ClipboardAction::UserCopy, false, "kept\n", "1"},
                      CopyableCase{"user cut refused", ClipboardAction::UserCut, false, "kept\n", "1"}));

// The text form alone, against the cases other programs write.
struct TextCase {
    const char* text;
    std::vector<std::vector<const char*>> rows;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    printCaseName(os, c.text);
}

class ClipboardText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ClipboardText, ReadsTheRowsAndCells) {
    std::vector<QStringList> expected;
    for (const auto& row : GetParam().rows) {
        QStringList cells;
        for (const char* cell : row)
            cells.append(QString::fromUtf8(cell));
        expected.push_back(cells);
    }
    EXPECT_EQ(readClipboardText(QString::fromUtf8(GetParam().text)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ClipboardText,
    ::testing::Values(TextCase{"", {}}, TextCase{"\n", {{""}}}, TextCase{"a\tb", {{"a", "b"}}},
                      TextCase{"1\tx\n\"a\"\"b\"\t\"c\td\"\n", {{"1", "x"}, {"a\"b", "c\td"}}},
                      TextCase{"\"two\nlines\"\t\r\nz\r\n", {{"two\nlines", ""}, {"z"}}},
                      TextCase{"say \"hi\"\n", {{"say \"hi\""}}}));

TEST(ClipboardTextField, QuotesOnlyWhereAReaderNeedsIt) {
    QString out;
    for (const char* cell : {"plain", "a\"b", "c\td", "e\nf", ""}) {
        appendDelimitedField(out, QString::fromUtf8(cell), TextDelimiters());
        out += QLatin1Char('|');
    }
    EXPECT_EQ(out.toStdString(), "plain|\"a\"\"b\"|\"c\td\"|\"e\nf\"||");
}

} // namespace
} // namespace jex::test

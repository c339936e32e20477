// The script methods that exchange the whole sheet: save and load through writable and readable
// objects, what they refuse, what a load forgets first, the stream operators with tables, and
// the sheet's pictures.

#include "spread_script_case.h"
#include "support/log_capture.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui/objects/image_object.h>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

namespace jex::test {
namespace {

using namespace objects::spread;

const char* const kSink = "namespace T { class Sink {\n"
                          "  property calls { get { return mCalls; } set(v) { mCalls = v; } var mCalls = 0; }\n"
                          "  property bytes { get { return mBytes; } set(v) { mBytes = v; } var mBytes = null; }\n"
                          "  function write(b) { calls = calls + 1; bytes = b; }\n"
                          "} class Nothing { } }\n";

TEST_P(SpreadScriptCases, Report) {
    EXPECT_EQ(run(std::string(kSink) +
                  "var s = new Spread(); s.maxRows = 3; s.maxColumns = 2;\n"
                  "s.cell(1, 1).value = 11; s.cell(3, 2).value = \"x\"; s.protect = true;\n" +
                  GetParam().source),
              GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    SaveAndLoad, SpreadScriptCases,
    ::testing::Values(
        // One write of the whole document, which another sheet reads back.
        SpreadScriptCase{"var k = new T::Sink(); s.save(k); var t = new Spread(); t.maxRows = 5;\n"
                         "t.load(new ByteStream(new ByteArray(k.bytes)));\n"
                         "out.report(k.calls, t.maxRows, t.maxColumns, t.cell(1, 1).value, t.cell(3, 2).value, "
                         "t.protect);\n",
                         {"1 3 2 11 \"x\" true"}},
        SpreadScriptCase{"s.save(5);\n", {"! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}},
        SpreadScriptCase{"s.save(new T::Nothing());\n", {"! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}},
        SpreadScriptCase{"s.load(5);\n", {"! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}},
        SpreadScriptCase{"s.load(new T::Sink());\n", {"! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}},
        // Loaded formulas are computed at the next sync pass.
        SpreadScriptCase{"s.cell(2, 1).formula = \"=A1*2\"; var k = new T::Sink(); s.save(k); var t = new Spread();\n"
                         "t.load(new ByteStream(new ByteArray(k.bytes))); t.update(); out.report(t.cell(2, 1).value);\n",
                         {"22"}},
        // Recalculating a sheet at the worksheet limits visits only the cells it made.
        SpreadScriptCase{"s.maxRows = 1048576; s.maxColumns = 16384; s.autoCalc = false; s.cell(2, 1).formula = \"=A1*3\";\n"
                         "s.cell(1, 1).value = 5; s.update(); out.report(s.cell(2, 1).value);\n"
                         "s.reCalc(); s.update(); out.report(s.cell(2, 1).value);\n",
                         {"33", "15"}},
        // Bytes that are no document leave the sheet as it was.
        SpreadScriptCase{"s.load(new ByteStream(new ByteArray(\"no <xml\")));\n"
                         "out.report(s.maxRows, s.cell(1, 1).value, s.protect);\n",
                         {"3 11 true"}}));

// What is neither an Excel sheet nor a table goes to the core object's operators.
INSTANTIATE_TEST_SUITE_P(
    Operators, SpreadScriptCases,
    ::testing::Values(SpreadScriptCase{"var r = s << 5;\n", {"! SYS-26:1 StreamAccess_NonSupportedStreamInOperator"}},
                      SpreadScriptCase{"var r = s << new T::Sink();\n",
                                       {"! SYS-26:1 StreamAccess_NonSupportedStreamInOperator"}},
                      SpreadScriptCase{"var r = s >> 5;\n", {"! SYS-26:2 StreamAccess_NonSupportedStreamOutOperator"}}));

class SpreadExchangeMethods : public UiScript {
protected:
    SpreadExchangeMethods() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadObject& spread() {
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

// Loading commits an open editor and forgets the undo history and the recorded sort; saving
// changes nothing of them.
TEST_F(SpreadExchangeMethods, ALoadForgetsEditsAndTheSortASaveDoesNot) {
    run(std::string(kSink) + "Spread s { maxRows = 4; maxColumns = 3; }\n");
    SpreadObject& s = spread();
    s.setActiveCellIndex(SpreadIndex(2, 2));
    s.setLastSortIndex(1);
    s.setLastSortOrder(constants::SORTORDER_ASCENDING);
    s.sheet().undoBuffer().pushStep(UNDOPUSH_RECORD, s.sheet());
    s.sheet().undoBuffer().pushRange(SpreadUndoBuffer::continuing(UNDOPUSH_RECORD), s.sheet(), SpreadRange(1, 1));
    ASSERT_TRUE(s.sheet().undoBuffer().canUndo());
    EXPECT_EQ(run("s.save(new T::Sink());\n"), std::vector<std::string>{});
    EXPECT_TRUE(s.sheet().undoBuffer().canUndo());
    EXPECT_EQ(run("var k = new T::Sink(); s.editMode = true; s.save(k); out.report(s.editMode, s.lastSortIndex);\n"
                  "k = new T::Sink(); new Spread().save(k); s.load(new ByteStream(new ByteArray(k.bytes)));\n"
                  "out.report(s.editMode, s.lastSortIndex, s.lastSortOrder);\n"),
              (std::vector<std::string>{"true 2", "false 0 0"}));
    EXPECT_FALSE(s.sheet().undoBuffer().canUndo());
}

// A load that refuses what it is given commits an open editor as any load does, but keeps the
// undo history and the recorded sort: nothing was replaced.
TEST_F(SpreadExchangeMethods, ARefusedLoadKeepsTheUndoHistoryAndTheSort) {
    struct Case {
        const char* source;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"s.load(5);", {"! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}},
        {"s.load(new ByteStream(new ByteArray(\"no <xml\")));", {}},
        {"s.load(new ByteStream(new ByteArray(\"<spread><referenceStyle>9</referenceStyle></spread>\")));", {}},
        {"var r = s << 5;", {"! SYS-26:1 StreamAccess_NonSupportedStreamInOperator"}},
        {"s.loadText(5, \"\", \"\", \"\", 0);", {"! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}},
        // One line that only names the columns holds no data.
        {"s.loadText(new ByteStream(new ByteArray(\"only\\ttitles\")), \"\", \"\", \"\", 1);", {}},
    };
    run(std::string(kSink) + "Spread s { maxRows = 4; maxColumns = 3; }\n");
    SpreadObject& s = spread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        s.setLastSortIndex(1);
        s.setLastSortOrder(constants::SORTORDER_ASCENDING);
        s.sheet().undoBuffer().pushStep(UNDOPUSH_RECORD, s.sheet());
        s.sheet().undoBuffer().pushRange(SpreadUndoBuffer::continuing(UNDOPUSH_RECORD), s.sheet(), SpreadRange(1, 1));
        EXPECT_EQ(run(std::string(c.source) + "\n"), c.reported);
        EXPECT_TRUE(s.sheet().undoBuffer().canUndo());
        EXPECT_EQ(run("out.report(s.lastSortIndex, s.lastSortOrder, s.maxRows);\n"),
                  std::vector<std::string>{"2 1 4"});
    }
}

// Settings a load writes into the sheet reach the view as their setters would take them there.
TEST_F(SpreadExchangeMethods, LoadedSettingsReachTheView) {
    EXPECT_EQ(run(std::string(kSink) + "Spread s { maxRows = 6; maxColumns = 4; }\n"
                                       "var t = new Spread(); t.maxRows = 6; t.maxColumns = 4; t.lockRows = 2; "
                                       "t.lockColumns = 1; t.processTab = 1; t.allowRowMove = true;\n"
                                       "var k = new T::Sink(); t.save(k); s.load(new ByteStream(new ByteArray(k.bytes)));\n"),
              std::vector<std::string>{});
    JEXSpreadView* view = spread().view();
    EXPECT_EQ(view->lockRows(), 2);
    EXPECT_EQ(view->lockColumns(), 1);
    EXPECT_TRUE(view->processTab);
}

// Pictures go into the sheet's table under their index and out again; each call forgets the
// undo history.
TEST_F(SpreadExchangeMethods, PicturesAreSetAndReset) {
    run("Spread s { maxRows = 2; maxColumns = 2; }\n");
    SpreadObject& s = spread();
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const Reference::Local<IJEXObject> picture =
        objects::ui::ImageObject::fromQPixmap(context(), QPixmap::fromImage(image));
    std::vector<Variant> args;
    args.emplace_back(Primitive::Integer(5));
    args.emplace_back(picture);
    s.sheet().undoBuffer().pushStep(UNDOPUSH_RECORD, s.sheet());
    s.sheet().undoBuffer().pushRange(SpreadUndoBuffer::continuing(UNDOPUSH_RECORD), s.sheet(), SpreadRange(1, 1));
    s.fncSetImage(std::move(args));
    EXPECT_FALSE(s.sheet().undoBuffer().canUndo());
    EXPECT_EQ(s.sheet().getImage(5).size(), QSize(4, 3));
    EXPECT_EQ(run("s.resetImage(4); s.resetImage(5);\n"), std::vector<std::string>{});
    EXPECT_TRUE(s.sheet().getImage(5).isNull());
}

// A copy buffer on the clipboard that cannot be read pastes nothing, records no undo step and
// says so in the log, rather than passing for a paste.
TEST_F(SpreadExchangeMethods, AnUnreadableCopyBufferOnTheClipboardPastesNothing) {
    run("Spread s { maxRows = 4; maxColumns = 3; }\n");
    SpreadObject& s = spread();
    s.sheet().cell(0, 0)->setValue(Primitive::Integer(1));
    s.sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(1, 1, 2, 2)));
    for (const char* text : {"no <xml", "<copybuffer><cells/></copybuffer>"}) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << QString::fromUtf8(text);
        auto* data = new QMimeData();
        data->setData(QStringLiteral("application/norvane-spread-copy-buffer"), bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        LogRecorder log;
        EXPECT_EQ(run("s.clipboardPaste(); out.report(s.cell(1, 1).value);\n"), std::vector<std::string>{"1"}) << text;
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("copy buffer")).size(), 1u) << text;
        EXPECT_FALSE(s.sheet().undoBuffer().canUndo());
    }
}

} // namespace
} // namespace jex::test

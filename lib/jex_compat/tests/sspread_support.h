#pragma once

// A form holding one spreadsheet control "f.s" of a script class that reports the events it
// receives, with the compatibility message texts of the control's errors and warnings loaded,
// and the control library's call log.

#include "compat_actor_support.h"
#include "support/log_capture.h"

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/vendor/spread_api.h>

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/locale_manager.h>

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {

// A 16 x 16 cursor file of one colour with its hot spot at (3, 5); empty when it cannot be made.
inline QByteArray cursorFileOf(const QColor& color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        return {};
    // The icon file's header made a cursor's: type 2, hot spot x at 10, y at 12.
    QByteArray bytes = buffer.data();
    bytes[2] = 2;
    bytes[10] = 3;
    bytes[11] = 0;
    bytes[12] = 5;
    bytes[13] = 0;
    return bytes;
}

// A handler that reports the event's name, its number and its values.
inline std::string spreadHandler(const std::string& event, const std::vector<std::string>& values) {
    std::string body = "root.out.report(e.eventName, e.reason";
    for (const std::string& v : values)
        body += ", e." + v + ".value";
    return "    function On" + event + "(e) { " + body + "); }\n";
}

// The form of a sheet of the class T::Sheet whose event handlers are those given.
inline std::string spreadFormWith(const std::string& handlers) {
    return "namespace JEX::Compatible::V51::System { mixin class GenericEventHookDropped { } }\n"
           "import \"plugin://jex_compat/Standard/Prepare\";\n"
           "import \"plugin://jex_compat/Extension5/Prepare\";\n"
           "namespace T {\n"
           "  class Sheet extends JEX::Compatible::V51::Extension5::SSpreadBase {\n" +
           handlers +
           "  }\n"
           "}\n"
           "JEX::Common::UI::Form f { x = 0; y = 0; width = 400; height = 300;\n"
           "  T::Sheet s { x = 0; y = 0; width = 400; height = 300; }\n"
           "}\n";
}

inline const std::string kSpreadForm = spreadFormWith(
    spreadHandler("Clicked", {"Col", "Row"}) + spreadHandler("LButtonUp", {"Col", "Row"}) +
    spreadHandler("Change", {"Col", "Row"}) + spreadHandler("LeaveCell", {"Col", "Row", "NewCol", "NewRow"}) +
    spreadHandler("AfterLeaveCell", {"Col", "Row", "NewCol", "NewRow"}) + spreadHandler("Advance", {"AdvanceNext"}) +
    spreadHandler("BeforeColMove", {"Col", "ColDest"}) + spreadHandler("AfterColMove", {"Col", "ColDest"}) +
    spreadHandler("EditError", {"Col", "Row", "EditError"}) + spreadHandler("ComboCloseUp", {"Col", "Row", "SelChange"}) +
    spreadHandler("ComboDropDown", {"Col", "Row"}) + spreadHandler("ComboSelChange", {"Col", "Row"}) +
    spreadHandler("BeforeEditMode", {"Col", "Row", "UserAction"}) + spreadHandler("AfterUserSort", {"Col"}) +
    spreadHandler("CircularFormula", {"Col", "Row"}) + spreadHandler("DoubleClicked", {"Col", "Row"}) +
    spreadHandler("RClicked", {"xPos", "yPos", "Col", "Row"}) + spreadHandler("RButtonUp", {"Col", "Row"}) +
    spreadHandler("RDoubleClicked", {"Col", "Row"}) +
    spreadHandler("LeaveRow", {"Row", "RowWasLast", "RowChanged", "AllCellsHaveData", "NewRow", "NewRowIsLast"}) +
    spreadHandler("AfterLeaveRow", {"Row", "RowWasLast", "RowChanged", "AllCellsHaveData", "NewRow", "NewRowIsLast"}) +
    spreadHandler("BlockSelected", {"BlockCol", "BlockRow", "BlockCol2", "BlockRow2"}) +
    spreadHandler("SelChange", {"BlockCol", "BlockRow", "BlockCol2", "BlockRow2", "CurCol", "CurRow"}) +
    spreadHandler("UserFormulaEntered", {"Col", "Row"}) + spreadHandler("ButtonClicked", {"Col", "Row", "ButtonDown"}) +
    spreadHandler("TopLeftChange", {"OldLeft", "OldTop", "NewLeft", "NewTop"}) +
    spreadHandler("EditModeOn", {"Col", "Row"}) + spreadHandler("EditModeOff", {"Col", "Row", "ChangeMade"}) +
    "    function OnKeyDown(e) { root.out.report(\"KeyDown\", e.key, e.shiftKey, e.ctrlKey); }\n"
    "    function OnKeyUp(e) { root.out.report(\"KeyUp\", e.key); }\n");

// Texts for the errors and warnings of the control, for a locale.
inline std::string spreadMessages(const std::string& locale) {
    return "var x = new XmlDocument(); x.parse(\"<m><message><E1>arg %s</E1><E28>call %s.%s%s</E28>"
           "<E29>set %s.%s %s=%s</E29><E30>get %s.%s %s</E30></message></m>\");\n"
           "JEX::Compatible::V51::System::Exception.loadMessages(\"" + locale + "\", \"EXT\", x);\n";
}

// The call log's text since the last clear.
inline std::string spreadCallLog() {
    std::string text(std::size_t(SSCallLogRead(nullptr, 0)), '\0');
    SSCallLogRead(text.data(), std::int64_t(text.size()));
    return text;
}

class SpreadScript : public CompatWindowScript {
protected:
    explicit SpreadScript(ContextOptions options = ContextOptions::None) : CompatWindowScript(options) {}

    void SetUp() override {
        ASSERT_EQ(run(sheetForm() + spreadMessages(context().localeManager().locale().name().toStdString())),
                  std::vector<std::string>{});
        SSCallLogClear();
        SSCallLogEnable(1);
    }
    void TearDown() override { SSCallLogEnable(0); }
    // The form the test's sheet stands on.
    virtual std::string sheetForm() const { return kSpreadForm; }

    objects::compatible::SSpreadBaseObject& sheet() {
        return dynamic_cast<objects::compatible::SSpreadBaseObject&>(*object("f.s"));
    }
    SS_HWND hwnd() { return sheet().spreadWidget()->nativeWindow(); }
    // The lines the posted events reported once the actor handled them.
    std::vector<std::string> events() {
        lines.clear();
        // The grid's own posted messages first, then the actor's posted events, twice over: a
        // handled message may post again.
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::processEvents();
            while (context().engine().executePostedEvent()) {
            }
        }
        return lines;
    }
    // What the action made the script report, at once or by posted events.
    template <typename Action>
    std::vector<std::string> reportsOf(Action&& action) {
        events();
        lines.clear();
        action();
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::processEvents();
            while (context().engine().executePostedEvent()) {
            }
        }
        return lines;
    }
    // Each script reports one line, the error it raised, holding the text given with it.
    void expectErrors(std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [source, text] : cases) {
            const std::vector<std::string> out = run(std::string(source) + "\n");
            ASSERT_EQ(out.size(), 1u) << source;
            EXPECT_NE(out[0].find(text), std::string::npos) << source << ": " << out[0];
        }
    }
    // The lines of the call log after a script ran, and the script's own reports.
    std::string logOf(const std::string& source) {
        SSCallLogClear();
        const std::vector<std::string> reported = run(source);
        EXPECT_EQ(reported, std::vector<std::string>{}) << source;
        return spreadCallLog();
    }
};

// A script object "sink" whose Write method keeps what it is given and counts its calls: the
// target the control's exporters write to.
inline constexpr const char* kRecordingSink =
    "namespace W { class Sink extends JEX::Common::UI::Form {\n"
    "  property received { get { return v; } set(x) { v = x; } var v = null; }\n"
    "  property calls { get { return n; } set(x) { n = x; } var n = 0; }\n"
    "  function Write(d) { received = d; calls = calls + 1; } } }\n"
    "W::Sink sink { }\n";

// A control whose temporary files land in a folder of the test's own, so it can count those
// left behind.
class SpreadScriptOwnTemp : public SpreadScript {
protected:
    void SetUp() override {
        ASSERT_TRUE(mTemp.isValid());
        mOldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", mTemp.path().toUtf8());
        SpreadScript::SetUp();
    }
    void TearDown() override {
        SpreadScript::TearDown();
        qputenv("TMPDIR", mOldTemp);
    }
    std::size_t leftFiles() const { return std::size_t(QDir(mTemp.path()).entryList(QDir::Files).size()); }
    // What the sink of kRecordingSink received last, and how many writes it took.
    QByteArray written() {
        const binary_t bytes = object("sink")->property(sym(u"received"), -1).get().toBinary();
        return bytes.empty() ? QByteArray() : *bytes;
    }
    std::int64_t writes() { return object("sink")->property(sym(u"calls"), -1).get().toInteger(); }

    QTemporaryDir mTemp;
    QByteArray mOldTemp;
};

} // namespace jex::test

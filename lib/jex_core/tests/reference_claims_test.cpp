// What the class reference says of a call, held against what the call gives: each case is a
// script that reports the call's result, that result, and the words of the member's reference
// text that give it away, so that a text that leads a script writer to another result fails.

#include "core_script_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Claim {
    const char* cls;
    const char* kind; // "methods" or "properties"
    const char* member;
    const char* script;
    const char* result; // the line it reports
    const char* says;   // in the member's text
};

void PrintTo(const Claim& c, std::ostream* os) { *os << c.member; }

// Local time is Japan's (UTC+09:00, no daylight saving) before anything reads the clock, so
// that the dates' claims hold wherever the tests run.
const bool kZonePinned = [] {
    setenv("TZ", "JST-9", 1);
    tzset();
    return true;
}();

QString referenceText(const Claim& c) {
    QFile file(QStringLiteral(JEX_REFERENCE_TEXTS "/core.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QJsonObject classes = QJsonDocument::fromJson(file.readAll()).object();
    return classes.value(QString::fromUtf8(c.cls)).toObject().value(QString::fromUtf8(c.kind)).toObject()
        .value(QString::fromUtf8(c.member)).toString();
}

class ReferenceClaims : public CoreScript, public ::testing::WithParamInterface<Claim> {
protected:
    ReferenceClaims() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
};

TEST_P(ReferenceClaims, TheTextGivesTheResult) {
    const Claim& c = GetParam();
    EXPECT_EQ(run(c.script), (std::vector<std::string>{c.result})) << c.script;
    const QString text = referenceText(c);
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
}

const Claim kClaims[] = {
    {"JEX::Common::Core::ByteArray", "methods", "toHexString", "out.report(new ByteArray(65, 255, 0).toHexString());",
     "\"41 ff 00\"", "\"41 ff 00\""},
    {"JEX::Common::Core::ByteArray", "methods", "byteAt", "out.report(new ByteArray(65).byteAt(1));", "-1",
     "-1 for an index outside"},
    {"JEX::Common::Core::Date", "methods", "toString", "out.report(new Date(2024, 2, 5, 14, 7, 9, 250).toString(\"F\"));",
     "\"25\"", "250 ms give 25"},
    {"JEX::Common::Core::Date", "methods", "toString", "out.report(new Date(2024, 2, 5, 12, 30).toString(\"HH:MI\"));",
     "\"00:30\"", "so noon gives 00"},
    {"JEX::Common::Core::Date", "methods", "toString",
     "out.report(new Date(2024, 2, 5, 14, 7).toString(\"\\\"at\\\" HH24\"), new Date(2024, 2, 5).toString(\"a\"));",
     "\"at 14\" \"a?\"", "every other character is written with a \"?\" after it (an \"a\" gives \"a?\""},
    {"JEX::Common::Core::XmlDocument", "methods", "load",
     "try { new XmlDocument().load(new ByteStream(new ByteArray(60, 114, 62, 233, 60, 47, 114, 62))); } catch (e) { "
     "out.report(e.message); }",
     "\"Syntax_ParsingError(1, 4)\"", "throw Syntax_ParsingError at the first of them"},
    {"JEX::Common::Core::JsonDocument", "methods", "load",
     "var j = new JsonDocument(); j.load(new ByteStream(new ByteArray(91, 34, 233, 34, 93)));"
     " out.report(j.getObject()[0] == \"\\ufffd\");",
     "true", "Bytes that are no UTF-8 read as U+FFFD each"},
    {"JEX::Common::Core::CsvDocument", "methods", "deleteRow",
     "var c = new CsvDocument(); c.parse(\"a\\nb\"); try { c.deleteRow(-1); } catch (e) { out.report(e.message); }",
     "\"Access_RowDeletionFailed\"", "which must be given; an index outside the rows (a negative one too) throws"},
    {"JEX::Common::Core::Date", "methods", "toString", "out.report(new Date(2024, 2, 5).toString(\"TZ\"));", "\"+0900\"",
     "in hours and minutes, as +0900"},
    {"JEX::Common::Core::Date", "methods", "setHours",
     "var d = new Date(2024, 2, 5, 14, 7); d.setHours(25); out.report(d.toString(\"YYYY/MM/DD HH24:MI\"), d.isEmpty());",
     "\"2024/03/05 00:00\" false", "sets the time to midnight of the same day"},
    {"JEX::Common::Core::Date", "methods", "setMinutes",
     "var d = new Date(2024, 2, 5, 14, 7); d.setMinutes(60); out.report(d.toString(\"YYYY/MM/DD HH24:MI\"), d.isEmpty());",
     "\"2024/03/05 00:00\" false", "sets the time to midnight of the same day"},
    {"JEX::Common::Core::Date", "methods", "setUtcHours",
     "var d = new Date(2024, 2, 5, 14, 7); d.setUtcHours(25); out.report(d.toString(\"YYYY/MM/DD HH24:MI\"), d.isEmpty());",
     "\"2024/03/05 09:00\" false", "midnight UTC of the same UTC day"},
    {"JEX::Common::Core::Date", "methods", "setDate",
     "var d = new Date(2024, 3, 5); d.setDate(31); out.report(d.isEmpty());", "true",
     "a result that is no valid date makes the date empty"},
    {"JEX::Common::Core::RegexPattern", "methods", "matches",
     "out.report(RegexPattern.matches(\"^(?:(x+x+)+y|x+z)\", \"xxxxxxxxxxxxxxxxxxxxxxxxxz\"));", "false",
     "gave up at the engine's backtracking limit gives false and logs a W line naming the pattern"},
    {"JEX::Common::Core::XmlNode", "methods", "appendChild",
     "var d = XML <<-<a>t</a>->>; out.report(d.appendChild(d.createTextNode(\"x\")).isValid, "
     "d.documentElement.firstChild.appendChild(d.createElement(\"e\")).isValid, d.appendChild(d.createTextNode(\" \")).isValid);",
     "false false true", "text that is not blank, CDATA or an entity reference put into a document beside its element"},
    {"JEX::Common::Core::XmlNamedNodeMap", "methods", "setNamedItem",
     "var d = XML <<-<a/>->>; out.report(d.documentElement.attributes.setNamedItem(d.createElement(\"e\")).isValid, "
     "d.toString());",
     "false \"<a/>\n\"", "A node that is no attribute is refused from an element's attributes"},
    {"JEX::Common::Core::CsvDocument", "methods", "sort",
     "var c = new CsvDocument(); c.parse(\"b,1\\na,2\\nc,0\"); c.sort(); out.report(c.getCell(0, 0));", "\"b\"",
     "without keys the order stays"},
    {"JEX::Common::Core::XmlDocument", "properties", "docType",
     "var d = XML <<-<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>->>; out.report(d.docType.isValid);", "false",
     "`isValid` is false, always"},
    {"JEX::Common::Core::XmlNode", "methods", "selectNodes",
     "var d = XML <<-<r><a i=\"0\"/><a i=\"1\"/></r>->>; out.report(d.selectSingleNode(\"//a[1]\").getAttribute(\"i\"));",
     "\"1\"", "\"//a[1]\" the second"},
    {"JEX::Common::Core::XmlNode", "methods", "selectNodes",
     "var d = XML <<-<r><a i=\"0\"/></r>->>; out.report(d.selectNodes(\"//a[@i]\").length);", "0",
     "a bare \"[@id]\""},
    {"JEX::Common::Core::XmlNode", "methods", "isEqualNode",
     "var a = XML <<-<r/>->>; var b = XML <<-<r/>->>; out.report(a.documentElement.isEqualNode(b.documentElement), "
     "a.documentElement.isEqualNode(a.documentElement));",
     "false true", "Two nodes of equal content are not equal"},
};
INSTANTIATE_TEST_SUITE_P(Core, ReferenceClaims, ::testing::ValuesIn(kClaims), [](const auto& info) {
    return std::string(info.param.member) + "_" + std::to_string(info.index);
});

} // namespace
} // namespace jex::test

// The previous generation's globals: the named constants a window actor's scripts use without
// qualification, and the colour and font tables behind the lookups.

#include "compat_actor_support.h"
#include "support/log_capture.h"

#include <jex_compat/globals.h>
#include <jex_compat/named_constants.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property.h>

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <set>

namespace jex::test {
namespace {

using namespace objects::compatible;

using CompatGlobals = CompatWindowScript;
using CompatConsoleGlobals = CompatConsoleScript;

TEST(CompatNamedConstants, HoldSevenHundredAndEightUniqueRows) {
    std::set<QString> names;
    std::size_t dollar = 0;
    for (const NamedConstant* row = namedConstantsBegin(); row != namedConstantsEnd(); ++row) {
        names.insert(QString::fromUtf16(row->name).toLower());
        dollar += row->name[0] == u'$';
    }
    EXPECT_EQ(namedConstantsEnd() - namedConstantsBegin(), 708);
    EXPECT_EQ(names.size(), 708u);
    EXPECT_EQ(dollar, 614u);
}

TEST_F(CompatGlobals, ScriptsNameTheConstantsUnqualifiedInAnyLetterCase) {
    EXPECT_EQ(run("out.report($TRUE, $FFFFFF, $HTTP_NOT_FOUND, Clicked, $true, $http_not_found, clicked);\n"
                  "out.report($UNSELECTED, $EXSPACE, $MAGENTA, $FFCCCC, $END, $S_END, $STRIKEOUT, UserEvent);\n"
                  "out.report(Touch, Receive, EndProcess, $BLACK, $FONT1, OkSelected, $YESNOCANCEL);\n"),
              (std::vector<std::string>{"1 111 404 22 1 404 22", "-1 1073741824 16 21 37 38 16 5000",
                                        "21 21 21 1 1 23 98"}));
}

// The previous generation's scripts name the constants from their first line: a compatibility
// actor opens the library at its start, also where the library's class index would let it wait.
class CompatModeGlobals : public CompatWindowScript {
protected:
    CompatModeGlobals() : CompatWindowScript(ContextOptions::CompatMode) {}
};

TEST_F(CompatModeGlobals, AreThereBeforeAnyOfTheLibrarysClassesIsUsed) {
    EXPECT_EQ(run("out.report($TRUE, Clicked, JEX::Compatible::V51::Global.colorTable[20].value);\n"),
              std::vector<std::string>{"1 22 4294954188"});
    EXPECT_EQ(colorTableValue(context(), 21), 4294954188);
}

// Each palette name spells the colour its number stands for in the colour table.
TEST_F(CompatGlobals, PaletteNamesSpellTheirColourTableEntries) {
    int palette = 0;
    for (const NamedConstant* row = namedConstantsBegin(); row != namedConstantsEnd(); ++row) {
        const QString name = QString::fromUtf16(row->name);
        if (name.size() != 7 || !name.startsWith(QLatin1Char('$')))
            continue;
        bool hex = false;
        const std::int64_t rgb = name.mid(1).toLongLong(&hex, 16);
        if (!hex)
            continue;
        ++palette;
        EXPECT_EQ(colorTableValue(context(), row->value), 0xFF000000 | rgb) << name.toStdString();
    }
    EXPECT_EQ(palette, 96);
}

TEST_F(CompatGlobals, ColourNumbersAndValuesTranslateBothWays) {
    const std::pair<std::int64_t, std::int64_t> values[] = {
        {0, 0},           {1, 0xFF000000},   {2, 0xFFFFFFFF},   {16, 0xFFFF00FF},  {17, 0xFF000000},
        {20, 0xFFC0C0C0}, {21, 0xFFFFCCCC},  {25, 0xFFFF0000},  {36, 0xFFFFFFCC},  {110, 0xFF996699},
        {116, 0xFF000000}, {117, 0},         {-3, 0},
    };
    for (const auto& [number, argb] : values)
        EXPECT_EQ(colorTableValue(context(), number), argb) << number;
    const std::pair<std::int64_t, std::int64_t> indexes[] = {
        {0, 0},           {0xFF000000, 1},   {0xFFFFFFFF, 2}, {0xFF808080, 3},
        {0xFF996699, 110}, {0xFFCCCCCC, 112}, {0x00FFFFFF, 0}, {0xFFF0F0F0, 0},
    };
    for (const auto& [argb, number] : indexes)
        EXPECT_EQ(colorTableIndex(context(), argb), number) << std::hex << argb;
}

// The lookups read the table's objects every time: a changed element shows at once.
TEST_F(CompatGlobals, LookupsSeeAChangedElement) {
    colorTableItem(context(), 20)->property(sym(u"value"), -1).set(Variant(Primitive::Integer(0xFF123456)), false);
    EXPECT_EQ(colorTableValue(context(), 21), 0xFF123456);
    EXPECT_EQ(colorTableIndex(context(), 0xFF123456), 21);
    EXPECT_FALSE(colorTableItem(context(), 116));
}

TEST_F(CompatGlobals, FontNumbersGiveTheirFaces) {
    EXPECT_EQ(fontTableName(context(), 0, false).toStdString(), "MS PGothic");
    EXPECT_EQ(fontTableName(context(), 0, true).toStdString(), "MS Gothic");
    EXPECT_EQ(fontTableName(context(), 1, false).toStdString(), "MS PMincho");
    EXPECT_EQ(fontTableName(context(), 1, true).toStdString(), "MS Mincho");
    for (std::uint64_t font : {2u, 7u, 8u})
        EXPECT_TRUE(fontTableName(context(), font, false).empty()) << font;
    EXPECT_TRUE(fontTableItem(context(), 7, true));
    EXPECT_FALSE(fontTableItem(context(), 8, true));
}

TEST_F(CompatGlobals, ASecondRegistrationFailsAtItsFirstConstant) {
    try {
        registerGlobals(context());
        ADD_FAILURE() << "registered twice";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_NamespaceConstantDefinition_DuplicatedNamespaceConstantName(e));
    }
}

TEST_F(CompatGlobals, BytesBecomeACompatibilityByteArrayAndEventsPostByNumber) {
    const Reference::Local<IJEXObject> bytes = makeByteArrayObject(context(), binary_t(QByteArray("ab")));
    EXPECT_EQ(bytes->cls().name().str().toStdString(), "JEX::Compatible::V51::System::ByteArray");
    EXPECT_EQ(bytes->property(sym(u"value"), -1).get().toBinary(), binary_t(QByteArray("ab")));
    EXPECT_TRUE(makeByteArrayObject(context(), binary_t())->property(sym(u"value"), -1).get().toBinary().empty());
    // The namespace object has no "PostEvent".
    const Reference::Local<IJEXObject> global = context().objectManager().findPermanentReference(
        PermanentReferenceType::NamespaceInstance, qn(u"JEX::Compatible::V51::Global"));
    ASSERT_TRUE(global);
    try {
        postEventNumber(*global, 22);
        ADD_FAILURE() << "posted";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_MethodAccess_MethodNotFound(e)) << e.what();
    }
}

// The lookups need the tables: without them they raise a script error instead of ending the
// process, whether the namespace object is missing or only its tables.
void expectLookupsRaise(ActorContext& context, bool (*expected)(const jex_exception&)) {
    for (const auto& lookup : {+[](ActorContext& c) { colorTableValue(c, 1); },
                               +[](ActorContext& c) { colorTableIndex(c, 5); },
                               +[](ActorContext& c) { fontTableName(c, 0, false); }}) {
        try {
            lookup(context);
            ADD_FAILURE() << "looked up";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(expected(e)) << e.what();
        }
    }
}

// A console actor gets the classes but no globals: its scripts find no constant.
TEST_F(CompatConsoleGlobals, NoConstantsAndNoTables) {
    SavedLogLevels levels;
    Log::setLogLevel(LogType::Runtime, LogLevel::Warning);
    CaptureSink sink;
    ScopedSink attached(&sink);
    EXPECT_EQ(run("out.report($HTTP_NOT_FOUND, $FFFFFF, 7);\n"), std::vector<std::string>{"null null 7"});
    EXPECT_EQ(sink.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("'$HTTP_NOT_FOUND' is not found")).size(),
              1u);
    expectLookupsRaise(context(), &exceptions::SYS::is_ObjectAccess_InvalidReference);
}

using CoreWithoutCompat = CoreScript;

TEST_F(CoreWithoutCompat, LookupsWithoutTheGlobalObjectRaise) {
    expectLookupsRaise(context(), &exceptions::SYS::is_NamespaceDefinition_NamespaceNotFound);
}

} // namespace
} // namespace jex::test

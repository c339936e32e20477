#include "context_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include "support/fatal_log.h"
#include "support/files.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <QFileInfo>

#include <string>
#include <vector>

using namespace jex;

namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new test::ContextWorld);

// The dump's writers, reachable from the tests.
struct Writers : AppContext {
    using AppContext::dumpApiInfo;
    using AppContext::dumpCandidateInfo;
    using AppContext::dumpClassSpec;
    using AppContext::dumpMethodSpec;
    using AppContext::dumpMethodSpecFull;
    using AppContext::dumpPropertySpec;
    using AppContext::dumpTypeAttribute;
    using AppContext::writeSpecDump;
};

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }
qname_t qn(const char16_t* text) { return qname_t::fromString(string_t(text)); }

MethodSignature sig(const char16_t* text) {
    std::optional<MethodSignature> s = MethodSignature::parse(string_t(text));
    EXPECT_TRUE(s.has_value()) << QString::fromUtf16(text).toStdString();
    return s ? std::move(*s) : MethodSignature::Unspecified(TypeInfo(), 0, 0);
}

std::vector<CandidateInfo> candidates(const char16_t* text) {
    return CandidateInfo::fromStringLiteral(text, std::char_traits<char16_t>::length(text));
}

MethodSpec method(const char16_t* name, const ApiInfo& api, std::vector<MethodSignature> sigs,
                  MethodModifier mods = MethodModifier::None, MethodSpec::ParamCandidates cands = {}) {
    return MethodSpec(api, sym(name), mods, sigs, cands);
}

PropertySpec property(const char16_t* name, PropertyModifier mods, const TypeInfo& type = TypeInfo::Integer(),
                      const ApiInfo& api = ApiInfo(1), std::vector<CandidateInfo> cands = {}) {
    return PropertySpec(api, sym(name), mods, type, Validator(), cands);
}

struct Members {
    std::vector<EnumSpec> enums;
    std::vector<PropertySpec> staticProperties;
    std::vector<MethodSpec> staticMethods;
    std::vector<PropertySpec> memberProperties;
    std::vector<MethodSpec> memberMethods;
    std::vector<EventSpec> events;
};

ClassSpec cls(const char16_t* name, const char16_t* super, Members m = {}, const ApiInfo& api = ApiInfo(1),
              ClassFeature features = ClassFeature::None, const char16_t* defaultProperty = u"") {
    return ClassSpec(api, qn(name), super[0] ? qn(super) : qname_t(), {}, features, m.enums, m.staticProperties,
                     m.staticMethods, m.memberProperties, m.memberMethods, m.events,
                     symbol_t(string_t(defaultProperty)), ClassSpec::Metadata());
}

// What one writer call produces, auto-formatted as in the file.
template <class Write>
std::string fragment(Write&& write) {
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    write(writer);
    writer.writeEndDocument();
    // Auto-formatting breaks the line before an element that no document start precedes.
    if (out.startsWith(QLatin1Char('\n')))
        out.remove(0, 1);
    return out.toStdString();
}

std::string dumpFile(std::vector<const ClassSpec*> specs, bool digest) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dump.xml"));
    Writers::writeSpecDump(string_t(path), digest, specs);
    return test::readBytes(path).toStdString();
}

// A small hierarchy: the base with one member of each kind that carries data, the derived
// class with a static property and an event.
class SpecDumpFile : public ::testing::Test {
protected:
    SpecDumpFile()
        : mBase(cls(u"Test::Base", u"", baseMembers(), ApiInfo(1), ClassFeature::Cloneable, u"value")),
          mDerived(cls(u"Test::Derived", u"Test::Base", derivedMembers(), ApiInfo(2, 5))) {}

    static Members baseMembers() {
        Members m;
        m.memberProperties.push_back(property(u"value", PropertyModifier::Readable | PropertyModifier::Writable,
                                              TypeInfo::Integer(), ApiInfo(1), candidates(u"enum:Mode, immediate:10")));
        m.memberMethods.push_back(method(u"get", ApiInfo(1), {sig(u"int (int index[, str name])")}));
        m.enums.push_back(EnumSpec(ApiInfo(1), sym(u"Mode"), EnumType::Enum,
                                   {ConstantSpec(ApiInfo(1), sym(u"A"), Primitive::Integer(1))}));
        return m;
    }
    static Members derivedMembers() {
        Members m;
        m.staticProperties.push_back(
            property(u"count", PropertyModifier::Readable, TypeInfo::Nullable(qn(u"Test::Base"))));
        m.events.push_back(EventSpec(ApiInfo(2), sym(u"onRun"), EventModel::Post));
        return m;
    }

    ClassSpec mBase;
    ClassSpec mDerived;
};

const char* const kHead = R"~(<?xml version="1.0" encoding="UTF-8"?>
<specs>
    <appInfo long_name="Norvane KQ" short_name="Norvane" version="1.4.2" private_build="20856"/>
    <classes>
)~";
const char* const kTail = R"~(    </classes>
</specs>
)~";

} // namespace

TEST_F(SpecDumpFile, FullFormWithInheritedGroups) {
    const std::string baseProperty = R"~(
                <property platform="all" publishedApiVer="1" deprecatedApiVer="‐" name="value" readable="1" writable="1" no_longer_effective="0" nle_rw_str="RW">
                    <type classification="primitive" type="integer" hr_str="integer">
                        <candidates>
                            <candidate type="enum" value="Mode"/>
                            <candidate type="immediate" value="(integer)'10'"/>
                        </candidates>
                    </type>
                </property>
)~";
    const std::string baseMethod = R"~(
                <method platform="all" publishedApiVer="1" deprecatedApiVer="‐" name="get" const="0" no_longer_effective="0">
                    <signature sig="int (int[, str])" hr_str="integer get(integer index[, string name])" min_args="1" max_args="2">
                        <return_type classification="primitive" type="integer" hr_str="integer"/>
                        <param_type name="index" optional="0" classification="primitive" type="integer" hr_str="integer"/>
                        <param_type name="name" optional="1" classification="primitive" type="string" hr_str="string"/>
                    </signature>
                    <param_list>
                        <param_type name="index" optional="0" classification="primitive" type="integer" hr_str="integer"/>
                        <param_type name="name" optional="1" classification="primitive" type="string" hr_str="string"/>
                    </param_list>
                </method>
)~";
    const std::string baseEnum = R"~(
                <enum platform="all" publishedApiVer="1" deprecatedApiVer="‐" name="Mode" type="enum">
                    <constant platform="all" publishedApiVer="1" deprecatedApiVer="‐" name="A" value="(integer)'1'"/>
                </enum>
)~";
    const std::string expected = std::string(kHead) +
        R"~(        <class platform="all" publishedApiVer="1" deprecatedApiVer="‐" name="Test::Base" super="" features="1" cloneable="1" marshallable="0" default_property="value">
            <class_hierarchy>
                <classh name="Test::Base" platform="all" publishedApiVer="1" deprecatedApiVer="‐"/>
            </class_hierarchy>
            <static_properties/>
            <static_methods/>
            <member_properties>)~" + baseProperty + R"~(            </member_properties>
            <member_methods>)~" + baseMethod + R"~(            </member_methods>
            <operators/>
            <events/>
            <enums>)~" + baseEnum + R"~(            </enums>
        </class>
        <class platform="all" publishedApiVer="2" deprecatedApiVer="5" name="Test::Derived" super="Test::Base" features="0" cloneable="0" marshallable="0">
            <class_hierarchy>
                <classh name="Test::Base" platform="all" publishedApiVer="1" deprecatedApiVer="‐"/>
                <classh name="Test::Derived" platform="all" publishedApiVer="2" deprecatedApiVer="5"/>
            </class_hierarchy>
            <static_properties>
                <property platform="all" publishedApiVer="1" deprecatedApiVer="‐" name="count" readable="1" writable="0" no_longer_effective="0" nle_rw_str="R">
                    <type classification="reference" type="Test::Base" array="0" nullable="1" hr_str="Test::Base"/>
                </property>
            </static_properties>
            <static_properties class="Test::Base"/>
            <static_methods/>
            <static_methods class="Test::Base"/>
            <member_properties/>
            <member_properties class="Test::Base">)~" + baseProperty + R"~(            </member_properties>
            <member_methods/>
            <member_methods class="Test::Base">)~" + baseMethod + R"~(            </member_methods>
            <operators/>
            <operators class="Test::Base"/>
            <events>
                <event platform="all" publishedApiVer="2" deprecatedApiVer="‐" name="onRun" model="post"/>
            </events>
            <events class="Test::Base"/>
            <enums/>
            <enums class="Test::Base">)~" + baseEnum + R"~(            </enums>
        </class>
)~" + kTail;
    // Handed over in the wrong order: the dump sorts by name.
    EXPECT_EQ(dumpFile({&mDerived, &mBase}, false), expected);
}

TEST_F(SpecDumpFile, DigestFormHasOwnDeclarationsOnly) {
    const std::string expected = std::string(kHead) +
        R"~(        <class publishedApiVer="1" name="Test::Base" super="" features="1" default_property="value">
            <static_properties/>
            <static_methods/>
            <member_properties>
                <property publishedApiVer="1" name="value" mods="3">
                    <type classification="primitive" type="integer"/>
                </property>
            </member_properties>
            <member_methods>
                <method publishedApiVer="1" name="get" mods="0" min_args="1" max_args="2">
                    <return_type classification="primitive" type="integer"/>
                </method>
            </member_methods>
            <operators/>
            <events/>
            <enums>
                <enum publishedApiVer="1" name="Mode" type="enum">
                    <constant publishedApiVer="1" name="A" value="(integer)'1'"/>
                </enum>
            </enums>
        </class>
        <class publishedApiVer="2" deprecatedApiVer="5" name="Test::Derived" super="Test::Base" features="0">
            <static_properties>
                <property publishedApiVer="1" name="count" mods="1">
                    <type classification="reference" type="Test::Base" array="0" nullable="1"/>
                </property>
            </static_properties>
            <static_methods/>
            <member_properties/>
            <member_methods/>
            <operators/>
            <events>
                <event publishedApiVer="2" name="onRun" model="post"/>
            </events>
            <enums/>
        </class>
)~" + kTail;
    EXPECT_EQ(dumpFile({&mDerived, &mBase}, true), expected);
}

TEST_F(SpecDumpFile, NoClassesGiveTheFrame) {
    EXPECT_EQ(dumpFile({}, false), R"~(<?xml version="1.0" encoding="UTF-8"?>
<specs>
    <appInfo long_name="Norvane KQ" short_name="Norvane" version="1.4.2" private_build="20856"/>
    <classes/>
</specs>
)~");
}

TEST_F(SpecDumpFile, UnwritablePathLogsAndWritesNothing) {
    test::SavedLogLevels levels;
    Log::setLogLevel(LogLevel::Verbose);
    test::CaptureSink sink;
    test::ScopedSink scoped(&sink);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/dump.xml"));
    std::vector<const ClassSpec*> specs{&mBase};
    Writers::writeSpecDump(string_t(path), false, specs);
    EXPECT_FALSE(QFileInfo::exists(path));
    bool logged = false;
    for (const test::LogEntry& e : sink.entries())
        logged |= e.level == LogLevel::Error && e.type == LogType::App && e.text.contains(QStringLiteral("dump spec failed"));
    EXPECT_TRUE(logged);
}

TEST(SpecDumpClass, BaseOutsideTheCollectionIsWrittenOnce) {
    const ClassSpec orphan = cls(u"Test::Orphan", u"Test::Missing");
    const std::vector<const ClassSpec*> all{&orphan};
    EXPECT_EQ(fragment([&](QXmlStreamWriter& w) { Writers::dumpClassSpec(w, orphan, all, false); }),
              R"~(<class platform="all" publishedApiVer="1" deprecatedApiVer="‐" name="Test::Orphan" super="Test::Missing" features="0" cloneable="0" marshallable="0">
    <class_hierarchy>
        <classh name="Test::Orphan" platform="all" publishedApiVer="1" deprecatedApiVer="‐"/>
    </class_hierarchy>
    <static_properties/>
    <static_methods/>
    <member_properties/>
    <member_methods/>
    <operators/>
    <events/>
    <enums/>
</class>
)~");
}

TEST(SpecDumpClass, CycleOfBaseNamesEnds) {
    const ClassSpec a = cls(u"A", u"B");
    const ClassSpec b = cls(u"B", u"A");
    const std::vector<const ClassSpec*> all{&a, &b};
    const std::string out = fragment([&](QXmlStreamWriter& w) { Writers::dumpClassSpec(w, a, all, false); });
    EXPECT_NE(out.find(R"~(<classh name="B" platform="all" publishedApiVer="1" deprecatedApiVer="‐"/>
        <classh name="A")~"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(R"~(<enums class="B"/>
</class>)~"),
              std::string::npos)
        << out;
}

TEST(SpecDumpClass, LaterVersionsAreLeftOutAndHiddenOnesMarked) {
    Members m;
    m.memberProperties.push_back(property(u"later", PropertyModifier::Readable, TypeInfo::Integer(), ApiInfo(9)));
    m.memberProperties.push_back(property(u"secret", PropertyModifier::Readable, TypeInfo::Integer(), ApiInfo::hidden(1)));
    m.memberMethods.push_back(method(u"later", ApiInfo(9), {sig(u"void ()")}));
    m.events.push_back(EventSpec(ApiInfo(9), sym(u"onLater"), EventModel::Send));
    m.enums.push_back(EnumSpec(ApiInfo(1), sym(u"E"), EnumType::Flag,
                               {ConstantSpec(ApiInfo(9), sym(u"Later"), Primitive::Integer(2)),
                                ConstantSpec(ApiInfo(1), sym(u"Now"), string_t(u"x"))}));
    const ClassSpec c = cls(u"C", u"", m);
    const std::vector<const ClassSpec*> all{&c};
    EXPECT_EQ(fragment([&](QXmlStreamWriter& w) { Writers::dumpClassSpec(w, c, all, true); }),
              R"~(<class publishedApiVer="1" name="C" super="" features="0">
    <static_properties/>
    <static_methods/>
    <member_properties>
        <property hidden="1" name="secret" mods="1">
            <type classification="primitive" type="integer"/>
        </property>
    </member_properties>
    <member_methods/>
    <operators/>
    <events/>
    <enums>
        <enum publishedApiVer="1" name="E" type="flag">
            <constant publishedApiVer="1" name="Now" value="(string)'x'"/>
        </enum>
    </enums>
</class>
)~");
    const ClassSpec later = cls(u"Later", u"", {}, ApiInfo(9));
    EXPECT_EQ(fragment([&](QXmlStreamWriter& w) { Writers::dumpClassSpec(w, later, {&later}, false); }), "");
}

TEST(SpecDumpClass, MethodGroupsByNameIgnoringCase) {
    Members m;
    m.memberMethods.push_back(method(u"gamma", ApiInfo(1), {sig(u"void ()")}));
    m.memberMethods.push_back(method(u"Beta", ApiInfo(1), {sig(u"void ()")}));
    m.memberMethods.push_back(method(u"op", ApiInfo(1), {sig(u"void ()")}, MethodModifier::Operator));
    m.memberMethods.push_back(method(u"alpha", ApiInfo(1), {sig(u"void ()")}));
    m.memberMethods.push_back(method(u"beta", ApiInfo(1), {sig(u"void ()")}));
    m.staticMethods.push_back(method(u"make", ApiInfo(1), {sig(u"void ()")}, MethodModifier::Operator));
    const ClassSpec c = cls(u"C", u"", m);
    const std::vector<const ClassSpec*> all{&c};
    EXPECT_EQ(fragment([&](QXmlStreamWriter& w) { Writers::dumpClassSpec(w, c, all, true); }),
              R"~(<class publishedApiVer="1" name="C" super="" features="0">
    <static_properties/>
    <static_methods>
        <method publishedApiVer="1" name="make" mods="262144" min_args="0" max_args="0">
            <return_type classification="primitive" type="void"/>
        </method>
    </static_methods>
    <member_properties/>
    <member_methods>
        <method publishedApiVer="1" name="alpha" mods="0" min_args="0" max_args="0">
            <return_type classification="primitive" type="void"/>
        </method>
        <method publishedApiVer="1" name="Beta" mods="0" min_args="0" max_args="0">
            <return_type classification="primitive" type="void"/>
        </method>
        <method publishedApiVer="1" name="beta" mods="0" min_args="0" max_args="0">
            <return_type classification="primitive" type="void"/>
        </method>
        <method publishedApiVer="1" name="gamma" mods="0" min_args="0" max_args="0">
            <return_type classification="primitive" type="void"/>
        </method>
    </member_methods>
    <operators>
        <method publishedApiVer="1" name="op" mods="262144" min_args="0" max_args="0">
            <return_type classification="primitive" type="void"/>
        </method>
    </operators>
    <events/>
    <enums/>
</class>
)~");
    // "Beta" and "beta" share one element in the full form: one call with both.
    const std::string full = fragment([&](QXmlStreamWriter& w) { Writers::dumpClassSpec(w, c, all, false); });
    std::size_t methods = 0;
    for (std::size_t at = full.find("<method "); at != std::string::npos; at = full.find("<method ", at + 1))
        ++methods;
    EXPECT_EQ(methods, 5u) << full;
}

TEST(SpecDumpMethod, FullFormGroupsByPublishedVersion) {
    const MethodSpec v2 = method(u"run", ApiInfo(2), {sig(u"void (int a)")});
    const MethodSpec v3 = method(u"run", ApiInfo(3), {sig(u"void (... rest) hidden")}, MethodModifier::Constant);
    const MethodSpec v3b = method(u"Run", ApiInfo(3), {sig(u"void (str b)")}, MethodModifier::Constant,
                                  {{sym(u"b"), candidates(u"const:$KEY")}});
    const ClassSpec c = cls(u"C", u"");
    EXPECT_EQ(fragment([&](QXmlStreamWriter& w) { Writers::dumpMethodSpecFull(w, c, {&v2, &v3, &v3b}); }),
              R"~(<method platform="all" publishedApiVer="2" deprecatedApiVer="‐" name="run" const="0" no_longer_effective="0">
    <signature sig="void (int)" hr_str="void run(integer a)" min_args="1" max_args="1">
        <return_type classification="primitive" type="void" hr_str="void"/>
        <param_type name="a" optional="0" classification="primitive" type="integer" hr_str="integer"/>
    </signature>
    <param_list>
        <param_type name="a" optional="0" classification="primitive" type="integer" hr_str="integer"/>
    </param_list>
</method>
<method platform="all" publishedApiVer="3" deprecatedApiVer="‐" name="run" const="1" no_longer_effective="0">
    <signature hidden="1" sig="void ([...])" hr_str="void run([... rest])" min_args="0" max_args="-1">
        <return_type classification="primitive" type="void" hr_str="void"/>
        <param_type name="rest" optional="1" classification="variable_params" hr_str="..."/>
    </signature>
    <param_list>
        <param_type name="rest" optional="1" hidden="1" classification="variable_params" hr_str="..."/>
    </param_list>
    <signature sig="void (str)" hr_str="void Run(string b)" min_args="1" max_args="1">
        <return_type classification="primitive" type="void" hr_str="void"/>
        <param_type name="b" optional="0" classification="primitive" type="string" hr_str="string"/>
    </signature>
    <param_list>
        <param_type name="b" optional="0" classification="primitive" type="string" hr_str="string">
            <candidates>
                <candidate type="dollar_const" value="$KEY"/>
            </candidates>
        </param_type>
    </param_list>
</method>
)~");
}

TEST(SpecDumpMethod, BrokenInvariantsOfTheFullForm) {
    const ClassSpec c = cls(u"C", u"");
    const MethodSpec unpublished = method(u"m", ApiInfo(0), {sig(u"void ()")});
    const MethodSpec first = method(u"m", ApiInfo(2), {sig(u"void ()")});
    const MethodSpec otherWindow = method(u"m", ApiInfo(2, 5), {sig(u"void ()")});
    const MethodSpec otherName = method(u"n", ApiInfo(2), {sig(u"void ()")});
    const MethodSpec constant = method(u"m", ApiInfo(2), {sig(u"void ()")}, MethodModifier::Constant);
    const struct {
        std::vector<const MethodSpec*> specs;
        const char* expression;
    } cases[] = {
        {{&unpublished}, "assert\\(firstSameVersionSpec\\) failed"},
        {{&first, &otherWindow}, "assert\\(firstSameVersionSpec->apiInfo\\(\\) == spec.apiInfo\\(\\)\\) failed"},
        {{&first, &otherName}, "assert\\(firstSameVersionSpec->name\\(\\) == spec.name\\(\\)\\) failed"},
        {{&first, &constant}, "assert\\(firstSameVersionSpec->isConstant\\(\\) == spec.isConstant\\(\\)\\) failed"},
    };
    for (const auto& k : cases) {
        EXPECT_DEATH(
            {
                test::routeFatalLogToStderr();
                fragment([&](QXmlStreamWriter& w) { Writers::dumpMethodSpecFull(w, c, k.specs); });
            },
            k.expression);
    }
}

TEST(SpecDumpAttributes, PropertyAccessText) {
    using M = PropertyModifier;
    const struct {
        PropertyModifier mods;
        const char* text;
    } cases[] = {
        {M::NoLongerEffective | M::Readable, "_R"},
        {M::Readable | M::Writable, "RW"},
        {M::Writable, "W"},
        {M::None, ""},
    };
    const ClassSpec c = cls(u"C", u"");
    for (const auto& k : cases) {
        const PropertySpec p = property(u"p", k.mods);
        const std::string out = fragment([&](QXmlStreamWriter& w) { Writers::dumpPropertySpec(w, c, p, false); });
        EXPECT_NE(out.find(std::string("nle_rw_str=\"") + k.text + "\""), std::string::npos) << out;
    }
    const PropertySpec prototype = property(u"p", M::Readable | M::EnableIfArrayPrototype);
    EXPECT_NE(fragment([&](QXmlStreamWriter& w) { Writers::dumpPropertySpec(w, c, prototype, false); })
                  .find(R"~(writable="0" forArrayPrototype="1" no_longer_effective="0")~"),
              std::string::npos);
    const PropertySpec element = property(u"p", M::Readable | M::EnableIfArrayElement);
    EXPECT_NE(fragment([&](QXmlStreamWriter& w) { Writers::dumpPropertySpec(w, c, element, false); })
                  .find(R"~(writable="0" forArrayElement="1" no_longer_effective="0")~"),
              std::string::npos);
}

TEST(SpecDumpAttributes, ApiInfoInBothForms) {
    const struct {
        ApiInfo info;
        const char* full;
        const char* digest;
    } cases[] = {
        {ApiInfo(3), R"~(platform="all" publishedApiVer="3" deprecatedApiVer="‐")~", R"~(publishedApiVer="3")~"},
        {ApiInfo(ApiSet::All, Platform(0x1 | 0x4), 1, 4),
         R"~(platform="Windows|Linux" publishedApiVer="1" deprecatedApiVer="4")~",
         R"~(platform="Windows|Linux" publishedApiVer="1" deprecatedApiVer="4")~"},
        {ApiInfo(ApiSet::All, Platform(0x2 | 0x10), 1), R"~(platform="OSX|Android" publishedApiVer="1" deprecatedApiVer="‐")~",
         R"~(platform="OSX|Android" publishedApiVer="1")~"},
        {ApiInfo(ApiSet::All, Platform::None, 1), R"~(platform="" publishedApiVer="1" deprecatedApiVer="‐")~", R"~(platform="" publishedApiVer="1")~"},
        {ApiInfo::hidden(2), R"~(platform="all" publishedApiVer="255" deprecatedApiVer="‐" hidden="1")~",
         R"~(hidden="1")~"},
    };
    for (const auto& k : cases) {
        for (const bool digest : {false, true}) {
            const std::string out = fragment([&](QXmlStreamWriter& w) {
                w.writeStartElement(QStringLiteral("e"));
                Writers::dumpApiInfo(w, k.info, digest);
            });
            EXPECT_EQ(out, std::string("<e ") + (digest ? k.digest : k.full) + "/>\n");
        }
    }
}

TEST(SpecDumpAttributes, TypeAttributesByClassification) {
    const struct {
        TypeInfo type;
        const char* digest;
    } cases[] = {
        {TypeInfo::Any(), R"~(classification="unspecified")~"},
        {TypeInfo::String(), R"~(classification="primitive" type="string")~"},
        {TypeInfo::Primitive(), R"~(classification="primitive" type="*")~"},
        {TypeInfo::NullableArray(qn(u"Ns::Item")), R"~(classification="reference" type="Ns::Item" array="1" nullable="1")~"},
        {TypeInfo::NonNullable(qname_t()), R"~(classification="reference" type="*" nullable="0")~"},
        {TypeInfo::Readable(), R"~(classification="readable")~"},
        {TypeInfo::Writable(), R"~(classification="writable")~"},
        {TypeInfo::Table(), R"~(classification="table")~"},
        {TypeInfo::ClassInstance(), R"~(classification="class_instance")~"},
    };
    for (const auto& k : cases) {
        const std::string out = fragment([&](QXmlStreamWriter& w) {
            w.writeStartElement(QStringLiteral("t"));
            Writers::dumpTypeAttribute(w, k.type, true);
        });
        EXPECT_EQ(out, std::string("<t ") + k.digest + "/>\n");
        const std::string full = fragment([&](QXmlStreamWriter& w) {
            w.writeStartElement(QStringLiteral("t"));
            Writers::dumpTypeAttribute(w, k.type, false);
        });
        EXPECT_EQ(full, std::string("<t ") + k.digest + " hr_str=\"" + k.type.toString().toUtf8() + "\"/>\n");
    }
}

TEST(SpecDumpLoader, DumpsTheLoadedClassLibraries) {
    AppContext& app = test::ContextWorld::app();
    ASSERT_TRUE(app.loadPlugin(string_t(u"jexrt_test_class_library")));
    test::SavedLogLevels levels;
    Log::setLogLevel(LogLevel::Verbose);
    test::CaptureSink sink;
    test::ScopedSink scoped(&sink);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("builtin_classes_digest.xml"));
    app.dumpSpecs(string_t(path), true);
    // The test library's classes close the list; classes of the program's own class libraries
    // beside it (the core library's "JEX::..." names) sort before them.
    std::string expected;
    for (const char* name : {"Test::Console", "Test::First", "Test::Second", "Test::Window"}) {
        expected += std::string(R"~(        <class publishedApiVer="1" name=")~") + name + R"~(" super="" features="0">
            <static_properties/>
            <static_methods/>
            <member_properties/>
            <member_methods/>
            <operators/>
            <events/>
            <enums/>
        </class>
)~";
    }
    const std::string dump = test::readBytes(path).toStdString();
    const std::string head(kHead);
    ASSERT_GE(dump.size(), head.size());
    EXPECT_EQ(dump.substr(0, head.size()), head);
    const std::string tail = expected + kTail;
    ASSERT_GE(dump.size(), head.size() + tail.size());
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail);
    const std::string others = dump.substr(head.size(), dump.size() - head.size() - tail.size());
    EXPECT_TRUE(others.empty() || others.find(R"~(name="JEX::)~") != std::string::npos) << others;
    // The runtime's own classes, which every actor has, come with them.
    for (const char* builtin : {"__builtin::__Object", "__builtin::__Class", "__builtin::__Iterator",
                                "__builtin::__FunctionObject", "__builtin::__MethodReference", "__builtin::__StackInfo"})
        EXPECT_NE(others.find(std::string("name=\"") + builtin + "\""), std::string::npos) << builtin;
    bool logged = false;
    for (const test::LogEntry& e : sink.entries())
        logged |= e.type == LogType::Runtime &&
                  e.text.contains(QStringLiteral("loading class library : jexrt_test_class_library"));
    EXPECT_TRUE(logged);
}

// Stack digests of frames (ids, positions, captions, targets, variables on request) and
// their texts; value digests of every kind of value, of properties and of failures.

#include "resident_memory.h"
#include "simple_object_support.h"
#include "variant_support.h"
#include "vm_support.h"

#include <support/address_sanitizer.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/vm/stack_digest.h>
#include <jexrt/vm/variant_digest.h>

#include <gtest/gtest.h>

#include <QDateTime>

#include <stdexcept>
#include <string>

namespace jex::test {
namespace {

using vm::StackDigest;
using vm::StackDigestOption;
using vm::StackFrame;
using vm::VariantDigest;
using ObjectRef = Reference::Local<IJEXObject>;

// An object whose text fails like script code that throws.
class FailingTextObject : public TestObject {
public:
    using TestObject::TestObject;
    string_t toHRString() override { throw exceptions::SYS::General_UnknownError(string_t(u"no text")); }
};

class StackDigestTest : public SimpleObjectTest {
protected:
    std::unique_ptr<StackFrame> frameOf(std::shared_ptr<const vm::Executable> unit, const ObjectRef& target = {}) {
        return std::make_unique<StackFrame>(context(), StackFrame::Mode::Normal, std::move(unit),
                                            jex5::code_section_id_t(0), target, namespace_t());
    }
};

TEST_F(StackDigestTest, DefaultDigestIsEmpty) {
    const StackDigest digest;
    EXPECT_EQ(digest.frameId, 0u);
    EXPECT_EQ(digest.sectionId, 0u);
    EXPECT_EQ(digest.pc, 0u);
    EXPECT_TRUE(digest.sourceLocation.empty());
    EXPECT_EQ(digest.position, compiler::common::LinePosition(0, 0));
    EXPECT_TRUE(digest.caption.empty());
    EXPECT_TRUE(digest.target.empty());
    EXPECT_TRUE(digest.variables.empty());
    ASSERT_NE(digest.executable, nullptr);
    EXPECT_NE(StackDigest().executable, digest.executable) << "each default digest has a unit of its own";
    EXPECT_TRUE(digest.url().isEmpty());
    EXPECT_EQ(str(digest.toString(false)), " [0, 0]");
    EXPECT_EQ(str(digest.toString(true)), " [0, 0](Section=0, PC=0)");
}

TEST_F(StackDigestTest, Texts) {
    StackDigest digest(compileScript(QStringLiteral("var a = 1;\n")));
    digest.sectionId = 3;
    digest.pc = 17;
    digest.position = compiler::common::LinePosition(2, 9);
    EXPECT_EQ(str(digest.toString(false)), "file:///test/script.jex [2, 9]");
    digest.caption = string_t(u"main");
    EXPECT_EQ(str(digest.toString(true)), "main - file:///test/script.jex [2, 9](Section=3, PC=17)");

    StackDigest withoutUnit;
    withoutUnit.executable.reset();
    EXPECT_EQ(str(withoutUnit.toString(true)), "");
}

TEST_F(StackDigestTest, FrameIdentityCaptionAndTarget) {
    const auto unit = compileScript(QStringLiteral("var a = 1;\n"));
    const auto holder = make(defineTest(SpecDraft(u"T::Target")), u"this");
    auto frame = frameOf(unit, holder);
    frame->setCaption([](const void*) { return string_t(u"computed"); }, nullptr);
    const StackDigest digest = frame->toDigest(StackDigestOption::Simple);
    EXPECT_EQ(digest.frameId, frame->frameId.id());
    EXPECT_EQ(digest.executable, unit);
    EXPECT_EQ(digest.sectionId, 0u);
    EXPECT_EQ(str(digest.caption), "computed");
    EXPECT_EQ(digest.target, holder.handleId());
    EXPECT_EQ(frame->toString(true), digest.toString(true)) << "a frame's text is its digest's";

    EXPECT_TRUE(frameOf(unit)->toDigest(StackDigestOption::Simple).target.empty())
        << "a frame without a target gives a zero handle";
}

TEST_F(StackDigestTest, PositionFollowsTheInstructionBeforeThePc) {
    const auto unit = compileScript(QStringLiteral("var a = 1;\nvar b = a;\n"));
    const std::uint32_t count = static_cast<std::uint32_t>(unit->bytecode->codes[0].instructions.size());
    const auto first = unit->bytecode->src.location(unit->bytecode->codes[0].instructions[0].position());
    const struct {
        std::uint32_t framePc;
        std::uint32_t digestPc;
        compiler::common::LinePosition position;
    } cases[] = {
        {0, 0, first},                                     // not started
        {1, 0, first},                                     // running the first instruction
        {4, 3, compiler::common::LinePosition(2, 9)},      // the fourth instruction, second line
        {count + 1, count, compiler::common::LinePosition()}, // beyond the section: no location
    };
    for (const auto& c : cases) {
        auto frame = frameOf(unit);
        frame->pc = c.framePc;
        const StackDigest digest = frame->toDigest(StackDigestOption::Simple);
        EXPECT_EQ(digest.pc, c.digestPc) << c.framePc;
        EXPECT_EQ(digest.position, c.position) << c.framePc;
        EXPECT_EQ(digest.sourceLocation.empty(), c.framePc > count) << c.framePc;
    }

    auto overridden = frameOf(unit);
    overridden->pc = 4;
    overridden->rare().sourceLocation = compiler::common::SourceLocation(0);
    const StackDigest digest = overridden->toDigest(StackDigestOption::Simple);
    EXPECT_EQ(digest.sourceLocation, compiler::common::SourceLocation(0));
    EXPECT_EQ(digest.position, compiler::common::LinePosition(1, 1)) << "the override wins over the instruction";
}

TEST_F(StackDigestTest, VariablesOnlyWhenAskedAndNotNested) {
    UnitBuilder builder;
    builder.variable(u"first");
    builder.variable(u"second");
    builder.variable(u"third");
    auto frame = frameOf(builder.build());
    frame->storeVariable(StackFrame::variable_id_t(0), Variant(Primitive::Integer(7)));
    frame->storeVariable(StackFrame::variable_id_t(1), Variant(Primitive::String(u"text")));
    frame->setVisibleVariables({0, 2});

    EXPECT_TRUE(frame->toDigest(StackDigestOption::Simple).variables.empty());

    const StackDigest digest = frame->toDigest(StackDigestOption::WithVariables);
    ASSERT_EQ(digest.variables.size(), 3u);
    const struct {
        const char* name;
        bool visible;
        std::string text;
    } expected[] = {{"first", true, "7"}, {"second", false, "text"}, {"third", true, ""}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(str(digest.variables[i].name.str()), expected[i].name);
        EXPECT_EQ(digest.variables[i].visible, expected[i].visible) << i;
        EXPECT_EQ(str(digest.variables[i].value.str()), expected[i].text) << i;
    }
    EXPECT_TRUE(digest.variables[2].value.getPrimitive().isVoid());
    EXPECT_FALSE(context().isStackDigestMode()) << "the mode is left after the digest";

    const StackDigest copy = digest;
    EXPECT_EQ(copy.variables.size(), 3u) << "copies carry the variables";

    context().enterStackDigestMode();
    EXPECT_TRUE(frame->toDigest(StackDigestOption::WithVariables).variables.empty())
        << "a digest made while another is being made has no variables";
    context().leaveStackDigestMode();
    EXPECT_FALSE(context().isStackDigestMode());
}

TEST_F(StackDigestTest, FailingVariableBecomesItsErrorText) {
    UnitBuilder builder;
    builder.variable(u"bad");
    builder.variable(u"good");
    auto frame = frameOf(builder.build());
    const Class& cls = defineTest(SpecDraft(u"T::Failing"));
    const ObjectRef failing(Reference::Local<FailingTextObject>::make(context(), cls, symbol_t()));
    frame->storeVariable(StackFrame::variable_id_t(0), Variant(failing));
    frame->storeVariable(StackFrame::variable_id_t(1), Variant(Primitive::Integer(1)));

    const StackDigest digest = frame->toDigest(StackDigestOption::WithVariables);
    ASSERT_EQ(digest.variables.size(), 2u);
    const VariantDigest& bad = digest.variables[0].value;
    EXPECT_TRUE(bad.isPrimitive()) << "the failure is digested as void";
    EXPECT_TRUE(bad.getPrimitive().isVoid());
    EXPECT_TRUE(bad.hr_str().q_str().contains(QStringLiteral("no text"))) << str(bad.hr_str());
    EXPECT_EQ(str(digest.variables[1].value.str()), "1") << "the other variables are still digested";
    EXPECT_FALSE(context().isStackDigestMode());
}

// Every exception digests the variables of every frame on the stack: a digest writes no text
// of a value until it is read, and then of a large value only the part a person reads.
TEST_F(StackDigestTest, ADigestWritesNoTextOfItsValuesUntilRead) {
    UnitBuilder builder;
    builder.variable(u"bytes");
    builder.variable(u"text");
    auto frame = frameOf(builder.build());
    const Primitive bytes = Primitive::Binary(binary_t(QByteArray(32 << 20, '\x5a')));
    const Primitive text = Primitive::String(QString(8 << 20, QLatin1Char('t')));
    frame->storeVariable(StackFrame::variable_id_t(0), Variant(bytes));
    frame->storeVariable(StackFrame::variable_id_t(1), Variant(text));

    malloc_trim(0);
    bench::resetPeakResidentMemory();
    const std::int64_t before = bench::readResidentMemory().rssKb;
    std::vector<StackDigest> digests;
    for (int i = 0; i < 4; ++i)
        digests.push_back(frame->toDigest(StackDigestOption::WithVariables));
    const VariantDigest& shownBytes = digests.back().variables[0].value;
    const VariantDigest& shownText = digests.back().variables[1].value;
    const QString bytesShown = shownBytes.hr_str().q_str();
    const QString textShown = shownText.hr_str().q_str();
    // Four digests of 32 MiB of bytes and 8 Mi characters, texts and shown parts: little more
    // than nothing, where each digest wrote both texts of both values (over 200 MiB).
    if (!kAddressSanitizer) {
        EXPECT_LT(bench::readResidentMemory().peakKb - before, 8 * 1024);
    }
    EXPECT_EQ(bytesShown, QStringLiteral("(binary)'") + QStringLiteral("5A").repeated(VariantDigest::kShownCharacters / 2) +
                              QStringLiteral("...'"));
    EXPECT_EQ(textShown, QStringLiteral("(string)'") + QString(VariantDigest::kShownCharacters, QLatin1Char('t')) +
                             QStringLiteral("...'"));
    EXPECT_EQ(shownBytes.str(), bytes.toString()) << "the value's whole text is still there to read";
    EXPECT_EQ(shownText.str(), text.toString());
}

// A text written when it is read is the one the value had where the digest was made.
TEST_F(StackDigestTest, ATextReadLaterIsInTheModeOfTheDigestsMaking) {
    std::vector<VariantDigest> digests;
    {
        const ScopedConversionMode compat(ConversionMode::CompatV);
        digests = {VariantDigest(Primitive::Boolean(true)), VariantDigest(Primitive::Null())};
    }
    EXPECT_EQ(str(digests[0].str()), "1");
    EXPECT_EQ(str(digests[0].hr_str()), "(boolean)'1'");
    EXPECT_EQ(str(digests[1].str()), "null");
    EXPECT_EQ(Primitive::getThreadLocalConvertionMode(), ConversionMode::Current) << "the reader's mode is its own again";
    EXPECT_EQ(str(VariantDigest(Primitive::Boolean(true)).str()), "true");
}

TEST_F(StackDigestTest, ValueDigestsOfEveryKind) {
    const Primitive values[] = {
        Primitive(),
        Primitive::Null(),
        Primitive::Boolean(true),
        Primitive::Integer(-5),
        Primitive::Number(2.5),
        Primitive::Fixed(fixed_t::fromInteger(3)),
        Primitive::Date(date_t(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)))),
        Primitive::String(u"s"),
        Primitive::NativeString("n"),
        Primitive::Binary(binary_t(QByteArray("\x01\x02", 2))),
    };
    for (const Primitive& value : values) {
        for (const VariantDigest& digest :
             {VariantDigest::fromVariant(Variant(value)), VariantDigest::fromVariant(static_cast<const Variant&>(Variant(value))),
              VariantDigest(value)}) {
            EXPECT_TRUE(digest.isPrimitive());
            EXPECT_FALSE(digest.isReference());
            EXPECT_EQ(digest.type(), Variant::Type::Primitive);
            EXPECT_EQ(digest.typeInfo(), TypeInfo::fromPrimitiveType(value.type()));
            EXPECT_EQ(digest.getPrimitive().type(), value.type());
            EXPECT_EQ(digest.str(), value.toString());
            EXPECT_EQ(digest.hr_str(), value.toHRString());
            EXPECT_TRUE(digest.getReference().empty());
            EXPECT_EQ(digest.isNullReference(), value.isNull() || value.isVoid());
        }
    }

    const Class& cls = defineTest(SpecDraft(u"T::Value"));
    const ObjectRef object = make(cls, u"obj");
    const VariantDigest reference = VariantDigest::fromVariant(Variant(object));
    EXPECT_TRUE(reference.isReference());
    EXPECT_EQ(reference.typeInfo(), TypeInfo::fromReference(object));
    EXPECT_EQ(reference.getReference(), object.handleId());
    EXPECT_TRUE(reference.getPrimitive().isVoid());
    EXPECT_EQ(reference.str(), Variant(object).toString());
    EXPECT_FALSE(reference.isNullReference());
    EXPECT_TRUE(VariantDigest::fromReference(ObjectRef()).isNullReference());
}

TEST_F(StackDigestTest, PropertyDigests) {
    const Class& cls = defineTest(SpecDraft(u"T::Prop").property(u"value"));
    const ObjectRef object = make(cls, u"obj");
    const Property::Accessor accessor = object->property(symbol_t(u"value"), -1);
    ASSERT_TRUE(accessor);
    accessor.set(Variant(Primitive::Integer(12)), false);
    EXPECT_EQ(str(VariantDigest::fromProperty(accessor).str()), "12");
    EXPECT_TRUE(VariantDigest::fromProperty(Property::Accessor()).getPrimitive().isVoid());

    const Class& failingCls = defineTest(SpecDraft(u"T::FailingProp"));
    const ObjectRef failing(Reference::Local<FailingTextObject>::make(context(), failingCls, symbol_t()));
    const VariantDigest failed = VariantDigest::fromVariant(Variant(failing));
    EXPECT_TRUE(failed.getPrimitive().isVoid());
    EXPECT_EQ(failed.str(), VariantDigest().str());
    EXPECT_TRUE(failed.hr_str().q_str().contains(QStringLiteral("no text")));
    EXPECT_EQ(VariantDigest::fromException(std::make_exception_ptr(std::runtime_error("x"))).hr_str(),
              string_t(u"Unknown C++ Exception."));
}

} // namespace
} // namespace jex::test

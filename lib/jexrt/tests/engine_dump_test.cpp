#include "dump_reader.h"
#include "support/log_capture.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/exception_keys.h>

#include <jex/types/exception.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace jex::test {
namespace {

using variable_id_t = jex5::variable_id_t;

const QString kSource = QStringLiteral("var secret = \"open sesame\";");

// The engine's core-dump section for exceptions that carry stack traces of frames made here.
class EngineDump : public VmTest {
protected:
    EngineDump() { mClass = &define(SpecDraft(u"T::Target").method(u"run")); }

    // A unit whose source is kSource, with a parameter "p" and a local "v".
    std::shared_ptr<const vm::Executable> unit(bool encrypted) {
        UnitBuilder builder;
        builder.unit().src.setSource(compiler::common::SourceHolder(
            QUrl(QStringLiteral("file:///test/secret.jex")), string_t(kSource)));
        builder.unit().src.resourceId = string_t(u"res-1");
        builder.unit().encrypted = encrypted;
        builder.variable(u"p");
        builder.section().all_vars[0].kind = jex5::Bytecode::kParameter;
        builder.variable(u"v");
        builder.op(OpCode::PUSH, {I(builder.constant(Primitive::String(u"a literal")))});
        builder.op(OpCode::NOP);
        return builder.build();
    }

    vm::StackDigest digestOf(const std::shared_ptr<const vm::Executable>& executable,
                             const Reference::Local<IJEXObject>& target = {}) {
        vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal, executable, jex5::code_section_id_t(0), target,
                             namespace_t());
        frame.setVisibleVariables({1});
        frame.storeVariable(variable_id_t(0), Variant(Primitive::Integer(7)));
        frame.storeVariable(variable_id_t(1), Variant(Primitive::String(u"seven")));
        return frame.toDigest(vm::StackDigestOption::WithVariables);
    }

    vm::StackDigest digestOfEmpty(const std::shared_ptr<const vm::Executable>& executable) {
        vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal, executable, jex5::code_section_id_t(0), {},
                             namespace_t());
        return frame.toDigest(vm::StackDigestOption::WithVariables);
    }

    static jex_exception withTrace(std::vector<vm::StackDigest> trace) {
        jex_exception e = exceptions::SYS::Internal_IllegalOpCode(string_t(u"dump"));
        e.info()->extraInfo()[vm::stackTraceKey()] = std::move(trace);
        return e;
    }

    std::vector<Chunk> engineChunks(const jex_exception* e) {
        return dumpChunks(context(), [&](Dump& dump) { context().engine().coreDump(dump, e); });
    }

    static std::vector<const Chunk*> ofKind(const std::vector<Chunk>& chunks, std::uint8_t kind) {
        std::vector<const Chunk*> found;
        for (const Chunk& c : chunks)
            if (c.kind == kind)
                found.push_back(&c);
        return found;
    }

    const Class* mClass = nullptr;
};

TEST_F(EngineDump, NoExceptionOrNoTraceWritesNothingButTheLogLine) {
    LogRecorder log;
    EXPECT_TRUE(engineChunks(nullptr).empty());
    const jex_exception plain = exceptions::SYS::Internal_IllegalOpCode(string_t(u"plain"));
    EXPECT_TRUE(engineChunks(&plain).empty());
    jex_exception wrongType = exceptions::SYS::Internal_IllegalOpCode(string_t(u"odd"));
    wrongType.info()->extraInfo()[vm::stackTraceKey()] = 42;
    EXPECT_TRUE(engineChunks(&wrongType).empty());
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Dump : processing - Engine Section")).size(),
              3u);
}

TEST_F(EngineDump, OneUnitSectionPerUnitAndOneFrameSectionPerFrame) {
    const auto shared = unit(false);
    const auto other = unit(false);
    std::vector<vm::StackDigest> trace;
    for (int i = 0; i < 5; ++i)
        trace.push_back(digestOf(shared));
    trace.push_back(digestOf(other));
    const jex_exception e = withTrace(trace);
    const auto chunks = engineChunks(&e);

    const auto units = ofKind(chunks, BytecodeDumpFXSection::kKind);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->tagOrder, (std::vector<std::uint8_t>{1, 17, 18, 20, 21, 33}));
    EXPECT_EQ(QUuid::fromRfc4122(QByteArray(reinterpret_cast<const char*>(units[0]->field(1).value.data()), 16)),
              shared->bytecode->id);
    EXPECT_EQ(units[0]->field(17).text(), QStringLiteral("file:///test/secret.jex"));
    EXPECT_EQ(units[0]->field(18).text(), kSource);
    EXPECT_EQ(units[0]->field(20).text(), QStringLiteral("res-1"));
    EXPECT_TRUE(units[0]->field(33).text().contains(QStringLiteral("a literal"))) << "the unit's listing";

    const auto frames = ofKind(chunks, StackFrameDumpFXSection::kKind);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_LT(units[1]->id, frames[0]->id) << "units first, then frames";
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(std::uint64_t(fieldNumber(frames[i]->field(1))), trace[i].frameId) << "outermost first";
}

TEST_F(EngineDump, FrameSectionsStartWithThisThenTheVariablesWithTheirKinds) {
    const auto target = object(*mClass);
    const vm::StackDigest digest = digestOf(unit(false), target);
    const jex_exception e = withTrace({digest});
    const auto chunks = engineChunks(&e);

    // The frame's chunk, a value chunk per variable record, a continuation chunk after each.
    std::vector<const Chunk*> records;
    std::vector<const Chunk*> values;
    for (const Chunk& c : chunks) {
        if (c.kind == StackFrameDumpFXSection::kKind || c.kind == 0xA0)
            records.push_back(&c);
        if (c.kind == VariantDumpFXSection::kKind)
            values.push_back(&c);
    }
    ASSERT_EQ(records.size(), 4u);
    ASSERT_EQ(values.size(), 3u);
    const Chunk& frame = *records[0];
    EXPECT_EQ(frame.tagOrder, (std::vector<std::uint8_t>{1, 2, 17, 18, 19, 20, 21, 0x40, 0x42, 0x43, 0x44, 0x45, 0x46,
                                                         0x41, 0xA0}));
    EXPECT_EQ(frame.field(2).text(), digest.toString(false));
    EXPECT_EQ(fieldNumber(frame.field(18)), 0);
    EXPECT_EQ(fieldNumber(frame.field(19)), std::int64_t(digest.pc));

    struct Expected {
        std::int64_t index;
        std::int64_t kind;
        const char* name;
        std::uint8_t visible;
    };
    const Expected expected[] = {{-1, 128, "this", 1}, {0, 1, "p", 0}, {1, 2, "v", 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Chunk& record = *records[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fieldNumber(record.field(0x42)), expected[i].index);
        EXPECT_EQ(fieldNumber(record.field(0x43)), expected[i].kind);
        EXPECT_EQ(record.field(0x44).text(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(record.field(0x45).value, Bytes{expected[i].visible});
        EXPECT_EQ(values[i]->field(1).value, record.field(0x46).value) << "the value is tied to its record";
    }
    EXPECT_EQ(fieldNumber(values[0]->field(3)), std::int64_t(target.handleId().id())) << "this is the target";
    EXPECT_EQ(values[2]->field(2).text(), digest.variables[1].value.hr_str());
}

TEST_F(EngineDump, FrameWithoutVariablesStillWritesThis) {
    UnitBuilder builder;
    builder.op(OpCode::NOP);
    const jex_exception e = withTrace({digestOfEmpty(builder.build())});
    const auto chunks = engineChunks(&e);
    const auto frames = ofKind(chunks, StackFrameDumpFXSection::kKind);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(fieldNumber(frames[0]->field(0x42)), -1);
    EXPECT_EQ(frames[0]->field(0x44).text(), QStringLiteral("this"));
    EXPECT_EQ(ofKind(chunks, VariantDumpFXSection::kKind).size(), 1u);
}

TEST_F(EngineDump, EncryptedUnitsKeepTheirSourceOutOfTheDump) {
    const auto secret = unit(true);
    const jex_exception e = withTrace({digestOf(secret)});
    const auto chunks = engineChunks(&e);
    const auto units = ofKind(chunks, BytecodeDumpFXSection::kKind);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->tagOrder, (std::vector<std::uint8_t>{1, 17, 18, 20, 21, 33})) << "the format stays";
    EXPECT_TRUE(units[0]->field(18).value.empty());
    EXPECT_TRUE(units[0]->field(33).value.empty());
    for (const Chunk& c : chunks)
        for (const auto& [tag, field] : c.fields) {
            EXPECT_FALSE(field.text().contains(QStringLiteral("open sesame")));
            EXPECT_FALSE(field.text().contains(QStringLiteral("a literal")));
        }
}

TEST_F(EngineDump, TheActorsCoreDumpEndsWithTheEngineSections) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const jex_exception e = withTrace({digestOf(unit(false))});
    context().coreDump(&e, string_t(dir.path()));
    QFile file(dir.filePath(AppInfo::appName().shortId.q_str() + QStringLiteral(".core")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Bytes stream = streamOf(file.readAll());
    ChunkReader reader(stream);
    const auto chunks = reader.chunks();
    EXPECT_TRUE(reader.rest().empty()) << "no aborted marker";
    const auto units = ofKind(chunks, BytecodeDumpFXSection::kKind);
    const auto frames = ofKind(chunks, StackFrameDumpFXSection::kKind);
    ASSERT_EQ(units.size(), 1u);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(chunks.front().kind, GeneralDumpSection::kKind);
    EXPECT_GT(frames[0]->id, units[0]->id);
}

} // namespace
} // namespace jex::test

// The engine's part of a core dump: the compiled units and the frames of the stack trace
// that the dumped exception carries.

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/core_dump.h>
#include <jexrt/vm/exception_keys.h>

#include <jexc/jex5/bytecode_serializer.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QString>
#include <QTextStream>
#include <QUuid>

#include <any>
#include <unordered_set>

namespace jex {

namespace {

void writeUnit(Dump& dump, const compiler::jex5::bytecode_ptr_t& unit) {
    BytecodeDumpFXSection section(dump);
    section.writeTaggedUuid(1, unit->id);
    section.writeTaggedString(17, string_t(unit->src.url().toString()));
    // A unit from an encrypted archive keeps its code to itself: the dump file leaves the
    // machine with bug reports, so neither the source nor the listing (which carries every
    // name and literal of the source) goes into it.
    QString listing;
    if (!unit->encrypted) {
        QTextStream stream(&listing);
        compiler::jex5::BytecodeSerializer(unit).dump(stream);
        stream.flush();
    }
    section.writeTaggedString(18, unit->encrypted ? string_t() : unit->src.code());
    section.writeTaggedString(20, unit->src.resourceId);
    section.writeTaggedString(21, unit->src.extResPath);
    section.writeTaggedString(33, string_t(listing));
    section.close();
}

void writeFrame(Dump& dump, const vm::StackDigest& digest) {
    StackFrameDumpFXSection section(dump);
    section.writeTaggedInt64(1, static_cast<std::int64_t>(digest.frameId));
    section.writeTaggedString(2, digest.toString(false));
    section.writeTaggedUuid(17, digest.executable->bytecode->id);
    section.writeTaggedInt(18, static_cast<std::int32_t>(digest.sectionId));
    section.writeTaggedInt(19, static_cast<std::int32_t>(digest.pc));
    section.writeTaggedInt(20, static_cast<std::int32_t>(digest.position.line()));
    section.writeTaggedInt(21, static_cast<std::int32_t>(digest.position.col()));
    section.writeThis(Reference::Local<IJEXObject>(digest.target));
    const auto& variables = digest.code().all_vars;
    for (std::size_t i = 0; i < digest.variables.size(); ++i) {
        const vm::StackDigest::Variable& variable = digest.variables[i];
        const std::uint32_t kind = i < variables.size() ? variables[i].kind : compiler::jex5::Bytecode::kLocalVariable;
        section.writeVariable(static_cast<std::int32_t>(i), static_cast<std::int32_t>(kind), variable.name,
                              variable.visible, variable.value);
    }
    section.close();
}

} // namespace

void Engine::coreDump(Dump& dump, const jex_exception* exception) const {
    Log::d(LogType::Runtime, u"Dump : processing - Engine Section");
    if (!exception)
        return;
    const auto& extra = exception->info()->extraInfo();
    const auto found = extra.find(vm::stackTraceKey());
    if (found == extra.end())
        return;
    const auto* trace = std::any_cast<std::vector<vm::StackDigest>>(&found->second);
    if (!trace)
        return;

    struct UuidHash {
        std::size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
    };
    std::unordered_set<QUuid, UuidHash> written;
    for (const vm::StackDigest& digest : *trace) {
        const compiler::jex5::bytecode_ptr_t& unit = digest.executable->bytecode;
        if (written.insert(unit->id).second)
            writeUnit(dump, unit);
    }
    for (const vm::StackDigest& digest : *trace)
        writeFrame(dump, digest);
}

} // namespace jex

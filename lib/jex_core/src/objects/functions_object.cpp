// The behaviour of the global functions: text and number conversions, 64-bit bit operations,
// the log entries of print and _engine_log, and the test helpers _quit and _assert.

#include <jex_core/objects/functions_object.h>

#include "objects/script_values.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/call_arguments.h>
#include <jexrt/vm/stack_digest.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

#include <cmath>
#include <cstdint>
#include <string>

namespace jex::objects::core {

namespace {

// The texts of the arguments from the given one on, one after the other. Converted before the
// entry is written: a conversion may raise a script error, which belongs to the script and
// must not leave the log's writer.
QString concatenated(const std::vector<Variant>& args, std::size_t first) {
    QString text;
    for (std::size_t i = first; i < args.size(); ++i)
        text += args[i].toQString();
    return text;
}

// Writes one entry of the arguments' texts, converting them only when the entry is wanted.
void writeEntry(LogLevel level, LogType type, const std::vector<Variant>& args, std::size_t first) {
    if (level < Log::getLogLevel(type))
        return;
    const QString text = concatenated(args, first);
    Log::write(level, type, [&text](QTextStream& s) { s << text; }, nullptr, false);
    Log::flush();
}

// Only the low six bits of a shift count count, so any count is a valid shift.
unsigned shiftCount(const Variant& count) {
    return static_cast<unsigned>(static_cast<std::uint64_t>(count.toInteger()) & 63u);
}

} // namespace

Variant Functions::fncPrint(ActorContext&, Args&& args) {
    writeEntry(LogLevel::Debug, LogType::DbgLog, args, 0);
    return Variant();
}

Variant Functions::fncStr(ActorContext&, IJEXObject*, vm::CallArguments args) {
    return Variant(Primitive::String(args[0].toString()));
}

Variant Functions::fncVal(ActorContext&, Args&& args) {
    return Variant(Primitive::Number(args[0].toNumber()));
}

Variant Functions::fncInt(ActorContext&, Args&& args) {
    // A number, not an integer: no 64-bit limit, and NaN stays NaN.
    return Variant(Primitive::Number(std::trunc(args[0].toNumber())));
}

Variant Functions::fncOr(ActorContext&, Args&& args) {
    return integer(args[0].toInteger() | args[1].toInteger());
}

Variant Functions::fncAnd(ActorContext&, Args&& args) {
    return integer(args[0].toInteger() & args[1].toInteger());
}

Variant Functions::fncXor(ActorContext&, Args&& args) {
    return integer(args[0].toInteger() ^ args[1].toInteger());
}

Variant Functions::fncRshl(ActorContext&, Args&& args) {
    const auto bits = static_cast<std::uint64_t>(args[0].toInteger());
    return integer(static_cast<std::int64_t>(bits >> shiftCount(args[1])));
}

Variant Functions::fncRsha(ActorContext&, Args&& args) {
    return integer(args[0].toInteger() >> shiftCount(args[1]));
}

Variant Functions::fncLsh(ActorContext&, Args&& args) {
    const auto bits = static_cast<std::uint64_t>(args[0].toInteger());
    return integer(static_cast<std::int64_t>(bits << shiftCount(args[1])));
}

// A document's design-time actor, which the IDE runs to show the document, ends alone: the IDE
// and the other open documents go on.
Variant Functions::fncQuit(ActorContext& context, Args&&) {
    context.quit();
    if (!context.options(ContextOptions::IdeMode))
        context.appContext().quit();
    return Variant();
}

Variant Functions::fncEngineLog(ActorContext&, Args&& args) {
    const LogLevel level = Log::logLevelFromName(args[0].toString());
    const LogType type = Log::logTypeFromName(args[1].toString());
    writeEntry(level, type, args, 2);
    return Variant();
}

Variant Functions::fncAssert(ActorContext& context, Args&& args) {
    if (args[0].toBoolean())
        return Variant();
    const string_t detail =
        args.size() > 1 ? string_t(u" [") + args[1].toString() + string_t(u"]") : string_t();
    const vm::StackDigest frame = context.engine().getStackTop(vm::StackDigestOption::Simple);
    const string_t location = frame.toString(true);
    const string_t line = frame.src().getLine(frame.sourceLocation);
    Log::e(
        LogType::DbgLog,
        [&](QTextStream& s) { s << "assertion failed at " << location.q_str() << ends << line.q_str() << detail.q_str(); },
        false);
    // The fatal entry goes the way of every broken invariant: logged, flushed, process ended.
    const std::string assertion =
        (string_t(u"assertion failed at ") + location + line + detail).q_str().toUtf8().toStdString();
    assertion_failed(__FILE__, __LINE__, "false", assertion.c_str());
}

} // namespace jex::objects::core

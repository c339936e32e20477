// Reads arbitrary bytes as a message of the debugger's conversation as the IDE receives it
// from the process it debugs (which may be anyone's): the bytes are the message in its wire
// form (Qt's binary JSON, checked on reading) or, when the first byte asks for it, JSON text
// made into that form, so that the fuzzer reaches deep into the events. The event goes to a
// debug pane as its connection hands it on; a challenge in it is answered as the client
// answers one, and a log level as the pane reads it. Whatever the message, the pane takes it
// or ignores it.

#include "fuzz_world.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_protocol.h>
#include <jexrt/widgets/debug_pane.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>

#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

jex::DebugPane& pane() {
    static jex::DebugPane* made = [] {
        jex::ActorContext& context = jex::fuzz::windowWorld({});
        auto* p = new jex::DebugPane(context.appContext(), QStringLiteral("Debug"));
        p->resize(800, 600);
        p->show();
        return p;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    jex::DebugPane& view = pane();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QByteArray message = bytes;
    if (data[0] & 1) {
        // Qt's JSON text reader leaks the first of two members of the same name, and a member
        // whose name holds a NUL does not find its own value in the object it makes: this text
        // is only the fuzzer's way to the wire form, which is read below with the checks on.
        __lsan::ScopedDisabler textOnly;
        message = jex::debugger::encodeMessage(QJsonDocument::fromJson(bytes).object());
    }
    const QJsonObject object = jex::debugger::decodeMessage(message);
    // What the IDE read, written again, reads the same.
    check(jex::debugger::decodeMessage(jex::debugger::encodeMessage(object)) == object);
    const QJsonObject params = object.value(QStringLiteral("params")).toObject();
    const jex::string_t token(u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    (void)jex::debugger::answerChallenge(params.value(QStringLiteral("key")).toString(), token);
    const jex::LogLevel level = jex::debugger::logLevelOf(params.value(QStringLiteral("level")));
    check(level >= jex::LogLevel::Verbose && level <= jex::LogLevel::Error);
    const jex::symbol_t event(jex::string_t(object.value(QStringLiteral("event")).toString()));
    view.onDebugEvent(event, params);
    // Deferred deletions run before the next message; the box a refused login queues is
    // dropped (it would wait for a click).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::removePostedEvents(&view);
    return 0;
}

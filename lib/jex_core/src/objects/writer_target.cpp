#include <jex_core/objects/writer_target.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/declaration_text.h>
#include <jex_core/objects/file_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>

#include <vector>

namespace jex::objects::core {

namespace {

Reference::Local<IJEXObject> writerOf(ActorContext& context, const Variant& argument) {
    return argument.isReference() ? argument.toReference(context, TypeInfo()) : Reference::Local<IJEXObject>();
}

} // namespace

WriterTarget::WriterTarget(ActorContext& context, const Variant& argument) : WriterTarget(writerOf(context, argument)) {}

WriterTarget::WriterTarget(const Reference::Local<IJEXObject>& writer)
    : mWriter(writer),
      mWrite(writer ? writer->context().engine().findInvocable(writer, sym(u"write"), -1) : Engine::Invocable()) {
    if (!mWrite.first)
        throw exceptions::Core::Exchange_InvalidWriterObject();
}

void WriterTarget::write(const QByteArray& bytes) const {
    std::vector<Variant> arguments;
    arguments.emplace_back(Primitive::Binary(binary_t(bytes)));
    // A save the writer refuses says why, also where the script goes on after the error.
    const auto refused = [&bytes](const QString& why) {
        Log::w(LogType::ClsLib, [&](QTextStream& s) { s << "save: the writer refused " << bytes.size() << " bytes: " << why; });
    };
    Variant answer;
    try {
        answer = mWrite.first.invoke(std::move(arguments), false);
    } catch (const jex_exception& e) {
        refused(e.message().q_str());
        throw;
    }
    if (answer.isBoolean() && !answer.toBoolean()) {
        refused(QStringLiteral("it could not write them all"));
        throw exceptions::Core::Stream::General_IOError();
    }
}

void WriterTarget::fail() const {
    if (auto* file = dynamic_cast<FileObject*>(mWriter.get()))
        file->abandonWrite();
    throw exceptions::Core::Stream::General_IOError();
}

} // namespace jex::objects::core

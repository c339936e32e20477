#include <jex_core/objects/writer_target.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/declaration_text.h>
#include <jex_core/objects/file_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/typeinfo.h>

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
    const Variant answer = mWrite.first.invoke(std::move(arguments), false);
    if (answer.isBoolean() && !answer.toBoolean())
        throw exceptions::Core::Stream::General_IOError();
}

void WriterTarget::fail() const {
    if (auto* file = dynamic_cast<FileObject*>(mWriter.get()))
        file->abandonWrite();
    throw exceptions::Core::Stream::General_IOError();
}

} // namespace jex::objects::core

#pragma once

// The object a document is saved to: any object with a method "write", looked up once for
// any API version. Every save hands its bytes over through this, so that a writer that
// answers false (a file on a full disk) fails the save instead of being taken for success.

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/variant.h>

#include <QByteArray>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::objects::core {

class WriterTarget {
public:
    // The writer a script argument refers to; jex::exceptions::Core::Exchange_InvalidWriterObject
    // when it refers to no object or the object has no "write".
    WriterTarget(ActorContext& context, const Variant& argument);
    explicit WriterTarget(const Reference::Local<IJEXObject>& writer);

    // One internal call of write with the bytes; an answer of false throws
    // jex::exceptions::Core::Stream::General_IOError, as the writer kept the bytes back.
    void write(const QByteArray& bytes) const;
    // The save cannot be made, and fails as a failed write does, before any byte goes out:
    // a File keeps its old bytes as after a failed write, and
    // jex::exceptions::Core::Stream::General_IOError is raised.
    [[noreturn]] void fail() const;

private:
    Reference::Local<IJEXObject> mWriter;
    Engine::Invocable mWrite;
};

} // namespace jex::objects::core

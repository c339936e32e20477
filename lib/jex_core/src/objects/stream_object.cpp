// The declaration of "JEX::Common::Convert::Stream", its runtime class and the behaviour every
// converter stream shares: the mode machine, the one buffer, the target and the value-to-bytes
// rule of write.

#include <jex_core/objects/stream_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex_core/declaration_text.h>
#include "objects/binary_limit.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/assert.h>

#include <QtEndian>

#include <utility>

namespace jex::objects::core {

namespace {

StreamObject& streamOf(IJEXObject* object) { return *static_cast<StreamObject*>(object); }

template <typename T>
binary_t littleEndian(T value) {
    const T stored = qToLittleEndian(value);
    return binary_t::fromBytes(&stored, sizeof stored);
}

ConstantSpec modeConstant(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(ApiVersion(ApiVersion::never)), symbol_t(string_t(name)), Primitive::Integer(value));
}

} // namespace

StreamObject::StreamObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

StreamObject::~StreamObject() = default;

const ClassSpec& StreamObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Convert::Stream")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Abstract,
        {EnumSpec(ApiInfo(1), sym(u"StreamMode"), EnumType::Enum,
                  {modeConstant(u"MODE_READY", MODE_READY), modeConstant(u"MODE_CLOSE", MODE_CLOSE),
                   modeConstant(u"MODE_READ", MODE_READ), modeConstant(u"MODE_WRITE", MODE_WRITE)})},
        {}, {},
        {
            declareProperty(ApiInfo(ApiVersion(ApiVersion::never)), u"mode", PropertyModifier::Readable, u"int"),
            declareProperty(ApiInfo(1), u"isClosed", PropertyModifier::Readable, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"close", MethodModifier::None, signature(u"void ([bool deepClose])")),
            declareMethod(ApiInfo(1), u"read", MethodModifier::None, signature(u"ByteArray? ([int size])")),
            declareMethod(ApiInfo(1), u"write", MethodModifier::None, signature(u"void (? data)")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> StreamObject::makeClass(ActorContext& context) {
    // Abstract: scripts make only the derived streams.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"isClosed"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(streamOf(o).mMode == MODE_CLOSE)); }, {},
        TypeInfo::Boolean(false), N);
    // Each calls the virtual operation, so a derived stream's override runs.
    cls->registerMemberMethod(
        sym(u"close"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return streamOf(o).fncClose(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"read"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return streamOf(o).fncRead(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"write"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return streamOf(o).fncWrite(std::move(args)); },
        N);
    return cls;
}

binary_t StreamObject::writerParamToBinary(ActorContext& context, Primitive&& value) {
    using T = Primitive::Type;
    switch (value.type()) {
    case T::Integer:
        return littleEndian<qint64>(value.getInteger());
    case T::Number:
        return littleEndian<double>(value.getNumber());
    case T::Fixed:
        return littleEndian<double>(value.getFixed().toNumber());
    case T::Date:
        return littleEndian<double>(value.getDate().toNumber());
    case T::String:
        if (context.isCompatMode()) {
            const QString& text = value.getQString();
            QByteArray bytes(text.size() * 2, Qt::Uninitialized);
            qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data());
            return binary_t(std::move(bytes));
        }
        return binary_t::fromString(value.getString());
    case T::NativeString:
    case T::Binary:
        return std::move(value).toBinary();
    default:
        return binary_t();
    }
}

void StreamObject::bindTarget(const std::vector<Variant>& args) {
    if (args.empty() || !args[0].isReference())
        throw exceptions::Convert::General_InvalidObject();
    const Reference::Local<IJEXObject> target = args[0].toReference(context(), TypeInfo());
    mTargetRef.assign(handleId(), target.handleId());
}

void StreamObject::replaceBuffer(binary_t&& converted) {
    mBuffer = std::move(converted);
    mDataLength = static_cast<std::int64_t>(mBuffer.size());
}

Reference::Local<IJEXObject> StreamObject::target() const {
    Reference::Local<IJEXObject> target = mTargetRef.toLocal();
    JEX_ASSERT(target);
    return target;
}

void StreamObject::addBuffer(const binary_t& bytes) {
    if (mBuffer.size() == 0)
        mReadPos = mDataLength = 0;
    if (!binaryCanHold(mBuffer.size(), bytes.size()))
        throw beyondBinaryLimit(mBuffer.size(), bytes.size());
    mBuffer.append(bytes);
    mDataLength = static_cast<std::int64_t>(mBuffer.size());
}

bool StreamObject::readBuffer() {
    const Reference::Local<IJEXObject> from = target();
    if (const Engine::Invocable read = context().engine().findInvocable(from, sym(u"read"), -1); read.first) {
        Variant result = read.first.invoke({}, false);
        if (!result.isNull()) {
            mBuffer = std::move(result).toBinary();
            mDataLength = static_cast<std::int64_t>(mBuffer.size());
        }
    } else {
        mBuffer = Variant(from).toBinary();
        mDataLength = static_cast<std::int64_t>(mBuffer.size());
    }
    mReadPos = 0;
    return true;
}

bool StreamObject::flushBuffer() {
    if (mBuffer.size() == 0)
        mReadPos = mDataLength = 0;
    const Reference::Local<IJEXObject> to = target();
    if (const Engine::Invocable write = context().engine().findInvocable(to, sym(u"write"), -1); write.first) {
        std::vector<Variant> args;
        args.emplace_back(Primitive::Binary(mBuffer));
        write.first.invoke(std::move(args), false);
    } else {
        to->property(sym(u"value"), -1).set(Variant(Primitive::Binary(mBuffer)), false);
    }
    return true;
}

Variant StreamObject::fncRead(std::vector<Variant>&& args) {
    if (mMode == MODE_CLOSE || mMode == MODE_WRITE)
        throw exceptions::Core::Stream::General_OperationError();
    mMode = MODE_READ;
    if (mBuffer.size() == 0 && !readBuffer())
        throw exceptions::Core::Stream::General_IOError();
    std::int64_t n = mDataLength - mReadPos;
    if (args.size() == 1) {
        const std::int64_t requested = args[0].toInteger();
        if (requested >= 0 && requested < n)
            n = requested;
    }
    if (n <= 0)
        return Variant();
    // The buffer holds less than 2 GiB, so both fit the 32-bit offsets of a slice.
    binary_t slice(mBuffer->mid(static_cast<int>(mReadPos), static_cast<int>(n)));
    mReadPos += n;
    return Variant(Primitive::Binary(std::move(slice)));
}

Variant StreamObject::fncWrite(std::vector<Variant>&& args) {
    if (mMode == MODE_CLOSE || mMode == MODE_READ)
        throw exceptions::Core::Stream::General_OperationError();
    mMode = MODE_WRITE;
    addBuffer(writerParamToBinary(context(), std::move(args[0]).toPrimitive()));
    return Variant();
}

Variant StreamObject::fncClose(std::vector<Variant>&& args) {
    if (mMode == MODE_CLOSE)
        return Variant();
    if (mMode == MODE_WRITE)
        flushBuffer();
    mMode = MODE_CLOSE;
    if (!args.empty() && args[0].toBoolean()) {
        const Reference::Local<IJEXObject> to = target();
        if (const Engine::Invocable close = context().engine().findInvocable(to, sym(u"close"), -1); close.first) {
            std::vector<Variant> deep;
            if (close.first.spec().maxArgs() > 0)
                deep.emplace_back(Primitive::Boolean(true));
            close.first.invoke(std::move(deep), false);
        }
    }
    return Variant();
}

} // namespace jex::objects::core

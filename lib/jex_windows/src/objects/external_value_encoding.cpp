// The values of the host protocol: script arguments prepared and written as tagged values and
// parameter lists, and the replies read back into script values, remote objects, external
// exceptions and by-reference results.

#include <jex_windows/objects/external_object.h>
#include <jex_windows/objects/extval_object.h>

#include "message_queue.h"

#include <jex_windows/exceptions/windows_errors.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/vm/exception_keys.h>

#include <jex/types/assert.h>
#include <jex/types/date.h>
#include <jex/types/sys_errors.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace jex::objects::windows {

namespace {

// The tags of the encoding beside the ExtVal types.
constexpr std::int32_t kRemoteObject = 15;
constexpr std::int32_t kVoid = 17;
constexpr std::int32_t kNull = 18;

// Reply kinds.
constexpr std::int32_t kError = 4095;
constexpr std::int32_t kValue = 4096;
constexpr std::int32_t kNoValue = 8192;
constexpr std::int32_t kExternalException = 3839;

const char16_t* const kDateForm = u"yyyy/MM/dd HH:mm:ss";

std::size_t endOf(std::int64_t first, std::int64_t count, std::size_t size) {
    if (count < 0)
        return size;
    const auto end = static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(count);
    return end < size ? static_cast<std::size_t>(end) : size;
}

void writeExtVal(FrameWriter& queue, const ExtValObject& value) {
    const Variant held = value.value();
    const std::int32_t word = value.type();
    queue.writeInt(word);
    switch (word & 0xFFFF) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 11:
        queue.writeInt(static_cast<std::int32_t>(held.toInteger()));
        break;
    case 7: case 8:
        queue.writeDouble(held.toNumber());
        break;
    case 12:
        queue.writeString(held.toString());
        break;
    case 13:
        queue.writeBytes(*held.toBinary());
        break;
    case 14:
        queue.writeString(held.toDate().toString(kDateForm));
        break;
    case 16:
        queue.writeString(held.toString());
        queue.writeString(value.library());
        break;
    case 19: case 20:
        queue.writeInt64(held.toInteger());
        break;
    default:
        break;
    }
}

void writePrimitive(FrameWriter& queue, const Primitive& value) {
    switch (value.type()) {
    case Primitive::Type::Void:
        queue.writeInt(kVoid);
        return;
    case Primitive::Type::Null:
        queue.writeInt(kNull);
        return;
    case Primitive::Type::Boolean:
        queue.writeInt(2);
        queue.writeInt(value.getBoolean() ? 1 : 0);
        return;
    case Primitive::Type::Integer:
        queue.writeInt(0);
        queue.writeInt(static_cast<std::int32_t>(value.getInteger()));
        return;
    case Primitive::Type::Number: {
        const double number = value.getNumber();
        // Whole numbers in the 32-bit range go as integers; -0 goes as 0.
        if (std::isfinite(number) && number >= -2147483648.0 && number <= 2147483647.0 &&
            number == std::trunc(number)) {
            queue.writeInt(0);
            queue.writeInt(static_cast<std::int32_t>(number));
        } else {
            queue.writeInt(8);
            queue.writeDouble(number);
        }
        return;
    }
    case Primitive::Type::Date:
        queue.writeInt(14);
        queue.writeString(value.getDate().toString(kDateForm));
        return;
    case Primitive::Type::String:
        queue.writeInt(12);
        queue.writeString(value.getString());
        return;
    case Primitive::Type::Fixed:
    case Primitive::Type::NativeString:
    case Primitive::Type::Binary:
        break;
    }
    throw exceptions::Windows::General_UnsupportedDataType();
}

} // namespace

bool ExternalObject::checkParams(std::int64_t first, std::int64_t count, std::vector<Variant>& args) {
    if (first < 0)
        return true;
    for (std::size_t i = static_cast<std::size_t>(first), end = endOf(first, count, args.size()); i < end; ++i) {
        Variant& arg = args[i];
        if (arg.isReference() && !arg.object())
            throw exceptions::Windows::General_InvalidArgs();
        if (arg.inheritsFrom(ExternalObject::spec()) || arg.inheritsFrom(ExtValObject::spec()))
            continue;
        try {
            arg = arg.toPrimitive();
        } catch (const jex_exception& e) {
            if (exceptions::SYS::is_Type_InvalidCast(e))
                return false;
            throw;
        }
    }
    return true;
}

void ExternalObject::sendParam(FrameWriter& queue, Variant& value) {
    if (const auto* remote = dynamic_cast<const ExternalObject*>(value.object())) {
        queue.writeInt(kRemoteObject);
        queue.writeInt(static_cast<std::int32_t>(remote->mObjectId));
        return;
    }
    if (const auto* typed = dynamic_cast<const ExtValObject*>(value.object())) {
        writeExtVal(queue, *typed);
        return;
    }
    writePrimitive(queue, value.toPrimitive());
}

void ExternalObject::sendParams(FrameWriter& queue, std::int64_t first, std::vector<Variant>& args) {
    queue.writeInt(static_cast<std::int32_t>(static_cast<std::int64_t>(args.size()) - first));
    for (std::size_t i = first < 0 ? 0 : static_cast<std::size_t>(first); i < args.size(); ++i)
        sendParam(queue, args[i]);
}

Variant ExternalObject::makeRemote(ActorContext& context, std::int64_t id, string_t type) {
    Reference::Local<ExternalObject> remote =
        Reference::Local<ExternalObject>::make(context, Class::getClassFromSpec(context, spec()), symbol_t());
    remote->mObjectId = id;
    remote->mType = std::move(type);
    remote->mInvokerIndex = getInvoker(context);
    return Variant(std::move(remote));
}

bool ExternalObject::readObject(ActorContext& context, MessageQueue& queue, Variant& result) {
    switch (queue.readInt()) {
    case 0:
        result = Primitive::Integer(queue.readInt());
        break;
    case 8:
        result = Primitive::Number(queue.readDouble());
        break;
    case 12:
        result = Primitive::String(queue.readString());
        break;
    case 13:
        result = Primitive::Binary(queue.readBytes());
        break;
    case 14:
        result = Primitive::Date(date_t::fromString(queue.readString()));
        break;
    case kRemoteObject: {
        const std::int32_t id = queue.readInt();
        result = makeRemote(context, id, queue.readString());
        break;
    }
    case kNull:
        result = Primitive::Null();
        break;
    case 19:
        result = Primitive::Integer(queue.readInt64());
        break;
    default:
        break;
    }
    return true;
}

bool ExternalObject::readData(ActorContext& context, MessageQueue& queue, Variant& result) {
    switch (queue.readInt()) {
    case kError:
        throw exceptions::Windows::General_InvokerError(queue.readString());
    case kValue:
        return readObject(context, queue, result);
    case kNoValue:
        queue.readString();
        result = Primitive::Null();
        return true;
    case kExternalException:
        break;
    default:
        throw exceptions::Windows::General_DataMismatch();
    }
    const string_t message = queue.readString();
    if (queue.readInt() != kRemoteObject)
        throw exceptions::Windows::General_DataMismatch();
    const std::int32_t id = queue.readInt();
    string_t type = queue.readString();
    result = Primitive::Null();
    const Variant proxy = makeRemote(context, id, std::move(type));
    const jex_exception raised = exceptions::Windows::General_ExternalUserException(message);
    Reference::Local<IJEXObject> thrown = context.makeExceptionObject(raised.info());
    auto* record = dynamic_cast<IJEXExceptionObject*>(thrown.get());
    JEX_ASSERT_X(record != nullptr, "the exception object carries an exception record");
    thrown->appendChild(proxy.getReference(), core::sym(u"extException"), Handle::Id());
    const std::shared_ptr<jex_exception_info> info = record->exceptionInfo();
    info->extraInfo()[vm::exceptionObjectKey()] = thrown.handleId();
    throw jex_exception(info);
}

bool ExternalObject::readRefParam(ActorContext& context, MessageQueue& queue, std::int64_t first,
                                  std::vector<Variant>& args) {
    const std::int32_t count = queue.readInt();
    const std::int64_t listed = static_cast<std::int64_t>(args.size()) - first;
    for (std::int32_t entry = 0; entry < count; ++entry) {
        const std::int32_t index = queue.readInt();
        if (index < 0 || index >= listed)
            throw exceptions::Windows::General_DataMismatch();
        Variant value;
        readObject(context, queue, value);
        auto* target = dynamic_cast<ExtValObject*>(args[static_cast<std::size_t>(first + index)].object());
        if (!target)
            throw exceptions::Windows::General_DataMismatch();
        target->setValue(value.toPrimitive());
    }
    return true;
}

} // namespace jex::objects::windows

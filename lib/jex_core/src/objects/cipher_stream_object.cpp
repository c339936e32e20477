// The shared part of the encryptor and decryptor streams: settings, password, declaration,
// script constructor, static convert and the cipher run over the buffer.

#include <jex_core/objects/cipher_stream_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex_core/declaration_text.h>

#include "objects/cipher_settings.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/typeinfo.h>

#include <utility>

namespace jex::objects::core {

CipherStreamObject::CipherStreamObject(ActorContext& context, const Class& cls, const symbol_t& name, Run run,
                                       Failure failure)
    : StreamObject(context, cls, name), mRun(run), mFailure(failure) {}

CipherStreamObject::~CipherStreamObject() = default;

ClassSpec CipherStreamObject::declaration(const char16_t* name) { return cipherStreamSpec(name); }

void CipherStreamObject::registerMembers(Class& cls, Run run, Failure failure) {
    cls.registerStaticMethod(
        sym(u"convert"), 1,
        [run, failure](ActorContext&, std::vector<Variant>&& args) { return convertOnce(std::move(args), run, failure); },
        -1);
    cls.registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<CipherStreamObject*>(o)->constructor(std::move(args));
        },
        NodeType::Normal);
    cls.registerMemberProperty(
        sym(u"algorithm"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(static_cast<CipherStreamObject*>(o)->mAlgorithm)); }, {},
        TypeInfo::String(false), NodeType::Normal);
}

Variant CipherStreamObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    mPassword = checkedPassword(args[1]);
    mAlgorithm = args[2].toString();
    const CipherSettings settings = cipherSettings(mAlgorithm);
    mType = settings.type;
    mPadding = settings.padding;
    mMode = settings.mode;
    return Variant();
}

Variant CipherStreamObject::convertOnce(std::vector<Variant>&& args, Run run, Failure failure) {
    if (args[0].isNull())
        throw exceptions::Convert::General_InvalidObject();
    binary_t data = args[0].toBinary();
    const string_t password = checkedPassword(args[1]);
    const CipherSettings settings = cipherSettings(args[2].toString());
    if (!run(data, settings.type, password, settings.padding, settings.mode))
        throw failure();
    return Variant(Primitive::Binary(std::move(data)));
}

bool CipherStreamObject::convertBuffer() {
    const bool done = mRun(mBuffer, mType, mPassword, mPadding, mMode);
    mDataLength = static_cast<std::int64_t>(mBuffer.size());
    return done;
}

bool CipherStreamObject::readBuffer() {
    StreamObject::readBuffer();
    if (!convertBuffer())
        raiseFailure();
    return true;
}

} // namespace jex::objects::core

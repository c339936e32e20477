#pragma once

// The script class "JEX::Compatible::V51::Security::Hash": a stream over another object whose
// bytes, read from it or written to it, come out as the Base64 text of their digest, and the
// one-call digest of a value.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jex::objects::compatible {

namespace constants {
enum HashAlgorithm : std::int64_t { HALG_SHA = 0, HALG_MD4 = 1, HALG_MD5 = 2 };
} // namespace constants

class Q_DECL_EXPORT HashObject : public core::StreamObject {
public:
    HashObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~HashObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The Base64 text of the digest of the bytes by the algorithm's number.
    static std::string doConvert(ActorContext& context, const binary_t& bytes, std::int64_t algorithm);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;
    Variant fncClose(std::vector<Variant>&& args) override;
    Variant fncRead(std::vector<Variant>&& args) override;
    Variant fncWrite(std::vector<Variant>&& args) override;
    virtual Variant fncGetHashData(std::vector<Variant>&& args);
    virtual Variant fncReadLine(std::vector<Variant>&& args);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncHashString(ActorContext& context, std::vector<Variant>&& args);
    // The base read with its errors in the previous generation's terms.
    Variant readBytes(std::vector<Variant>&& args);

    std::int64_t mAlgorithm = 0;
    std::string mFileName;
    std::string mPathName;
    std::string mHashText;

    JEX_CORE_CLASS_GLUE(HashObject)
};

} // namespace jex::objects::compatible

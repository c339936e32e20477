#pragma once

// The script class "JEX::Common::Convert::Hash": the raw SHA-1, MD4, MD5 or SHA-256 digest of
// bytes in one static call. Scripts never create it.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

namespace constants {
// The digest selections; each equals the base library's hash type of the same digest.
enum class HashAlg : std::int64_t { HALG_SHA1 = 0, HALG_MD4 = 1, HALG_MD5 = 2, HALG_SHA2_256 = 5 };
} // namespace constants

class HashObject : public Object {
public:
    HashObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~HashObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);
    static binary_t doConvert(const binary_t& data, constants::HashAlg algorithm);

    JEX_CORE_CLASS_GLUE(HashObject)
};

} // namespace jex::objects::core

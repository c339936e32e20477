#pragma once

// The script class "JEX::Common::Convert::Compressor": a converter stream that compresses bytes
// into a bare zlib stream (RFC 1950) at a level of -1 (zlib's default) or 0 to 9.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class CompressorObject : public StreamObject {
public:
    CompressorObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~CompressorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;

    // The level must be -1 or 0 to 9; callers check it.
    static binary_t doConvert(const binary_t& data, std::int64_t level);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);

    std::int64_t mLevel = -1;

    JEX_CORE_CLASS_GLUE(CompressorObject)
};

} // namespace jex::objects::core

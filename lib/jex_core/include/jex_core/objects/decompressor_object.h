#pragma once

// The script class "JEX::Common::Convert::Decompressor": a converter stream that expands one
// complete zlib stream; anything else, or an expansion past the size a binary value can hold,
// gives empty output.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class DecompressorObject : public StreamObject {
public:
    DecompressorObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~DecompressorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;

    static binary_t doConvert(const binary_t& data);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(DecompressorObject)
};

} // namespace jex::objects::core

#pragma once

// The script class "JEX::Common::Convert::Base64Decoder": a converter stream that turns Base64
// text back into bytes, skipping every byte outside the alphabet; it never fails.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class Base64DecoderObject : public StreamObject {
public:
    Base64DecoderObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~Base64DecoderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;

    static binary_t doConvert(const binary_t& data);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(Base64DecoderObject)
};

} // namespace jex::objects::core

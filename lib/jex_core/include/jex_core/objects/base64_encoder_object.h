#pragma once

// The script class "JEX::Common::Convert::Base64Encoder": a converter stream that turns bytes
// into Base64 text cut into CR LF separated lines of 4 * line characters (72 by default).

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class Base64EncoderObject : public StreamObject {
public:
    Base64EncoderObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~Base64EncoderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;

    static binary_t doConvert(const binary_t& data, std::int64_t line);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);

    std::int64_t mLine = -1; // groups of four characters a line; 0 or less: 18

    JEX_CORE_CLASS_GLUE(Base64EncoderObject)
};

} // namespace jex::objects::core

#pragma once

// The script class "JEX::Common::Convert::ByteStream": the converter stream that converts
// nothing. It reads a readable object's (or a ByteArray's) whole content out in slices, or
// collects bytes and hands them to a writable object (or a ByteArray) in one piece at close.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <memory>
#include <vector>

namespace jex::objects::core {

class ByteStreamObject : public StreamObject {
public:
    ByteStreamObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ByteStreamObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;
    Variant fncClose(std::vector<Variant>&& args) override;
    Variant fncRead(std::vector<Variant>&& args) override;
    Variant fncWrite(std::vector<Variant>&& args) override;

private:
    Variant constructor(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(ByteStreamObject)
};

} // namespace jex::objects::core

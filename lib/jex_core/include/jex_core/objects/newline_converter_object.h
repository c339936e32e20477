#pragma once

// The script class "JEX::Common::Convert::NewlineConverter": a converter stream that rewrites
// every line end (LF, CR LF, a lone CR) to one kind: CR LF, LF or CR.

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class NewlineConverterObject : public StreamObject {
public:
    enum LineFeedCode : std::int64_t { CODE_CRLF = 0, CODE_LF = 1, CODE_CR = 2 };

    NewlineConverterObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~NewlineConverterObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;

    static binary_t doConvert(const binary_t& bytes, std::int64_t lineFeedType);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);

    std::int64_t mLineFeedType = CODE_CRLF; // set by the script constructor before data moves

    JEX_CORE_CLASS_GLUE(NewlineConverterObject)
};

} // namespace jex::objects::core

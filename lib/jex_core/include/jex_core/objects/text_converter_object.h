#pragma once

// The script class "JEX::Common::Convert::TextConverter": a converter stream that re-encodes
// text from one character set to another; the output charset may ask for a byte-order mark
// with the suffix "+BOM".

#include <jex_core/class_glue.h>
#include <jex_core/objects/stream_object.h>

#include <memory>
#include <vector>

class QTextCodec;

namespace jex::objects::core {

class TextConverterObject : public StreamObject {
public:
    TextConverterObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~TextConverterObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    bool readBuffer() override;
    bool flushBuffer() override;

    // The same codec without a mark leaves the bytes as they are, undecoded.
    static binary_t doConvert(const binary_t& bytes, QTextCodec* codecFrom, QTextCodec* codecTo, bool withBom);
    // Strips a trailing "+BOM" (case-sensitive, after at least one character); true when it did.
    static bool parseCharsetOptions(string_t& charset);

private:
    Variant constructor(std::vector<Variant>&& args);
    static Variant fncConvert(ActorContext& context, std::vector<Variant>&& args);

    QTextCodec* mCodecFrom = nullptr; // Qt's codecs live for the process
    QTextCodec* mCodecTo = nullptr;
    bool mWithBom = false;

    JEX_CORE_CLASS_GLUE(TextConverterObject)
};

} // namespace jex::objects::core

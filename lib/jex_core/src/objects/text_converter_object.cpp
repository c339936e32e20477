// The declaration of "JEX::Common::Convert::TextConverter", its runtime class and the charset
// conversion of its stream and of its static convert.

#include <jex_core/objects/text_converter_object.h>

#include <jex_core/exceptions/core_errors.h>

#include "objects/converter_class.h"

#include <jexrt/runtime/locale_manager.h>

#include <jex/types/assert.h>

#include <QTextCodec>
#include <QTextStream>

#include <utility>

namespace jex::objects::core {

namespace {

// The codec of a charset argument, with whether it asked for a byte-order mark.
struct Charset {
    QTextCodec* codec;
    bool withBom;
};

// Looks the charset of an argument up after parseOptions has taken its options off.
Charset resolveCharset(const Variant& argument, bool (*parseOptions)(string_t&)) {
    string_t name = argument.toString();
    const bool withBom = parseOptions(name);
    QTextCodec* codec = LocaleManager::findTextCodec(symbol_t(name), true);
    if (codec == nullptr)
        throw exceptions::Convert::TextConverter::General_InvalidCharset();
    return {codec, withBom};
}

} // namespace

TextConverterObject::TextConverterObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

TextConverterObject::~TextConverterObject() = default;

const ClassSpec& TextConverterObject::spec() {
    static const ClassSpec spec = converterSpec(u"JEX::Common::Convert::TextConverter",
                                                {signature(u"void (ByteArray b_arr, str cset_from, str cset_to)"),
                                                 signature(u"void (readable r_obj,  str cset_from, str cset_to)"),
                                                 signature(u"void (writable w_obj,  str cset_from, str cset_to)")},
                                                signature(u"bin (bin data, str cset1, str cset2)"));
    return spec;
}

std::unique_ptr<Class> TextConverterObject::makeClass(ActorContext& context) {
    return makeConverterClass<TextConverterObject>(context, &TextConverterObject::constructor,
                                                   &TextConverterObject::fncConvert);
}

bool TextConverterObject::parseCharsetOptions(string_t& charset) {
    static const QString kBom = QStringLiteral("+BOM");
    QString text = charset.q_str();
    if (text.size() <= kBom.size() || !text.endsWith(kBom, Qt::CaseSensitive))
        return false;
    text.chop(kBom.size());
    charset = string_t(text);
    return true;
}

binary_t TextConverterObject::doConvert(const binary_t& bytes, QTextCodec* codecFrom, QTextCodec* codecTo,
                                        bool withBom) {
    JEX_ASSERT(codecFrom != nullptr);
    JEX_ASSERT(codecTo != nullptr);
    if (codecFrom == codecTo && !withBom)
        return bytes;
    const QString text = codecFrom->toUnicode(*bytes);
    QByteArray converted;
    QTextStream stream(&converted, QIODevice::ReadWrite);
    stream.setCodec(codecTo);
    stream.setGenerateByteOrderMark(withBom);
    stream << text;
    stream.flush();
    return binary_t(std::move(converted));
}

Variant TextConverterObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    // A "+BOM" on the source charset is accepted and means nothing.
    mCodecFrom = resolveCharset(args[1], &parseCharsetOptions).codec;
    const Charset to = resolveCharset(args[2], &parseCharsetOptions);
    mCodecTo = to.codec;
    mWithBom = to.withBom;
    return Variant();
}

Variant TextConverterObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    const binary_t bytes = args[0].toBinary();
    QTextCodec* from = resolveCharset(args[1], &parseCharsetOptions).codec;
    const Charset to = resolveCharset(args[2], &parseCharsetOptions);
    return Variant(Primitive::Binary(doConvert(bytes, from, to.codec, to.withBom)));
}

bool TextConverterObject::readBuffer() {
    StreamObject::readBuffer();
    replaceBuffer(doConvert(mBuffer, mCodecFrom, mCodecTo, mWithBom));
    return true;
}

bool TextConverterObject::flushBuffer() {
    replaceBuffer(doConvert(mBuffer, mCodecFrom, mCodecTo, mWithBom));
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core

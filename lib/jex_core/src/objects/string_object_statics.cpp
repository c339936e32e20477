// The String class's static script methods: texts from character codes, Japanese numerals,
// place-marker formatting and URL percent-encoding.

#include <jex_core/objects/string_object.h>

#include "extras/japanese_numeral.h"
#include "objects/script_values.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/assert.h>
#include <jex/types/binary.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

// The codec a charset argument names; null (UTF-8) when no codec has that name.
QTextCodec* codecOf(const Variant& charset) { return LocaleManager::findTextCodec(symbol_t::fromString(charset.toString()), true); }

// Percent-encoded bytes are ASCII; they are read back as UTF-8 text.
Variant percentEncoded(const QByteArray& bytes) { return stringValue(string_t(QString::fromUtf8(bytes.toPercentEncoding()))); }

} // namespace

Variant StringObject::fncFromCharCode(ActorContext&, std::vector<Variant>&& args) {
    string_t result;
    result.reserve(args.size());
    for (const Variant& code : args)
        result += static_cast<char16_t>(static_cast<std::uint64_t>(code.toInteger()) & 0xFFFF);
    return stringValue(std::move(result));
}

Variant StringObject::fncSuuji(ActorContext&, std::vector<Variant>&& args) {
    const int displayType =
        args.size() > 1 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(args[1].toInteger())) : 1;
    return stringValue(japaneseNumeral(args[0].toNumber(), numeralStyle(displayType)));
}

Variant StringObject::fncFormat(ActorContext&, std::vector<Variant>&& args) {
    QString result = args[0].toQString();
    QStringList params;
    for (std::size_t i = 1; i < args.size(); ++i)
        params.append(args[i].toQString());
    // One parameter fills every lowest-numbered marker; several fill the markers in one pass,
    // the lowest-numbered with the first.
    switch (params.size()) {
    case 0:
        break;
    case 1:
        result = result.arg(params[0], 0, QLatin1Char(' '));
        break;
    case 2:
        result = result.arg(params[0], params[1]);
        break;
    case 3:
        result = result.arg(params[0], params[1], params[2]);
        break;
    case 4:
        result = result.arg(params[0], params[1], params[2], params[3]);
        break;
    case 5:
        result = result.arg(params[0], params[1], params[2], params[3], params[4]);
        break;
    case 6:
        result = result.arg(params[0], params[1], params[2], params[3], params[4], params[5]);
        break;
    case 7:
        result = result.arg(params[0], params[1], params[2], params[3], params[4], params[5], params[6]);
        break;
    case 8:
        result = result.arg(params[0], params[1], params[2], params[3], params[4], params[5], params[6], params[7]);
        break;
    case 9:
        result = result.arg(params[0], params[1], params[2], params[3], params[4], params[5], params[6], params[7],
                            params[8]);
        break;
    default:
        throw exceptions::SYS::MethodAccess_TooManyArgs(spec().name(), symbol_t::fromStringLiteral(u"format", 6));
    }
    result.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return stringValue(string_t(std::move(result)));
}

Variant StringObject::fncEncodeUrl_v1(ActorContext&, std::vector<Variant>&& args) {
    return stringValue(string_t(QString::fromUtf8(QUrl::toPercentEncoding(args[0].toQString()))));
}

Variant StringObject::fncEncodeUrl_v2(ActorContext&, std::vector<Variant>&& args) {
    // The two declared signatures: bytes, or a text and the charset to encode it with.
    JEX_ASSERT_X(args.size() == 1 || args.size() == 2, "encodeUrl takes the arguments its signatures declare");
    if (args.size() == 1)
        return percentEncoded(*args[0].toBinary());
    return percentEncoded(*binary_t::fromString(args[0].toString(), codecOf(args[1])));
}

Variant StringObject::fncDecodeUrl_v1(ActorContext&, std::vector<Variant>&& args) {
    return stringValue(string_t(QUrl::fromPercentEncoding(args[0].toQString().toUtf8())));
}

Variant StringObject::fncDecodeUrl_v2(ActorContext&, std::vector<Variant>&& args) {
    const binary_t bytes(QByteArray::fromPercentEncoding(args[0].toQString().toUtf8(), '%'));
    return stringValue(bytes.str(args.size() > 1 ? codecOf(args[1]) : nullptr));
}

} // namespace jex::objects::core

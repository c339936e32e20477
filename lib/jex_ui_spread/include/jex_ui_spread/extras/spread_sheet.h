#pragma once

// The sheet container. So far it offers the one encoding of single values that every XML of
// the library shares (the sheet document, range bodies, the copy buffer, styles, cells, lines
// and headers): each writer emits one element of the caller's name; each reader takes the
// element the caller looked up (possibly a null one) and answers whether it produced a value,
// leaving its output untouched otherwise.

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QColor>
#include <QDomElement>
#include <QFont>
#include <QPixmap>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cstdint>

namespace jex::objects::spread {

class SpreadSheet {
public:
    static void writeXmlBoolean(QXmlStreamWriter& writer, const QString& name, bool value);
    static void writeXmlInteger(QXmlStreamWriter& writer, const QString& name, std::int64_t value);
    static void writeXmlNumber(QXmlStreamWriter& writer, const QString& name, double value);
    static void writeXmlString(QXmlStreamWriter& writer, const QString& name, const string_t& value);
    static void writeXmlColor(QXmlStreamWriter& writer, const QString& name, const QColor& value);
    static void writeXmlImage(QXmlStreamWriter& writer, const QString& name, const QPixmap& value);
    static void writeXmlFont(QXmlStreamWriter& writer, const QString& name, const QFont& value);
    static void writeXmlRegex(QXmlStreamWriter& writer, const QString& name, const QRegularExpression& value);
    static void writeXmlPrimitive(QXmlStreamWriter& writer, const QString& name, const Primitive& value);

    static bool readXmlBoolean(const QDomElement& element, bool& value);
    // These two store the parsed value (0 when it does not parse) and answer the success.
    static bool readXmlInteger(const QDomElement& element, std::int64_t& value);
    static bool readXmlNumber(const QDomElement& element, double& value);
    static bool readXmlString(const QDomElement& element, string_t& value);
    static bool readXmlColor(const QDomElement& element, QColor& value);
    static bool readXmlImage(const QDomElement& element, QPixmap& value);
    static bool readXmlFont(const QDomElement& element, QFont& value);
    static bool readXmlRegex(const QDomElement& element, QRegularExpression& value);
    static bool readXmlPrimitive(const QDomElement& element, Primitive& value);
};

} // namespace jex::objects::spread

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/types/date.h>
#include <jex/types/strings.h>

#include <jex_ui/objects/image_object.h>

#include <jex_core/xlsx/xlsx_number_text.h>

#include <QBuffer>
#include <QImageReader>

namespace jex::objects::spread {

namespace {

const QString kType = QStringLiteral("type");

QString childText(const SpreadXmlElement& element, const char* name) {
    return element.firstChildElement(QLatin1String(name)).text();
}

bool hasChild(const SpreadXmlElement& element, const char* name) {
    return !element.firstChildElement(QLatin1String(name)).isNull();
}

// Applies an integer child only when its text parses.
template <typename Apply>
void applyInteger(const SpreadXmlElement& element, const char* name, Apply apply) {
    std::int64_t value = 0;
    if (hasChild(element, name) && SpreadSheet::readXmlInteger(element.firstChildElement(QLatin1String(name)), value))
        apply(value);
}

template <typename Apply>
void applyBoolean(const SpreadXmlElement& element, const char* name, Apply apply) {
    bool value = false;
    if (SpreadSheet::readXmlBoolean(element.firstChildElement(QLatin1String(name)), value))
        apply(value);
}

template <typename Apply>
void applyNumber(const SpreadXmlElement& element, const char* name, Apply apply) {
    double value = 0;
    if (hasChild(element, name) && SpreadSheet::readXmlNumber(element.firstChildElement(QLatin1String(name)), value))
        apply(value);
}

} // namespace

void SpreadSheet::writeXmlBoolean(QXmlStreamWriter& writer, const QString& name, bool value) {
    writer.writeTextElement(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void SpreadSheet::writeXmlInteger(QXmlStreamWriter& writer, const QString& name, std::int64_t value) {
    writer.writeTextElement(name, strings::from(static_cast<long long>(value)).q_str());
}

void SpreadSheet::writeXmlNumber(QXmlStreamWriter& writer, const QString& name, double value) {
    writer.writeTextElement(name, xlsx::numberText(value));
}

void SpreadSheet::writeXmlString(QXmlStreamWriter& writer, const QString& name, const string_t& value) {
    writer.writeTextElement(name, value.q_str());
}

void SpreadSheet::writeXmlColor(QXmlStreamWriter& writer, const QString& name, const QColor& value) {
    writer.writeTextElement(name, value.name(QColor::HexArgb));
}

void SpreadSheet::writeXmlImage(QXmlStreamWriter& writer, const QString& name, const QPixmap& value) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    value.save(&buffer, "PNG");
    writer.writeStartElement(name);
    writer.writeCharacters(QString::fromLatin1(bytes.toBase64()));
    writer.writeEndElement();
}

void SpreadSheet::writeXmlFont(QXmlStreamWriter& writer, const QString& name, const QFont& value) {
    const uint mask = value.resolve();
    writer.writeStartElement(name);
    writeXmlInteger(writer, QStringLiteral("resolve"), mask);
    const auto has = [mask](uint bit) { return (mask & bit) != 0; };
    if (has(QFont::FamilyResolved))
        writeXmlString(writer, QStringLiteral("family"), value.family());
    if (has(QFont::SizeResolved)) {
        if (value.pixelSize() > 0)
            writeXmlInteger(writer, QStringLiteral("pixelSize"), value.pixelSize());
        if (value.pointSizeF() > 0)
            writeXmlNumber(writer, QStringLiteral("pointSize"), value.pointSizeF());
    }
    if (has(QFont::StyleHintResolved))
        writeXmlInteger(writer, QStringLiteral("styleHint"), value.styleHint());
    if (has(QFont::StyleStrategyResolved))
        writeXmlInteger(writer, QStringLiteral("styleStrategy"), value.styleStrategy());
    if (has(QFont::WeightResolved))
        writeXmlInteger(writer, QStringLiteral("weight"), value.weight());
    if (has(QFont::StyleResolved))
        writeXmlInteger(writer, QStringLiteral("style"), value.style());
    if (has(QFont::UnderlineResolved))
        writeXmlBoolean(writer, QStringLiteral("underline"), value.underline());
    if (has(QFont::OverlineResolved))
        writeXmlBoolean(writer, QStringLiteral("overline"), value.overline());
    if (has(QFont::StrikeOutResolved))
        writeXmlBoolean(writer, QStringLiteral("strikeOut"), value.strikeOut());
    if (has(QFont::FixedPitchResolved))
        writeXmlBoolean(writer, QStringLiteral("fixedPitch"), value.fixedPitch());
    if (has(QFont::StretchResolved))
        writeXmlInteger(writer, QStringLiteral("stretch"), value.stretch());
    if (has(QFont::KerningResolved))
        writeXmlBoolean(writer, QStringLiteral("kerning"), value.kerning());
    if (has(QFont::CapitalizationResolved))
        writeXmlInteger(writer, QStringLiteral("capitalization"), value.capitalization());
    if (has(QFont::LetterSpacingResolved)) {
        writeXmlInteger(writer, QStringLiteral("letterSpacingType"), value.letterSpacingType());
        writeXmlNumber(writer, QStringLiteral("letterSpacing"), value.letterSpacing());
    }
    if (has(QFont::WordSpacingResolved))
        writeXmlNumber(writer, QStringLiteral("wordSpacing"), value.wordSpacing());
    if (has(QFont::HintingPreferenceResolved))
        writeXmlInteger(writer, QStringLiteral("hintingPreference"), value.hintingPreference());
    if (has(QFont::StyleNameResolved))
        writeXmlString(writer, QStringLiteral("styleName"), value.styleName());
    writer.writeEndElement();
}

// The pattern options are written and read under one name, so that they come back.
void SpreadSheet::writeXmlRegex(QXmlStreamWriter& writer, const QString& name, const QRegularExpression& value) {
    writer.writeStartElement(name);
    writeXmlString(writer, QStringLiteral("pattern"), value.pattern());
    if (value.patternOptions() != QRegularExpression::NoPatternOption)
        writeXmlInteger(writer, QStringLiteral("patternOptions"), int(value.patternOptions()));
    writer.writeEndElement();
}

void SpreadSheet::writeXmlPrimitive(QXmlStreamWriter& writer, const QString& name, const Primitive& value) {
    writer.writeStartElement(name);
    switch (value.type()) {
    case Primitive::Type::Void: writer.writeAttribute(kType, QStringLiteral("void")); break;
    case Primitive::Type::Null: writer.writeAttribute(kType, QStringLiteral("null")); break;
    case Primitive::Type::Boolean:
        writer.writeAttribute(kType, QStringLiteral("boolean"));
        writer.writeCharacters(value.getBoolean() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case Primitive::Type::Integer:
        writer.writeAttribute(kType, QStringLiteral("integer"));
        writer.writeCharacters(strings::from(value.getInteger()).q_str());
        break;
    case Primitive::Type::Number:
        writer.writeAttribute(kType, QStringLiteral("number"));
        writer.writeCharacters(xlsx::numberText(value.getNumber()));
        break;
    case Primitive::Type::Fixed:
        writer.writeAttribute(kType, QStringLiteral("fixed"));
        writer.writeCharacters(strings::from(static_cast<long long>(value.getFixed().internalValue())).q_str());
        break;
    case Primitive::Type::Date:
        writer.writeAttribute(kType, QStringLiteral("date"));
        writer.writeCharacters(strings::from(static_cast<long long>(value.getDate().msecsSinceOrigin())).q_str());
        break;
    case Primitive::Type::String:
        writer.writeAttribute(kType, QStringLiteral("string"));
        writer.writeCharacters(value.getQString());
        break;
    case Primitive::Type::NativeString:
        writer.writeAttribute(kType, QStringLiteral("native_string"));
        writer.writeCharacters(value.toQString());
        break;
    case Primitive::Type::Binary:
        writer.writeAttribute(kType, QStringLiteral("binary"));
        writer.writeCharacters(QString::fromLatin1(
            QByteArray::fromRawData(reinterpret_cast<const char*>(value.getBinary().data()),
                                    int(value.getBinary().size()))
                .toBase64()));
        break;
    default: break;
    }
    writer.writeEndElement();
}

bool SpreadSheet::readXmlBoolean(const SpreadXmlElement& element, bool& value) {
    if (element.isNull())
        return false;
    QString joined;
    const QStringRef text = element.text(joined);
    bool isInteger = false;
    const qlonglong number = text.toLongLong(&isInteger, 10);
    if (isInteger) {
        value = number != 0;
        return true;
    }
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    return false;
}

bool SpreadSheet::readXmlInteger(const SpreadXmlElement& element, std::int64_t& value) {
    if (element.isNull())
        return false;
    QString joined;
    bool parsed = false;
    value = element.text(joined).toLongLong(&parsed, 10);
    return parsed;
}

bool SpreadSheet::readXmlNumber(const SpreadXmlElement& element, double& value) {
    if (element.isNull())
        return false;
    QString joined;
    bool parsed = false;
    value = element.text(joined).toDouble(&parsed);
    return parsed;
}

bool SpreadSheet::readXmlString(const SpreadXmlElement& element, string_t& value) {
    if (element.isNull())
        return false;
    value = element.text();
    return true;
}

bool SpreadSheet::readXmlColor(const SpreadXmlElement& element, QColor& value) {
    if (element.isNull())
        return false;
    const QString text = element.text();
    if (!QColor::isValidColor(text))
        return false;
    value = QColor(text);
    return true;
}

bool SpreadSheet::readXmlImage(const SpreadXmlElement& element, QPixmap& value) {
    if (element.isNull())
        return false;
    QString joined;
    const QStringRef text = element.text(joined);
    if (text.size() > MAX_XML_IMAGE_TEXT)
        return false;
    QBuffer buffer;
    buffer.setData(QByteArray::fromBase64(text.toLatin1()));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // The header's size is known before the pixels are: a small text may declare a huge picture.
    const QSize size = reader.size();
    if (!size.isValid() || !ui::ImageObject::fitsSizeLimit(size))
        return false;
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    value = QPixmap::fromImage(image);
    return true;
}

bool SpreadSheet::readXmlFont(const SpreadXmlElement& element, QFont& value) {
    if (element.isNull())
        return false;
    QFont font;
    if (hasChild(element, "family"))
        font.setFamily(childText(element, "family"));
    applyInteger(element, "pixelSize", [&font](std::int64_t v) { font.setPixelSize(int(v)); });
    applyNumber(element, "pointSize", [&font](double v) { font.setPointSizeF(v); });
    applyInteger(element, "styleHint", [&font](std::int64_t v) { font.setStyleHint(QFont::StyleHint(v)); });
    applyInteger(element, "styleStrategy", [&font](std::int64_t v) { font.setStyleStrategy(QFont::StyleStrategy(v)); });
    applyInteger(element, "weight", [&font](std::int64_t v) { font.setWeight(int(v)); });
    applyInteger(element, "style", [&font](std::int64_t v) { font.setStyle(QFont::Style(v)); });
    applyBoolean(element, "underline", [&font](bool v) { font.setUnderline(v); });
    applyBoolean(element, "overline", [&font](bool v) { font.setOverline(v); });
    applyBoolean(element, "strikeOut", [&font](bool v) { font.setStrikeOut(v); });
    applyBoolean(element, "fixedPitch", [&font](bool v) { font.setFixedPitch(v); });
    applyInteger(element, "stretch", [&font](std::int64_t v) { font.setStretch(int(v)); });
    applyBoolean(element, "kerning", [&font](bool v) { font.setKerning(v); });
    applyInteger(element, "capitalization",
                 [&font](std::int64_t v) { font.setCapitalization(QFont::Capitalization(v)); });
    std::int64_t spacingType = 0;
    double spacing = 0;
    if (hasChild(element, "letterSpacingType") && hasChild(element, "letterSpacing") &&
        readXmlInteger(element.firstChildElement(QLatin1String("letterSpacingType")), spacingType) &&
        readXmlNumber(element.firstChildElement(QLatin1String("letterSpacing")), spacing))
        font.setLetterSpacing(QFont::SpacingType(spacingType), spacing);
    applyNumber(element, "wordSpacing", [&font](double v) { font.setWordSpacing(v); });
    applyInteger(element, "hintingPreference",
                 [&font](std::int64_t v) { font.setHintingPreference(QFont::HintingPreference(v)); });
    if (hasChild(element, "styleName"))
        font.setStyleName(childText(element, "styleName"));
    value = font;
    return true;
}

bool SpreadSheet::readXmlRegex(const SpreadXmlElement& element, QRegularExpression& value) {
    if (element.isNull())
        return false;
    QRegularExpression regex;
    if (hasChild(element, "pattern"))
        regex.setPattern(childText(element, "pattern"));
    applyInteger(element, "patternOptions", [&regex](std::int64_t v) {
        regex.setPatternOptions(QRegularExpression::PatternOptions(int(v)));
    });
    value = regex;
    return true;
}

bool SpreadSheet::readXmlPrimitive(const SpreadXmlElement& element, Primitive& value) {
    const QStringRef type = element.attributeRef(kType);
    if (type.isNull())
        return false;
    QString joined;
    const QStringRef text = element.text(joined);
    bool parsed = false;
    if (type == QLatin1String("void")) {
        value = Primitive::Void();
        return true;
    }
    if (type == QLatin1String("null")) {
        value = Primitive::Null();
        return true;
    }
    if (type == QLatin1String("boolean")) {
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            value = Primitive::True();
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            value = Primitive::False();
        else
            return false;
        return true;
    }
    if (type == QLatin1String("integer")) {
        value = Primitive::Integer(text.toLongLong(&parsed, 10));
        return parsed;
    }
    if (type == QLatin1String("number")) {
        value = Primitive::Number(text.toDouble(&parsed));
        return parsed;
    }
    if (type == QLatin1String("fixed")) {
        value = Primitive::Fixed(fixed_t::fromInternalValue(text.toLongLong(&parsed, 10)));
        return parsed;
    }
    if (type == QLatin1String("date")) {
        // Counted from the origin of date_t's own numeric form, exactly as the writer did.
        const std::int64_t sinceOrigin = text.toLongLong(&parsed, 10);
        value = Primitive::Date(date_t::fromMsecsSinceEpoch(sinceOrigin - date_t::fromMsecsSinceEpoch(0).msecsSinceOrigin()));
        return parsed;
    }
    if (type == QLatin1String("string")) {
        value = Primitive::String(string_t(text.toString()));
        return true;
    }
    if (type == QLatin1String("native_string")) {
        value = Primitive::NativeString(text.toString().toStdString());
        return true;
    }
    if (type == QLatin1String("binary")) {
        const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
        value = Primitive::Binary(bytes.constData(), std::size_t(bytes.size()));
        return true;
    }
    return false;
}

} // namespace jex::objects::spread

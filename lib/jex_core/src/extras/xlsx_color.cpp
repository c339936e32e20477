#include <jex_core/xlsx/xlsx_color.h>

#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

namespace jex::xlsx {

Color::Color(const QColor& rgb) : mKind(rgb.isValid() ? Kind::Rgb : Kind::None), mRgb(rgb) {}

Color::Color(int indexed) : mKind(Kind::Indexed), mIndexed(indexed) {}

Color::Color(const QString& theme, const QString& tint) : mKind(Kind::Theme), mTheme(theme), mTint(tint) {}

QStringList Color::themeColor() const {
    if (mKind != Kind::Theme)
        return {};
    return mTint.isEmpty() ? QStringList{mTheme} : QStringList{mTheme, mTint};
}

bool Color::operator==(const Color& other) const { return key() == other.key(); }

QByteArray Color::key() const {
    switch (mKind) {
    case Kind::Rgb:
        return "r" + mRgb.name(QColor::HexArgb).toLatin1();
    case Kind::Indexed:
        return "i" + QByteArray::number(mIndexed);
    case Kind::Theme:
        return "t" + mTheme.toLatin1() + "," + mTint.toLatin1();
    case Kind::None:
        break;
    }
    return QByteArray();
}

void Color::writeAttributes(QXmlStreamWriter& writer) const {
    switch (mKind) {
    case Kind::Rgb:
        writer.writeAttribute(QStringLiteral("rgb"), mRgb.name(QColor::HexArgb).mid(1).toUpper());
        break;
    case Kind::Indexed:
        writer.writeAttribute(QStringLiteral("indexed"), QString::number(mIndexed));
        break;
    case Kind::Theme:
        writer.writeAttribute(QStringLiteral("theme"), mTheme);
        if (!mTint.isEmpty())
            writer.writeAttribute(QStringLiteral("tint"), mTint);
        break;
    case Kind::None:
        break;
    }
}

Color Color::fromAttributes(const QXmlStreamAttributes& attributes) {
    if (attributes.hasAttribute(QLatin1String("rgb"))) {
        const QString text = attributes.value(QLatin1String("rgb")).toString();
        // "AARRGGBB" or "RRGGBB".
        const QColor color(QLatin1Char('#') + text);
        return color.isValid() ? Color(color) : Color();
    }
    if (attributes.hasAttribute(QLatin1String("indexed")))
        return Color(attributes.value(QLatin1String("indexed")).toInt());
    if (attributes.hasAttribute(QLatin1String("theme")))
        return Color(attributes.value(QLatin1String("theme")).toString(),
                     attributes.value(QLatin1String("tint")).toString());
    return Color();
}

} // namespace jex::xlsx

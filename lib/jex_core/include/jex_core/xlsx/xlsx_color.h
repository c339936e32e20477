#pragma once

// A colour as a workbook stores it: a plain RGB value, an entry of the indexed palette, or an
// entry of the workbook theme with a tint (kept as the texts of the file).

#include <QByteArray>
#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringList>

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace jex::xlsx {

class Color {
public:
    Color() = default;
    explicit Color(const QColor& rgb);
    explicit Color(int indexed);
    Color(const QString& theme, const QString& tint);

    bool isRgbColor() const { return mKind == Kind::Rgb; }
    bool isIndexedColor() const { return mKind == Kind::Indexed; }
    bool isThemeColor() const { return mKind == Kind::Theme; }
    bool isInvalid() const { return mKind == Kind::None; }
    QColor rgbColor() const { return mRgb; }
    int indexedColor() const { return mIndexed; }
    // The theme index text and, when the file has one, the tint text.
    QStringList themeColor() const;

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const { return !(*this == other); }
    // Identifies the colour inside a format key.
    QByteArray key() const;

    // The attributes of a colour element ("rgb", "indexed", "theme" and "tint").
    void writeAttributes(QXmlStreamWriter& writer) const;
    static Color fromAttributes(const QXmlStreamAttributes& attributes);

private:
    enum class Kind { None, Rgb, Indexed, Theme };
    Kind mKind = Kind::None;
    QColor mRgb;
    int mIndexed = 0;
    QString mTheme;
    QString mTint;
};

} // namespace jex::xlsx

Q_DECLARE_METATYPE(jex::xlsx::Color)

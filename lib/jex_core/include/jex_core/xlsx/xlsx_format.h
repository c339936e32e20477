#pragma once

// The format of a cell, row or column: the attributes a workbook's styles part can give it,
// each either set or unset. Implicitly shared: a copy shares the attributes until one of the
// two is changed.

#include <QByteArray>
#include <QMap>
#include <QSharedDataPointer>
#include <QVariant>

namespace jex::xlsx {

class Format {
public:
    // The attributes; numbers, flags and enumerations as int or bool, colours as Color.
    enum Property : int {
        NumFmtCode,
        NumFmtIndex,
        FontName,
        FontSize,
        FontBold,
        FontItalic,
        FontStrikeOut,
        FontOutline,
        FontUnderline,
        FontScript,
        FontColor,
        AlignHorizontal,
        AlignVertical,
        TextWrap,
        Rotation,
        Indent,
        ShrinkToFit,
        BorderLeftStyle,
        BorderRightStyle,
        BorderTopStyle,
        BorderBottomStyle,
        BorderDiagonalStyle,
        BorderLeftColor,
        BorderRightColor,
        BorderTopColor,
        BorderBottomColor,
        BorderDiagonalColor,
        BorderDiagonalType,
        FillPattern,
        FillForeground,
        FillBackground,
        Locked,
        PropertyCount
    };

    Format();
    Format(const Format& other);
    Format& operator=(const Format& other);
    ~Format();

    bool hasProperty(Property property) const;
    QVariant property(Property property, const QVariant& unset = QVariant()) const;
    // An invalid value unsets the attribute.
    void setProperty(Property property, const QVariant& value);

    // No attribute set.
    bool isEmpty() const;
    // The format has attribute data at all: since its first setter call.
    bool isValid() const { return d.constData() != nullptr; }
    // Identifies the set attributes; empty when none is set.
    QByteArray formatKey() const;
    // The keys of the attribute groups the styles part stores apart.
    QByteArray fontKey() const;
    QByteArray fillKey() const;
    QByteArray borderKey() const;
    bool hasFont() const { return !fontKey().isEmpty(); }
    bool hasFill() const { return !fillKey().isEmpty(); }
    bool hasBorder() const { return !borderKey().isEmpty(); }

    // Whether the number format (its built-in id or its code) shows a date or a time.
    bool isDateTimeFormat() const;
    static bool isDateTimeFormatCode(const QString& code);
    static bool isDateTimeFormatIndex(int index);

private:
    QByteArray keyOf(int first, int last) const;
    class Data;
    QSharedDataPointer<Data> d;
};

} // namespace jex::xlsx

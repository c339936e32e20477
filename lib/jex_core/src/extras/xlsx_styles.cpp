#include "xlsx_styles.h"

#include "xlsx_number_formats.h"
#include "xlsx_part_reader.h"

#include <jex_core/xlsx/xlsx_color.h>

#include <QXmlStreamWriter>

namespace jex::xlsx {

namespace {

using P = Format::Property;

// The file's keywords of the enumerated attributes, at their numbers.
const char* const kBorderStyles[] = {"none",   "thin",          "medium",       "dashed",           "dotted",
                                     "thick",  "double",        "hair",         "mediumDashed",     "dashDot",
                                     "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
const char* const kPatterns[] = {"none",         "solid",          "mediumGray",      "darkGray",     "lightGray",
                                 "darkHorizontal", "darkVertical", "darkDown",        "darkUp",       "darkGrid",
                                 "darkTrellis",  "lightHorizontal", "lightVertical",  "lightDown",    "lightUp",
                                 "lightTrellis", "gray125",        "gray0625",        "lightGrid"};
const char* const kUnderlines[] = {"none", "single", "double", "singleAccounting", "doubleAccounting"};
const char* const kScripts[] = {"baseline", "superscript", "subscript"};
const char* const kHorizontal[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous",
                                   "distributed"};
const char* const kVertical[] = {"top", "center", "bottom", "justify", "distributed"};

template <std::size_t N>
int keywordIndex(const char* const (&table)[N], const QString& word, int otherwise) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == QLatin1String(table[i]))
            return static_cast<int>(i);
    return otherwise;
}

template <std::size_t N>
QString keyword(const char* const (&table)[N], int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? QString::fromLatin1(table[value]) : QString();
}

bool isTrue(const QString& value) { return value.isEmpty() || value == QLatin1String("1") || value == QLatin1String("true"); }

void writeColor(QXmlStreamWriter& writer, const char* element, const Format& format, P property) {
    if (!format.hasProperty(property))
        return;
    writer.writeEmptyElement(QLatin1String(element));
    format.property(property).value<Color>().writeAttributes(writer);
}

// Reads the elements of a fill; the reader stands on "fill".
bool readFill(PartReader& reader, Format& format) {
    while (reader.next() && !reader.ends(QLatin1String("fill"))) {
        if (reader.starts(QLatin1String("patternFill"))) {
            const QString type = reader.attribute(QLatin1String("patternType"));
            format.setProperty(P::FillPattern, keywordIndex(kPatterns, type.isEmpty() ? QStringLiteral("none") : type, 0));
        } else if (reader.starts(QLatin1String("fgColor"))) {
            format.setProperty(P::FillForeground, QVariant::fromValue(Color::fromAttributes(reader.attributes())));
        } else if (reader.starts(QLatin1String("bgColor"))) {
            format.setProperty(P::FillBackground, QVariant::fromValue(Color::fromAttributes(reader.attributes())));
        }
    }
    return !reader.hasError();
}

bool readBorder(PartReader& reader, Format& format) {
    int diagonal = (isTrue(reader.attribute(QLatin1String("diagonalDown"))) &&
                    !reader.attribute(QLatin1String("diagonalDown")).isEmpty() ? 1 : 0) |
                   (isTrue(reader.attribute(QLatin1String("diagonalUp"))) &&
                    !reader.attribute(QLatin1String("diagonalUp")).isEmpty() ? 2 : 0);
    if (diagonal)
        format.setProperty(P::BorderDiagonalType, diagonal);
    struct Side { const char* name; const char* alias; P style; P color; };
    static const Side sides[] = {{"left", "start", P::BorderLeftStyle, P::BorderLeftColor},
                                 {"right", "end", P::BorderRightStyle, P::BorderRightColor},
                                 {"top", "top", P::BorderTopStyle, P::BorderTopColor},
                                 {"bottom", "bottom", P::BorderBottomStyle, P::BorderBottomColor},
                                 {"diagonal", "diagonal", P::BorderDiagonalStyle, P::BorderDiagonalColor}};
    const Side* side = nullptr;
    while (reader.next() && !reader.ends(QLatin1String("border"))) {
        if (reader.isStartElement()) {
            for (const Side& s : sides)
                if (reader.name() == QLatin1String(s.name) || reader.name() == QLatin1String(s.alias)) {
                    side = &s;
                    const QString style = reader.attribute(QLatin1String("style"));
                    if (!style.isEmpty() && style != QLatin1String("none"))
                        format.setProperty(s.style, keywordIndex(kBorderStyles, style, 0));
                }
            if (side != nullptr && reader.starts(QLatin1String("color")))
                format.setProperty(side->color, QVariant::fromValue(Color::fromAttributes(reader.attributes())));
        }
    }
    return !reader.hasError();
}

} // namespace

Styles::Styles() {
    // Index 0 of every table is the default the file format expects; fill 1 is required too.
    mXfs.push_back(Format());
    mXfIndex.insert(QByteArray(), 0);
    mFonts.push_back(Format());
    mFontIndex.insert(QByteArray(), 0);
    mFills.push_back(Format());
    mFillIndex.insert(QByteArray(), 0);
    Format gray;
    gray.setProperty(P::FillPattern, 16);
    mFills.push_back(gray);
    mFillIndex.insert(gray.fillKey(), 1);
    mBorders.push_back(Format());
    mBorderIndex.insert(QByteArray(), 0);
}

void Styles::writeFontElements(QXmlStreamWriter& w, const Format& f, bool run) {
    if (f.property(P::FontBold).toBool())
        w.writeEmptyElement(QStringLiteral("b"));
    if (f.property(P::FontItalic).toBool())
        w.writeEmptyElement(QStringLiteral("i"));
    if (f.property(P::FontStrikeOut).toBool())
        w.writeEmptyElement(QStringLiteral("strike"));
    if (f.property(P::FontOutline).toBool())
        w.writeEmptyElement(QStringLiteral("outline"));
    const int underline = f.property(P::FontUnderline, 0).toInt();
    if (underline > 0) {
        w.writeEmptyElement(QStringLiteral("u"));
        if (underline != 1)
            w.writeAttribute(QStringLiteral("val"), keyword(kUnderlines, underline));
    }
    const int script = f.property(P::FontScript, 0).toInt();
    if (script > 0) {
        w.writeEmptyElement(QStringLiteral("vertAlign"));
        w.writeAttribute(QStringLiteral("val"), keyword(kScripts, script));
    }
    if (f.hasProperty(P::FontSize)) {
        w.writeEmptyElement(QStringLiteral("sz"));
        w.writeAttribute(QStringLiteral("val"), QString::number(f.property(P::FontSize).toDouble()));
    }
    writeColor(w, "color", f, P::FontColor);
    if (f.hasProperty(P::FontName)) {
        w.writeEmptyElement(run ? QStringLiteral("rFont") : QStringLiteral("name"));
        w.writeAttribute(QStringLiteral("val"), f.property(P::FontName).toString());
    }
}

bool Styles::readFontElements(PartReader& reader, Format& f) {
    const QString end = reader.name().toString();
    while (reader.next() && !(reader.isEndElement() && reader.name() == end)) {
        if (!reader.isStartElement())
            continue;
        const QStringRef name = reader.name();
        const QString val = reader.attribute(QLatin1String("val"));
        if (name == QLatin1String("b"))
            f.setProperty(P::FontBold, isTrue(val));
        else if (name == QLatin1String("i"))
            f.setProperty(P::FontItalic, isTrue(val));
        else if (name == QLatin1String("strike"))
            f.setProperty(P::FontStrikeOut, isTrue(val));
        else if (name == QLatin1String("outline"))
            f.setProperty(P::FontOutline, isTrue(val));
        else if (name == QLatin1String("u"))
            f.setProperty(P::FontUnderline, val.isEmpty() ? 1 : keywordIndex(kUnderlines, val, 1));
        else if (name == QLatin1String("vertAlign"))
            f.setProperty(P::FontScript, keywordIndex(kScripts, val, 0));
        else if (name == QLatin1String("sz"))
            f.setProperty(P::FontSize, static_cast<int>(val.toDouble()));
        else if (name == QLatin1String("color"))
            f.setProperty(P::FontColor, QVariant::fromValue(Color::fromAttributes(reader.attributes())));
        else if (name == QLatin1String("name") || name == QLatin1String("rFont"))
            f.setProperty(P::FontName, val);
    }
    return !reader.hasError();
}

bool Styles::readXml(PartReader& reader) {
    QHash<int, QString> codes;
    QVector<Format> fonts, fills, borders;
    while (reader.next()) {
        if (reader.starts(QLatin1String("numFmt"))) {
            codes.insert(reader.attribute(QLatin1String("numFmtId")).toInt(), reader.attribute(QLatin1String("formatCode")));
        } else if (reader.starts(QLatin1String("font"))) {
            Format font;
            if (!readFontElements(reader, font))
                return false;
            fonts.push_back(font);
        } else if (reader.starts(QLatin1String("fill"))) {
            Format fill;
            if (!readFill(reader, fill))
                return false;
            fills.push_back(fill);
        } else if (reader.starts(QLatin1String("border"))) {
            Format border;
            if (!readBorder(reader, border))
                return false;
            borders.push_back(border);
        } else if (reader.starts(QLatin1String("cellStyleXfs")) || reader.starts(QLatin1String("dxfs"))) {
            // Named styles and differential formats are not cell formats.
            if (!reader.skip())
                return false;
        } else if (reader.starts(QLatin1String("xf"))) {
            Format format;
            const int numFmt = reader.attribute(QLatin1String("numFmtId")).toInt();
            // A built-in format comes by id alone: its code is the standard one.
            const QString code = codes.contains(numFmt) ? codes.value(numFmt) : builtInNumberFormat(numFmt);
            if (numFmt > 0 && !code.isEmpty())
                format.setProperty(P::NumFmtCode, code);
            else if (numFmt > 0)
                format.setProperty(P::NumFmtIndex, numFmt);
            // Font 0, fills 0 and 1 and border 0 are the defaults every file carries.
            const auto merge = [&format](const QVector<Format>& table, int index, int first, int last) {
                if (index < 0 || index >= table.size())
                    return;
                for (int p = first; p <= last; ++p)
                    if (table[index].hasProperty(P(p)))
                        format.setProperty(P(p), table[index].property(P(p)));
            };
            const int font = reader.attribute(QLatin1String("fontId")).toInt();
            if (font > 0)
                merge(fonts, font, P::FontName, P::FontColor);
            const int fill = reader.attribute(QLatin1String("fillId")).toInt();
            if (fill > 1)
                merge(fills, fill, P::FillPattern, P::FillBackground);
            const int border = reader.attribute(QLatin1String("borderId")).toInt();
            if (border > 0)
                merge(borders, border, P::BorderLeftStyle, P::BorderDiagonalType);
            while (reader.next() && !reader.ends(QLatin1String("xf"))) {
                if (reader.starts(QLatin1String("alignment"))) {
                    const QXmlStreamAttributes a = reader.attributes();
                    if (a.hasAttribute(QLatin1String("horizontal")))
                        format.setProperty(P::AlignHorizontal, keywordIndex(kHorizontal, a.value(QLatin1String("horizontal")).toString(), 0));
                    if (a.hasAttribute(QLatin1String("vertical")))
                        format.setProperty(P::AlignVertical, keywordIndex(kVertical, a.value(QLatin1String("vertical")).toString(), 2));
                    if (a.hasAttribute(QLatin1String("wrapText")))
                        format.setProperty(P::TextWrap, isTrue(a.value(QLatin1String("wrapText")).toString()));
                    if (a.hasAttribute(QLatin1String("textRotation")))
                        format.setProperty(P::Rotation, a.value(QLatin1String("textRotation")).toInt());
                    if (a.hasAttribute(QLatin1String("indent")))
                        format.setProperty(P::Indent, a.value(QLatin1String("indent")).toInt());
                    if (a.hasAttribute(QLatin1String("shrinkToFit")))
                        format.setProperty(P::ShrinkToFit, isTrue(a.value(QLatin1String("shrinkToFit")).toString()));
                } else if (reader.starts(QLatin1String("protection"))) {
                    const QString locked = reader.attribute(QLatin1String("locked"));
                    if (!locked.isEmpty())
                        format.setProperty(P::Locked, isTrue(locked));
                }
            }
            mReadFormats.push_back(format);
        }
    }
    return !reader.hasError();
}

Format Styles::cellFormat(int index) const {
    return index > 0 && index < mReadFormats.size() ? mReadFormats[index] : Format();
}

int Styles::xfIndex(const Format& format) {
    const QByteArray key = format.formatKey();
    const auto found = mXfIndex.constFind(key);
    if (found != mXfIndex.constEnd())
        return found.value();
    const auto enter = [](QHash<QByteArray, int>& index, QVector<Format>& table, const QByteArray& k, const Format& f) {
        if (!index.contains(k)) {
            index.insert(k, table.size());
            table.push_back(f);
        }
    };
    enter(mFontIndex, mFonts, format.fontKey(), format);
    enter(mFillIndex, mFills, format.fillKey(), format);
    enter(mBorderIndex, mBorders, format.borderKey(), format);
    if (format.hasProperty(P::NumFmtCode)) {
        const QString code = format.property(P::NumFmtCode).toString();
        // A built-in code is written as its id, as other writers do; no code is General's.
        if (const int builtIn = code.isEmpty() ? 0 : builtInNumberFormatId(code); builtIn >= 0) {
            mNumFmtIds.insert(code, builtIn);
        } else if (!mNumFmtIds.contains(code)) {
            const int id = 164 + mNumFmts.size();
            mNumFmtIds.insert(code, id);
            mNumFmts.push_back({id, code});
        }
    }
    const int index = mXfs.size();
    mXfs.push_back(format);
    mXfIndex.insert(key, index);
    return index;
}

void Styles::writeXml(QXmlStreamWriter& w) const {
    w.writeStartElement(QStringLiteral("styleSheet"));
    w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    if (!mNumFmts.isEmpty()) {
        w.writeStartElement(QStringLiteral("numFmts"));
        w.writeAttribute(QStringLiteral("count"), QString::number(mNumFmts.size()));
        for (const auto& numFmt : mNumFmts) {
            w.writeEmptyElement(QStringLiteral("numFmt"));
            w.writeAttribute(QStringLiteral("numFmtId"), QString::number(numFmt.first));
            w.writeAttribute(QStringLiteral("formatCode"), numFmt.second);
        }
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("fonts"));
    w.writeAttribute(QStringLiteral("count"), QString::number(mFonts.size()));
    for (int i = 0; i < mFonts.size(); ++i) {
        w.writeStartElement(QStringLiteral("font"));
        if (i == 0) {
            // The workbook's default font: the theme's minor font.
            w.writeEmptyElement(QStringLiteral("sz"));
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
            w.writeEmptyElement(QStringLiteral("color"));
            w.writeAttribute(QStringLiteral("theme"), QStringLiteral("1"));
            w.writeEmptyElement(QStringLiteral("name"));
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("游ゴシック"));
            w.writeEmptyElement(QStringLiteral("family"));
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("2"));
            w.writeEmptyElement(QStringLiteral("charset"));
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("128"));
            w.writeEmptyElement(QStringLiteral("scheme"));
            w.writeAttribute(QStringLiteral("val"), QStringLiteral("minor"));
        } else {
            writeFontElements(w, mFonts[i], false);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("fills"));
    w.writeAttribute(QStringLiteral("count"), QString::number(mFills.size()));
    for (const Format& fill : mFills) {
        w.writeStartElement(QStringLiteral("fill"));
        w.writeStartElement(QStringLiteral("patternFill"));
        w.writeAttribute(QStringLiteral("patternType"), keyword(kPatterns, fill.property(P::FillPattern, 0).toInt()));
        writeColor(w, "fgColor", fill, P::FillForeground);
        writeColor(w, "bgColor", fill, P::FillBackground);
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("borders"));
    w.writeAttribute(QStringLiteral("count"), QString::number(mBorders.size()));
    for (const Format& border : mBorders) {
        w.writeStartElement(QStringLiteral("border"));
        const int diagonal = border.property(P::BorderDiagonalType, 0).toInt();
        if (diagonal & 2)
            w.writeAttribute(QStringLiteral("diagonalUp"), QStringLiteral("1"));
        if (diagonal & 1)
            w.writeAttribute(QStringLiteral("diagonalDown"), QStringLiteral("1"));
        const std::pair<const char*, std::pair<P, P>> sides[] = {
            {"left", {P::BorderLeftStyle, P::BorderLeftColor}},
            {"right", {P::BorderRightStyle, P::BorderRightColor}},
            {"top", {P::BorderTopStyle, P::BorderTopColor}},
            {"bottom", {P::BorderBottomStyle, P::BorderBottomColor}},
            {"diagonal", {P::BorderDiagonalStyle, P::BorderDiagonalColor}}};
        for (const auto& side : sides) {
            w.writeStartElement(QLatin1String(side.first));
            const int style = border.property(side.second.first, 0).toInt();
            if (style > 0)
                w.writeAttribute(QStringLiteral("style"), keyword(kBorderStyles, style));
            writeColor(w, "color", border, side.second.second);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("cellStyleXfs"));
    w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("xf"));
    for (const char* attribute : {"numFmtId", "fontId", "fillId", "borderId"})
        w.writeAttribute(QLatin1String(attribute), QStringLiteral("0"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("cellXfs"));
    w.writeAttribute(QStringLiteral("count"), QString::number(mXfs.size()));
    for (const Format& f : mXfs) {
        w.writeStartElement(QStringLiteral("xf"));
        const int numFmt = f.hasProperty(P::NumFmtCode) ? mNumFmtIds.value(f.property(P::NumFmtCode).toString())
                                                        : f.property(P::NumFmtIndex, 0).toInt();
        w.writeAttribute(QStringLiteral("numFmtId"), QString::number(numFmt));
        w.writeAttribute(QStringLiteral("fontId"), QString::number(mFontIndex.value(f.fontKey())));
        w.writeAttribute(QStringLiteral("fillId"), QString::number(mFillIndex.value(f.fillKey())));
        w.writeAttribute(QStringLiteral("borderId"), QString::number(mBorderIndex.value(f.borderKey())));
        w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        if (numFmt)
            w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        if (f.hasFont())
            w.writeAttribute(QStringLiteral("applyFont"), QStringLiteral("1"));
        if (f.hasFill())
            w.writeAttribute(QStringLiteral("applyFill"), QStringLiteral("1"));
        if (f.hasBorder())
            w.writeAttribute(QStringLiteral("applyBorder"), QStringLiteral("1"));
        const bool aligned = f.hasProperty(P::AlignHorizontal) || f.hasProperty(P::AlignVertical) ||
                             f.hasProperty(P::TextWrap) || f.hasProperty(P::Rotation) || f.hasProperty(P::Indent) ||
                             f.hasProperty(P::ShrinkToFit);
        if (aligned)
            w.writeAttribute(QStringLiteral("applyAlignment"), QStringLiteral("1"));
        if (f.hasProperty(P::Locked))
            w.writeAttribute(QStringLiteral("applyProtection"), QStringLiteral("1"));
        if (aligned) {
            w.writeEmptyElement(QStringLiteral("alignment"));
            if (f.property(P::AlignHorizontal, 0).toInt() > 0)
                w.writeAttribute(QStringLiteral("horizontal"), keyword(kHorizontal, f.property(P::AlignHorizontal).toInt()));
            if (f.hasProperty(P::AlignVertical))
                w.writeAttribute(QStringLiteral("vertical"), keyword(kVertical, f.property(P::AlignVertical).toInt()));
            if (f.property(P::TextWrap).toBool())
                w.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
            if (f.property(P::Rotation, 0).toInt() != 0)
                w.writeAttribute(QStringLiteral("textRotation"), QString::number(f.property(P::Rotation).toInt()));
            if (f.property(P::Indent, 0).toInt() != 0)
                w.writeAttribute(QStringLiteral("indent"), QString::number(f.property(P::Indent).toInt()));
            if (f.property(P::ShrinkToFit).toBool())
                w.writeAttribute(QStringLiteral("shrinkToFit"), QStringLiteral("1"));
        }
        if (f.hasProperty(P::Locked)) {
            w.writeEmptyElement(QStringLiteral("protection"));
            w.writeAttribute(QStringLiteral("locked"), f.property(P::Locked).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("cellStyles"));
    w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("cellStyle"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
    w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
    w.writeEndElement();
    w.writeEndElement();
}

} // namespace jex::xlsx

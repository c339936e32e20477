#pragma once

// The styles part of a workbook: the cell formats read from a file, and the formats collected
// while a workbook is written, each split into its number format, font, fill and border.

#include <jex_core/xlsx/xlsx_format.h>

#include <QHash>
#include <QString>
#include <QVector>

class QXmlStreamWriter;

namespace jex::xlsx {

class PartReader;

class Styles {
public:
    Styles();

    bool readXml(PartReader& reader);
    // The format of a cell's style index; empty for the default and unknown indexes.
    Format cellFormat(int index) const;

    // The style index to write for a format (0 for a format without attributes).
    int xfIndex(const Format& format);
    void writeXml(QXmlStreamWriter& writer) const;

    // A font's attributes as the elements of a "font" or a rich-text run's "rPr".
    static void writeFontElements(QXmlStreamWriter& writer, const Format& format, bool run);
    // Reads the children of a "font" or "rPr" element into the format's font attributes.
    static bool readFontElements(PartReader& reader, Format& format);

private:
    QVector<Format> mReadFormats;

    QHash<QByteArray, int> mXfIndex;
    QVector<Format> mXfs;
    QHash<QByteArray, int> mFontIndex;
    QVector<Format> mFonts;
    QHash<QByteArray, int> mFillIndex;
    QVector<Format> mFills;
    QHash<QByteArray, int> mBorderIndex;
    QVector<Format> mBorders;
    QHash<QString, int> mNumFmtIds;
    QVector<QPair<int, QString>> mNumFmts;
};

} // namespace jex::xlsx

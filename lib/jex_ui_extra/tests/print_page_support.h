#pragma once

// What the tests of printed pages share: tables for print regions as script text, a picture
// file for image fields, the SVG tree of a page as comparable text, and a page drawn by
// librsvg's rsvg-convert.

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <string>

namespace jex::test {

// The script text of a CSV document "t" of the given rows and columns.
inline std::string csvDocument(int rows, int columns, const std::function<std::string(int, int)>& cell) {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            text += (c > 0 ? "," : "") + cell(r, c);
        text += "\\n";
    }
    return "var t = new CsvDocument(); t.parse(\"" + text + "\");\n";
}

inline std::string plainCell(int r, int c) { return "r" + std::to_string(r) + "c" + std::to_string(c); }
inline std::string numberCell(int r, int c) { return std::to_string(r * 100 + c) + ".25"; }
inline std::string wordsCell(int r, int c) { return "row " + std::to_string(r) + " has words " + std::to_string(c); }
inline std::string richCell(int r, int c) { return "<b>r" + std::to_string(r) + "</b> c" + std::to_string(c); }
inline std::string keyCell(int r, int c) { return c == 0 ? std::string(1, char('A' + r / 4)) : plainCell(r, c); }

// The tree as text: elements with their attributes in name order and their texts, so that
// two serialisations compare whatever their attribute order and indentation.
inline QString canonical(const QDomNode& node) {
    QString out;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) {
            out += QStringLiteral("'%1'").arg(child.nodeValue());
        } else if (child.isElement()) {
            const QDomNamedNodeMap attributes = child.attributes();
            QStringList pairs;
            for (int i = 0; i < attributes.count(); ++i)
                pairs << attributes.item(i).nodeName() + QLatin1Char('=') + attributes.item(i).nodeValue();
            std::sort(pairs.begin(), pairs.end());
            out += QStringLiteral("<%1 %2>%3</>").arg(child.nodeName(), pairs.join(QLatin1Char(' ')), canonical(child));
        }
    }
    return out;
}

inline QString canonicalBytes(const QByteArray& bytes) {
    QDomDocument dom;
    dom.setContent(bytes, false);
    return canonical(dom);
}

// The script with each PICTURE standing for the URL of a 24 by 16 picture file written in dir.
inline std::string withPicture(std::string script, const QTemporaryDir& dir) {
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(QColor(20, 40, 220));
    const QString path = dir.filePath(QStringLiteral("p.png"));
    EXPECT_TRUE(picture.save(path, "PNG"));
    const std::string url = QUrl::fromLocalFile(path).toString().toStdString();
    for (std::size_t at; (at = script.find("PICTURE")) != std::string::npos;)
        script.replace(at, 7, url);
    return script;
}

// The page drawn by rsvg-convert at 96 dots per inch.
inline QImage renderedByRsvg(const QByteArray& svg) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("page.svg"));
    const QString out = dir.filePath(QStringLiteral("page.png"));
    QFile file(in);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
    file.close();
    QProcess process;
    process.start(QStringLiteral("/usr/bin/rsvg-convert"), {QStringLiteral("-o"), out, in});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QImage(out);
}

} // namespace jex::test

#include "xlsx_shared_strings.h"

#include "xlsx_part_reader.h"
#include "xlsx_styles.h"

#include <QXmlStreamWriter>

namespace jex::xlsx {

int SharedStrings::add(const RichString& text) {
    ++mReferences;
    if (!text.isRichString()) {
        const QString plain = text.toPlainString();
        const auto found = mPlain.constFind(plain);
        if (found != mPlain.constEnd())
            return found.value();
        mPlain.insert(plain, mStrings.size());
        mStrings.push_back(RichString(plain));
        return mStrings.size() - 1;
    }
    mStrings.push_back(text);
    return mStrings.size() - 1;
}

void SharedStrings::writeText(QXmlStreamWriter& writer, const QString& text) {
    writer.writeStartElement(QStringLiteral("t"));
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        writer.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    writer.writeCharacters(text);
    writer.writeEndElement();
}

bool SharedStrings::readRichString(PartReader& reader, RichString& text) {
    const QString end = reader.name().toString();
    while (reader.next() && !(reader.isEndElement() && reader.name() == end)) {
        if (reader.starts(QLatin1String("t"))) {
            text.addRun(reader.text(), Format());
        } else if (reader.starts(QLatin1String("r"))) {
            Format font;
            QString runText;
            while (reader.next() && !reader.ends(QLatin1String("r"))) {
                if (reader.starts(QLatin1String("rPr")))
                    Styles::readFontElements(reader, font);
                else if (reader.starts(QLatin1String("t")))
                    runText += reader.text();
            }
            text.addRun(runText, font);
        } else if (reader.starts(QLatin1String("rPh")) || reader.starts(QLatin1String("phoneticPr"))) {
            reader.skip();
        }
    }
    return !reader.hasError();
}

bool SharedStrings::readXml(PartReader& reader) {
    while (reader.next()) {
        if (reader.starts(QLatin1String("si"))) {
            RichString text;
            if (!readRichString(reader, text))
                return false;
            mStrings.push_back(text);
        }
    }
    return !reader.hasError();
}

void SharedStrings::writeXml(QXmlStreamWriter& w) const {
    w.writeStartElement(QStringLiteral("sst"));
    w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeAttribute(QStringLiteral("count"), QString::number(mReferences));
    w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(mStrings.size()));
    for (const RichString& text : mStrings) {
        w.writeStartElement(QStringLiteral("si"));
        if (!text.isRichString()) {
            writeText(w, text.toPlainString());
        } else {
            for (const RichRun& run : text.runs()) {
                w.writeStartElement(QStringLiteral("r"));
                if (!run.font.isEmpty()) {
                    w.writeStartElement(QStringLiteral("rPr"));
                    Styles::writeFontElements(w, run.font, true);
                    w.writeEndElement();
                }
                writeText(w, run.text);
                w.writeEndElement();
            }
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

} // namespace jex::xlsx

#pragma once

// The shared-strings part: the texts that string cells refer to by index.

#include <jex_core/xlsx/xlsx_cell.h>

#include <QHash>
#include <QVector>

class QXmlStreamWriter;

namespace jex::xlsx {

class PartReader;

class SharedStrings {
public:
    // The index of the text; plain texts are stored once.
    int add(const RichString& text);
    const RichString* at(int index) const {
        return index >= 0 && index < mStrings.size() ? &mStrings[index] : nullptr;
    }
    bool isEmpty() const { return mStrings.isEmpty(); }

    bool readXml(PartReader& reader);
    void writeXml(QXmlStreamWriter& writer) const;

    // A run's text element, keeping leading and trailing blanks.
    static void writeText(QXmlStreamWriter& writer, const QString& text);
    // Reads an "si" or "is" element's runs (phonetic runs left out); the reader stands on it.
    static bool readRichString(PartReader& reader, RichString& text);

private:
    QVector<RichString> mStrings;
    QHash<QString, int> mPlain;
    int mReferences = 0;
};

} // namespace jex::xlsx

#include "extras/spread_xml_stream.h"

#include <QRegularExpression>

namespace jex::objects::spread {

namespace {

// The text's UTF-8 bytes, with the encoding its declaration names (if any) made UTF-8's.
QByteArray utf8Of(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (!bytes.startsWith("<?xml"))
        return bytes;
    const int end = bytes.indexOf("?>");
    if (end < 0)
        return bytes;
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    QString declaration = QString::fromUtf8(bytes.left(end));
    declaration.replace(encoding, QStringLiteral("encoding=\"UTF-8\""));
    return declaration.toUtf8() + bytes.mid(end);
}

} // namespace

SpreadXmlStream::SpreadXmlStream(const QByteArray& bytes) : mBytes(bytes), mBuffer(&mBytes) {
    // From a device the reader decodes what it reads as it goes; from bytes it would decode them
    // all at once.
    mBuffer.open(QIODevice::ReadOnly);
    mReader.setDevice(&mBuffer);
}

SpreadXmlStream::SpreadXmlStream(const QString& text) : SpreadXmlStream(utf8Of(text)) {}

bool SpreadXmlStream::deeper() {
    if (++mDepth <= SpreadXmlTree::MAX_DEPTH)
        return true;
    mReader.raiseError(QStringLiteral("elements nest deeper than %1").arg(SpreadXmlTree::MAX_DEPTH));
    return false;
}

bool SpreadXmlStream::documentElement() {
    while (!mReader.atEnd()) {
        switch (mReader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!mReader.entityDeclarations().isEmpty())
                mReader.raiseError(QStringLiteral("the document declares entities"));
            break;
        case QXmlStreamReader::StartElement: return deeper();
        default: break;
        }
    }
    return false;
}

bool SpreadXmlStream::nextChild() {
    while (!mReader.atEnd()) {
        switch (mReader.readNext()) {
        case QXmlStreamReader::StartElement: return deeper();
        case QXmlStreamReader::EndElement: --mDepth; return false;
        default: break;
        }
    }
    return false;
}

void SpreadXmlStream::skip() {
    const int depth = mDepth;
    while (!mReader.atEnd()) {
        switch (mReader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!deeper())
                return;
            break;
        case QXmlStreamReader::EndElement:
            if (--mDepth < depth)
                return;
            break;
        default: break;
        }
    }
}

SpreadXmlElement SpreadXmlStream::read(SpreadXmlTree& tree, const SpreadXmlElement& parent) {
    const SpreadXmlElement element = tree.read(mReader, parent, mDepth);
    --mDepth;
    return element;
}

SpreadXmlElement SpreadXmlStream::start(SpreadXmlTree& tree, const SpreadXmlElement& parent) {
    return tree.start(mReader, parent);
}

bool SpreadXmlStream::finish() {
    while (!mReader.atEnd())
        mReader.readNext();
    return !mReader.hasError();
}

QString SpreadXmlStream::failure() const {
    return QStringLiteral("line %1, column %2: %3")
        .arg(mReader.lineNumber())
        .arg(mReader.columnNumber())
        .arg(mReader.errorString());
}

} // namespace jex::objects::spread

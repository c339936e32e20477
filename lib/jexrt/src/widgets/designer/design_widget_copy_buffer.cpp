// The copy buffer on the clipboard: a big-endian QDataStream of the bounding rectangle, the
// object records and the XML fragment of their script. Any program can put this format on
// the clipboard, so the reader stops at the first stream error and refuses buffers beyond
// fixed limits of records and nesting.

#include <jexrt/widgets/design_widget.h>

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QMimeData>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

namespace jex {

namespace {

void writeCopyRecord(QDataStream& stream, const DesignWidget::CopyObjectInfo& info) {
    stream << info.name.str().q_str() << info.className.str().q_str() << info.rect << info.propertyText
           << qint32(info.children.size());
    for (const DesignWidget::CopyObjectInfo& child : info.children)
        writeCopyRecord(stream, child);
}

// Reads one record and its children; false at a stream error or beyond the limits, where
// `budget` counts the records still allowed.
bool readCopyRecord(QDataStream& stream, DesignWidget::CopyObjectInfo& info, int depth, int& budget) {
    if (depth > DesignWidget::maxCopyBufferDepth || --budget < 0)
        return false;
    QString name;
    QString className;
    qint32 count = 0;
    stream >> name >> className >> info.rect >> info.propertyText >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > budget)
        return false;
    info.name = symbol_t(string_t(name));
    info.className = qname_t::fromString(string_t(className));
    info.children.clear();
    for (qint32 i = 0; i < count; ++i) {
        DesignWidget::CopyObjectInfo child;
        if (!readCopyRecord(stream, child, depth + 1, budget))
            return false;
        info.children.append(std::move(child));
    }
    return true;
}

// The fragment keeps its whitespace-only text nodes, the line breaks and indents between the
// copied statements: a paste writes the copied source text itself.
bool readFragment(const QString& fragment, QDomDocument& document) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(fragment);
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"), true);
    return document.setContent(&source, &reader);
    QT_WARNING_POP
}

const QMimeData* clipboardData() {
    return QApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

} // namespace

QDataStream& operator<<(QDataStream& stream, const DesignWidget::CopyObjectInfo& info) {
    writeCopyRecord(stream, info);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, DesignWidget::CopyObjectInfo& info) {
    int budget = DesignWidget::maxCopyBufferRecords;
    if (!readCopyRecord(stream, info, 1, budget) && stream.status() == QDataStream::Ok)
        stream.setStatus(QDataStream::ReadCorruptData);
    return stream;
}

QByteArray DesignWidget::encodeCopyBuffer(const QRect& rect, const QList<CopyObjectInfo>& objects,
                                          const QDomDocument& document) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << rect << qint32(objects.size());
    for (const CopyObjectInfo& info : objects)
        writeCopyRecord(stream, info);
    stream << document.toString(-1);
    return bytes;
}

bool DesignWidget::decodeCopyBuffer(const QByteArray& bytes, QRect& rect, QList<CopyObjectInfo>& objects,
                                    QDomDocument& document) {
    QDataStream stream(bytes);
    QRect bounds;
    qint32 count = 0;
    stream >> bounds >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > maxCopyBufferRecords)
        return false;
    QList<CopyObjectInfo> records;
    int budget = maxCopyBufferRecords;
    for (qint32 i = 0; i < count; ++i) {
        CopyObjectInfo info;
        if (!readCopyRecord(stream, info, 1, budget))
            return false;
        records.append(std::move(info));
    }
    QString fragment;
    stream >> fragment;
    if (stream.status() != QDataStream::Ok)
        return false;
    rect = bounds;
    objects = std::move(records);
    document.clear();
    if (!readFragment(fragment, document))
        document.clear();
    return true;
}

bool DesignWidget::hasCopyBufferInClipboard() const {
    const QMimeData* data = clipboardData();
    return data && data->hasFormat(QLatin1String(copyBufferMimeType()));
}

bool DesignWidget::getCopyBufferFromClipboard(QRect& rect, QList<CopyObjectInfo>& objects,
                                              QDomDocument& document) const {
    const QMimeData* data = clipboardData();
    return data && decodeCopyBuffer(data->data(QLatin1String(copyBufferMimeType())), rect, objects, document);
}

bool DesignWidget::getRectFromClipboard(QRect& rect) const {
    const QMimeData* data = clipboardData();
    if (!data)
        return false;
    QDataStream stream(data->data(QLatin1String(copyBufferMimeType())));
    QRect bounds;
    stream >> bounds;
    if (stream.status() != QDataStream::Ok)
        return false;
    rect = bounds;
    return true;
}

void DesignWidget::setCopyBufferToClipboard(const QRect& rect, const QList<CopyObjectInfo>& objects,
                                            const QDomDocument& document) {
    auto* data = new QMimeData();
    data->setData(QLatin1String(copyBufferMimeType()), encodeCopyBuffer(rect, objects, document));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace jex

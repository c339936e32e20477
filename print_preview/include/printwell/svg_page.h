#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// One page of a print stream: its data (SVG text, or the opaque EMF or ESC/P bytes), the images
// its SVG names, its type and the raw chunk bytes it was read from. A plain value: copies
// share their containers implicitly and own them outright.
class SvgPage
{
public:
    struct ImageInfo
    {
        QByteArray data;
        QString mimeType;
    };

    // The page chunk types of the stream.
    enum Type { Emf = 2, Escp = 3, Svg = 4 };

    SvgPage() = default;
    SvgPage(QByteArray data, QMap<QString, ImageInfo> images, Type type, QByteArray stream);

    QByteArray data() const { return m_data; }
    void setData(const QByteArray& data) { m_data = data; }
    QMap<QString, ImageInfo> images() const { return m_images; }
    void setImages(const QMap<QString, ImageInfo>& images) { m_images = images; }
    Type type() const { return m_type; }
    QByteArray stream() const { return m_stream; }
    void setStream(const QByteArray& stream) { m_stream = stream; }

    // The self-contained SVG text: images inlined as data URIs, texts keeping their blanks,
    // and nothing left that runs code or reaches outside the page; a page that is no
    // well-formed XML, or nests deeper than its readers walk, as it came (the page view shows it
    // as a page that says why).
    QByteArray flatData() const;

    // Why an SVG page's flat data cannot be shown (it is empty, no well-formed XML, nests deeper
    // than its readers walk, or is no SVG), in the words the page view says it with; empty when
    // it can be.
    static QString faultOf(const QByteArray& flat);
    // The A4 page shown in place of the page `number` (from 1) that cannot be, saying why.
    static QByteArray notShownPage(int number, const QString& why);

private:
    QByteArray m_data;
    QMap<QString, ImageInfo> m_images;
    Type m_type = Svg;
    QByteArray m_stream;
};

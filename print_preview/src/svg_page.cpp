#include <printwell/svg_page.h>

#include "svg_sanitizer.h"

#include <QDomDocument>

namespace {

QByteArray placeholder(const char* message)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
                      "<svg width=\"210mm\" height=\"297mm\" viewBox=\"0 0 800 1131\" "
                      "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "version=\"1.2\" baseProfile=\"tiny\"><defs/><text x=\"10\" y=\"20\">")
        + message + "</text></svg>";
}

} // namespace

SvgPage::SvgPage(QByteArray data, QMap<QString, ImageInfo> images, Type type, QByteArray stream)
    : m_data(std::move(data))
    , m_images(std::move(images))
    , m_type(type)
    , m_stream(std::move(stream))
{
}

QByteArray SvgPage::flatData() const
{
    if (m_type == Emf)
        return placeholder("EMF is not supported");
    if (m_type == Escp)
        return placeholder("ESC/P is not supported");

    QDomDocument doc;
    if (!doc.setContent(m_data, false))
        return QByteArray();
    const QDomElement root = doc.documentElement();
    const QString href = QStringLiteral("xlink:href");
    const QDomNodeList images = root.elementsByTagName(QStringLiteral("image"));
    for (int i = 0; i < images.count(); ++i) {
        QDomElement image = images.at(i).toElement();
        const auto it = m_images.constFind(image.attribute(href));
        if (it != m_images.constEnd())
            image.setAttribute(href, QStringLiteral("data:%1;base64,%2")
                                         .arg(it->mimeType, QString::fromLatin1(it->data.toBase64())));
    }
    const QDomNodeList texts = root.elementsByTagName(QStringLiteral("text"));
    for (int i = 0; i < texts.count(); ++i)
        texts.at(i).toElement().setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    sanitizeSvg(doc);
    return doc.toByteArray(1);
}

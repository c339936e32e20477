#include <printwell/svg_page.h>

#include "page_placeholder.h"
#include "svg_reading.h"
#include "svg_sanitizer.h"

#include <QCoreApplication>
#include <QDomDocument>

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
        return placeholderPage({QStringLiteral("EMF is not supported")});
    if (m_type == Escp)
        return placeholderPage({QStringLiteral("ESC/P is not supported")});

    // A page that cannot be read goes on as it came: the page view shows it as a page that
    // says why, in the words of the reader.
    QDomDocument doc;
    if (!readSvg(doc, m_data))
        return m_data;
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

QString SvgPage::faultOf(const QByteArray& flat)
{
    QString svg = QString::fromUtf8(flat);
    return svgPageFault(svg);
}

QByteArray SvgPage::notShownPage(int number, const QString& why)
{
    return placeholderPage({QCoreApplication::translate("QSvgPageView", "Page %1 cannot be shown:").arg(number), why});
}

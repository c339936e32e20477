#include "svg_sanitizer.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QRegularExpression>
#include <QVector>

namespace {

QString localName(const QString& qualified)
{
    return qualified.mid(qualified.indexOf(QLatin1Char(':')) + 1).toLower();
}

bool isAnimation(const QString& name)
{
    return name == QLatin1String("set") || name.startsWith(QLatin1String("animate"));
}

bool isHandlerName(const QString& name)
{
    return localName(name).startsWith(QLatin1String("on"));
}

// Links that stay inside the document: a fragment, an embedded picture, or an image name of
// the stream itself (inlined by the page, or left as an inert name when the page lacks it).
bool isSafeLink(const QString& value)
{
    static const QRegularExpression streamImage(QStringLiteral("^\\d{8}\\.(png|jpg|bmp)$"));
    const QString v = value.trimmed();
    return v.startsWith(QLatin1Char('#')) || v.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive)
        || streamImage.match(v).hasMatch();
}

// A CSS url() that names anything but a fragment of the document.
bool hasExternalUrl(const QString& value)
{
    static const QRegularExpression url(QStringLiteral("url\\s*\\(\\s*['\"]?\\s*([^#'\"\\s)])"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression import(QStringLiteral("@import"), QRegularExpression::CaseInsensitiveOption);
    return url.match(value).hasMatch() || import.match(value).hasMatch();
}

bool dropElement(const QDomElement& e)
{
    const QString name = localName(e.tagName());
    if (name == QLatin1String("script") || name == QLatin1String("foreignobject"))
        return true;
    if (name == QLatin1String("style"))
        return hasExternalUrl(e.text());
    if (isAnimation(name)) {
        const QString target = localName(e.attribute(QStringLiteral("attributeName")));
        return target == QLatin1String("href") || target.startsWith(QLatin1String("on"))
            || target == QLatin1String("style");
    }
    return false;
}

void cleanAttributes(QDomElement& e)
{
    const QDomNamedNodeMap attributes = e.attributes();
    QStringList unsafe;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        const QString name = a.name();
        const QString local = localName(name);
        if (isHandlerName(name) || name == QLatin1String("xml:base")
            || (local == QLatin1String("href") && !isSafeLink(a.value())) || hasExternalUrl(a.value()))
            unsafe << name;
    }
    for (const QString& name : unsafe)
        e.removeAttribute(name);
}

// Iterative, so that a deeply nested document cannot exhaust the stack.
void cleanTree(QDomNode root)
{
    QVector<QDomNode> pending{root};
    while (!pending.isEmpty()) {
        QDomNode node = pending.takeLast();
        QDomNode child = node.firstChild();
        while (!child.isNull()) {
            QDomNode next = child.nextSibling();
            if (child.isProcessingInstruction()) {
                // Style-sheet instructions load outside files; the XML declaration stays.
                if (child.toProcessingInstruction().target() != QLatin1String("xml"))
                    node.removeChild(child);
            } else if (child.isElement()) {
                QDomElement e = child.toElement();
                if (dropElement(e)) {
                    node.removeChild(child);
                } else {
                    cleanAttributes(e);
                    pending.append(e);
                }
            }
            child = next;
        }
    }
}

} // namespace

void sanitizeSvg(QDomDocument& doc)
{
    cleanTree(doc);
}

// The optional style as the widget's sheet gets it: every picture that the text names with
// url(...) is loaded as an Image loads it (through the actor's resource loader, with its
// rules for files and its size limit, and decoded under the picture size cap) and handed to
// Qt in a temporary file of its own, so that Qt itself never opens what a script named.
// CSS escapes are undone first: no spelling of "url(" slips past.

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/image_object.h>

#include <jexrt/runtime/variant.h>

#include <QDir>
#include <QTemporaryFile>

#include <utility>

namespace jex::objects::ui {

namespace {

bool isHex(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// The text with its CSS escapes undone: a backslash with up to six hexadecimal digits (and
// one white space after them) is that character, one before a line end is nothing, one
// before any other character is that character.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        int j = i + 1;
        uint code = 0;
        while (j < text.size() && j - i <= 6 && isHex(text[j]))
            code = code * 16 + uint(QString(text[j++]).toUInt(nullptr, 16));
        if (j > i + 1) {
            if (j < text.size() && text[j].isSpace())
                ++j;
            out += code == 0 || code > 0x10FFFF ? QString(QChar(0xFFFD)) : QString::fromUcs4(&code, 1);
        } else if (text[j] != QLatin1Char('\n')) {
            out += text[j++];
        } else {
            ++j;
        }
        i = j - 1;
    }
    return out;
}

// The argument of the url( that ends before `from`, and the position after its ")"; -1
// when the text ends first.
int urlArgument(const QString& text, int from, QString& argument) {
    int i = from;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
        const int close = text.indexOf(text[i], i + 1);
        if (close < 0)
            return -1;
        argument = text.mid(i + 1, close - i - 1);
        i = close + 1;
        while (i < text.size() && text[i].isSpace())
            ++i;
        return i < text.size() && text[i] == QLatin1Char(')') ? i + 1 : -1;
    }
    const int close = text.indexOf(QLatin1Char(')'), i);
    if (close < 0)
        return -1;
    argument = text.mid(i, close - i).trimmed();
    return close + 1;
}

} // namespace

DisplayObject::ResolvedStyle DisplayObject::resolveStyleResources(const QString& style) {
    ResolvedStyle resolved;
    const QString text = unescaped(style);
    static const QLatin1String kUrl("url(");
    int done = 0;
    for (int at = text.indexOf(kUrl, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(kUrl, done, Qt::CaseInsensitive)) {
        resolved.text += text.midRef(done, at - done);
        QString reference;
        const int end = urlArgument(text, at + kUrl.size(), reference);
        // A reference without its end names nothing Qt would open: the rest is left out.
        if (end < 0) {
            done = text.size();
            break;
        }
        done = end;
        // The program's own resources are read by Qt as they are.
        if (reference.startsWith(QLatin1Char(':'))) {
            resolved.text += QStringLiteral("url(") + reference + QLatin1Char(')');
            continue;
        }
        const Reference::Local<IJEXObject> image =
            ImageObject::fromStream(context(), Variant(Primitive::String(string_t(reference))));
        auto file = std::make_unique<QTemporaryFile>();
        if (!image || !file->open() || !static_cast<const ImageObject&>(*image).getQPixmap().save(file.get(), "PNG")) {
            resolved.text += QStringLiteral("url()");
            continue;
        }
        file->close();
        resolved.text += QStringLiteral("url(") + QDir::fromNativeSeparators(file->fileName()) + QLatin1Char(')');
        resolved.files.push_back(std::move(file));
    }
    resolved.text += text.midRef(done);
    return resolved;
}

} // namespace jex::objects::ui

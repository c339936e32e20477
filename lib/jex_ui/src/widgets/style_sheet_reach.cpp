#include <jex_ui/widgets/style_sheet_reach.h>

#include <QMetaObject>
#include <QStringList>
#include <QWidget>

namespace jex::objects::ui {

namespace {

// The names a type selector matches the widget by: its class and those it derives from, with
// namespaces written as style sheets write them.
QStringList classNamesOf(const QWidget& widget) {
    QStringList names;
    for (const QMetaObject* meta = widget.metaObject(); meta; meta = meta->superClass())
        names << QString::fromLatin1(meta->className()).replace(QLatin1String("::"), QLatin1String("--"));
    return names;
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// Moves past the comment or string starting at i; false when it does not end.
bool skipCommentOrString(const QString& text, int& i) {
    if (text[i] == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('*')) {
        const int end = text.indexOf(QLatin1String("*/"), i + 2);
        i = end < 0 ? text.size() : end + 2;
        return end >= 0;
    }
    const QChar quote = text[i];
    for (++i; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\'))
            ++i;
        else if (text[i] == quote) {
            ++i;
            return true;
        }
    }
    return false;
}

bool startsCommentOrString(const QString& text, int i) {
    const QChar c = text[i];
    return c == QLatin1Char('"') || c == QLatin1Char('\'') ||
           (c == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('*'));
}

struct Target {
    QStringList classes;
    QString name;

    bool isClass(const QString& type) const { return classes.contains(type, Qt::CaseInsensitive); }
};

// One compound selector (type, ids, classes, attributes, states) against the widget itself.
bool compoundMayStyle(QStringView compound, const Target& target) {
    if (compound.contains(QLatin1Char('\\')))
        return true; // escaped names are not read here
    int i = 0;
    while (i < compound.size() && isNameChar(compound[i]))
        ++i;
    if (i > 0 && !target.isClass(compound.left(i).toString()))
        return false;
    int brackets = 0;
    for (; i < compound.size(); ++i) {
        const QChar c = compound[i];
        if (c == QLatin1Char('['))
            ++brackets;
        else if (c == QLatin1Char(']'))
            --brackets;
        if (brackets > 0)
            continue;
        if (c == QLatin1Char(':') && i + 1 < compound.size() && compound[i + 1] == QLatin1Char(':'))
            return false; // a part of the widget: its own box is not styled
        if (c == QLatin1Char('#') || c == QLatin1Char('.')) {
            int end = i + 1;
            while (end < compound.size() && isNameChar(compound[end]))
                ++end;
            const QString word = compound.mid(i + 1, end - i - 1).toString();
            const bool matches = c == QLatin1Char('#') ? word.compare(target.name, Qt::CaseInsensitive) == 0
                                                       : target.isClass(word);
            if (!matches)
                return false;
            i = end - 1;
        }
    }
    return true;
}

bool isCombinator(QChar c) {
    return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~');
}

// A selector list: any selector whose last compound may style the widget reaches it.
bool selectorsMayStyle(const QString& selectors, const Target& target) {
    if (selectors.contains(QLatin1Char('@')))
        return true;
    int brackets = 0;
    int start = 0;
    int end = 0;
    bool broken = false;
    for (int i = 0; i <= selectors.size(); ++i) {
        const QChar c = i < selectors.size() ? selectors[i] : QChar(QLatin1Char(','));
        if (brackets == 0 && c == QLatin1Char(',')) {
            if (end <= start || compoundMayStyle(QStringView(selectors).mid(start, end - start), target))
                return true;
            start = end = i + 1;
            broken = false;
            continue;
        }
        if (brackets == 0 && isCombinator(c)) {
            broken = true;
            continue;
        }
        if (broken) {
            start = i;
            broken = false;
        }
        end = i + 1;
        if (c == QLatin1Char('['))
            ++brackets;
        else if (c == QLatin1Char(']') && brackets > 0)
            --brackets;
    }
    return false;
}

} // namespace

bool styleSheetMayStyle(const QString& sheet, const QWidget& widget) {
    const Target target{classNamesOf(widget), widget.objectName()};
    QString selectors;
    int i = 0;
    while (i < sheet.size()) {
        selectors.clear();
        while (i < sheet.size() && sheet[i] != QLatin1Char('{')) {
            if (sheet[i] == QLatin1Char('}'))
                return true;
            if (startsCommentOrString(sheet, i)) {
                const int start = i;
                if (!skipCommentOrString(sheet, i))
                    return true;
                if (sheet[start] != QLatin1Char('/'))
                    selectors += QStringView(sheet).mid(start, i - start);
                else
                    selectors += QLatin1Char(' ');
                continue;
            }
            selectors += sheet[i++];
        }
        // Declarations with no selector style the widget the sheet is set on and all below it.
        if (i == sheet.size())
            return !selectors.trimmed().isEmpty();
        int depth = 1;
        for (++i; i < sheet.size() && depth > 0;) {
            if (startsCommentOrString(sheet, i)) {
                if (!skipCommentOrString(sheet, i))
                    return true;
                continue;
            }
            depth += sheet[i] == QLatin1Char('{') ? 1 : sheet[i] == QLatin1Char('}') ? -1 : 0;
            ++i;
        }
        if (depth > 0 || selectors.trimmed().isEmpty() || selectorsMayStyle(selectors.trimmed(), target))
            return true;
    }
    return false;
}

} // namespace jex::objects::ui

// The help's question to the script editor: which class or member the words at the caret name.
// A member whose class is not known (one of a call's result among them) is asked as the chain
// of words itself.
// The chain of words ("form1.label1.title", "JEX::Common::UI::Label") is read around the caret
// and resolved by the completion source against the outline where the caret stands.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include "qsci_apis_jex_names.h"

#include <jexc/common/tokenizer.h>

namespace jex {

namespace {

// As the compiler reads names: every unit from U+0080 up belongs to one, a surrogate too.
bool isNameChar(QChar c) {
    return compiler::common::Tokenizer::isNamedTokenSecondChar(c.unicode());
}

// Where the brackets closed at `close` (a call's or a subscript's) open; -1 when none opens them.
int openingOf(const QString& text, int close) {
    int depth = 0;
    for (int i = close; i >= 0; --i) {
        if (text[i] == QLatin1Char(')') || text[i] == QLatin1Char(']'))
            ++depth;
        else if ((text[i] == QLatin1Char('(') || text[i] == QLatin1Char('[')) && --depth == 0)
            return i;
    }
    return -1;
}

// The words of a chain, split at its dots outside brackets; a call keeps its parentheses
// without its arguments ("getItem()"), a subscript its brackets and what they hold.
QStringList wordsOf(const QStringRef& chain) {
    QStringList words{QString()};
    QString open;
    for (const QChar c : chain) {
        const bool inCall = open.contains(QLatin1Char('('));
        if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            open += c;
        } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && !open.isEmpty()) {
            open.chop(1);
        } else if (c == QLatin1Char('.') && open.isEmpty()) {
            words << QString();
            continue;
        }
        if (!inCall || !open.contains(QLatin1Char('(')))
            words.last() += c;
    }
    return words;
}

// Where the name ending before `end` begins.
int nameStart(const QString& text, int end) {
    while (end > 0 && isNameChar(text[end - 1]))
        --end;
    return end;
}

// The chain of words that the name at `index` ends, each word with its subscripts; its
// qualified name whole, wherever in it the index stands. Empty between names. `typeName`: the
// chain stands where a type does, after "new" or before a declared name.
QStringList chainAt(const QString& line, int index, bool& typeName) {
    typeName = false;
    const int size = line.size();
    index = qBound(0, index, size);
    const bool onName = index < size && isNameChar(line[index]);
    if (!onName && (index == 0 || !isNameChar(line[index - 1])))
        return {};
    int begin = nameStart(line, index);
    int end = index;
    while (end < size && isNameChar(line[end]))
        ++end;
    while (end + 2 < size && line.midRef(end, 2) == QLatin1String("::") && isNameChar(line[end + 2])) {
        end += 2;
        while (end < size && isNameChar(line[end]))
            ++end;
    }
    for (;;) {
        if (begin >= 3 && line.midRef(begin - 2, 2) == QLatin1String("::") && isNameChar(line[begin - 3])) {
            begin = nameStart(line, begin - 2);
            continue;
        }
        if (begin >= 2 && line[begin - 1] == QLatin1Char('.')) {
            int before = begin - 1;
            // A subscript or a call of the word before the dot stays with that word.
            while (line[before - 1] == QLatin1Char(']') || line[before - 1] == QLatin1Char(')')) {
                const int open = openingOf(line, before - 1);
                if (open <= 0)
                    break;
                before = open;
            }
            if (before > 0 && isNameChar(line[before - 1])) {
                begin = nameStart(line, before);
                continue;
            }
        }
        break;
    }
    const QStringRef ahead = line.midRef(end).trimmed();
    const QString behind = line.left(begin).trimmed();
    typeName = (!ahead.isEmpty() && isNameChar(ahead.at(0))) ||
               (behind.endsWith(QLatin1String("new")) &&
                (behind.size() == 3 || !isNameChar(behind.at(behind.size() - 4))));
    return wordsOf(line.midRef(begin, end - begin));
}

} // namespace

QString QCodeEditorScintilla::helpKey() {
    const QString selected = selectedText();
    int line = 0;
    int index = 0;
    mEditor->getCursorPosition(&line, &index);
    bool typeName = false;
    QStringList chain;
    if (selected.isEmpty()) {
        QString text = mEditor->text(line);
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        chain = chainAt(text, index, typeName);
    } else if (!selected.contains(QLatin1Char('\n'))) {
        chain = selected.trimmed().split(QLatin1Char('.'));
    }
    if (chain.isEmpty())
        return selected.trimmed();
    const QString word = withoutSubscripts(chain.last());
    if (!mApis)
        return word;
    // The outline and the elements where the caret stands, as they are now.
    parseDocument(false);
    const QString key = mApis->helpKey(chain, typeName);
    if (!key.isEmpty() || chain.size() == 1)
        return key.isEmpty() ? word : key;
    // A member of a chain whose class is not known: the chain as written, which the help names.
    QStringList words;
    for (const QString& part : chain)
        words << withoutSubscripts(part);
    return words.join(QLatin1Char('.'));
}

} // namespace jex

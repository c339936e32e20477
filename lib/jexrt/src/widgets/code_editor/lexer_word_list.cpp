#include <jexrt/widgets/code_editor/lexer_word_list.h>

namespace jex {

QByteArray asciiLower(const QByteArray& bytes) {
    QByteArray lowered = bytes;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lowered;
}

void LexerWordList::set(const QByteArray& words, bool lower) {
    mWords.clear();
    mPrefixes.clear();
    mEntries.clear();
    for (QByteArray word : words.simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        if (lower)
            word = asciiLower(word);
        mEntries.append(word);
        if (word.startsWith('^'))
            mPrefixes.append(word.mid(1));
        else
            mWords.insert(word);
    }
}

bool LexerWordList::contains(const QByteArray& word) const {
    if (mWords.contains(word))
        return true;
    for (const QByteArray& prefix : mPrefixes)
        if (word.startsWith(prefix))
            return true;
    return false;
}

} // namespace jex

#pragma once

// A keyword set as the editing component matches it: blank-separated words; an entry that
// begins with "^" matches every word that begins with the rest of it.

#include <QByteArray>
#include <QList>
#include <QSet>

namespace jex {

// The letters A to Z lowered; every other byte (UTF-8 sequences among them) kept.
QByteArray asciiLower(const QByteArray& bytes);

class LexerWordList {
public:
    // Entries are lowered (ASCII) when `lower` is set, for sets matched without regard to case.
    void set(const QByteArray& words, bool lower);
    bool contains(const QByteArray& word) const;
    bool isEmpty() const { return mWords.isEmpty() && mPrefixes.isEmpty(); }
    // The entries in their order, for plain substring searches.
    const QList<QByteArray>& entries() const { return mEntries; }

private:
    QSet<QByteArray> mWords;
    QList<QByteArray> mPrefixes;
    QList<QByteArray> mEntries;
};

} // namespace jex

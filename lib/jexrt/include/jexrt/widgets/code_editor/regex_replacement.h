#pragma once

// The replacement text of a regular-expression Replace: read once, then written out for each
// match with the groups it names. "\0" to "\9" and "$0" to "$99" (the longest number the
// pattern has a group for) name groups, "$&" the whole match; "\\" and "$$" write themselves
// once, "\n", "\r" and "\t" their characters. A reference to a group the pattern does not
// have, and any other escape, is written as it stands. Used by the editor's search bar and the
// IDE's search view.

#include <QString>
#include <QVector>

namespace jex {

class RegexReplacement {
public:
    // `groupCount`: the pattern's capturing groups (the whole match not counted).
    RegexReplacement(const QString& text, int groupCount);

    // Whether what is written depends on the match.
    bool namesGroups() const { return mNamesGroups; }
    // The text for one match: `group(n)` gives the text of group n (0: the whole match), empty
    // for a group that took part in no match.
    template <typename Group>
    QString expand(const Group& group) const {
        QString text;
        for (const Piece& piece : mPieces)
            text += piece.group < 0 ? piece.literal : group(piece.group);
        return text;
    }

private:
    struct Piece {
        QString literal;
        int group = -1; // the group written, or -1 for the literal
    };
    void appendLiteral(const QString& text);

    QVector<Piece> mPieces;
    bool mNamesGroups = false;
};

} // namespace jex

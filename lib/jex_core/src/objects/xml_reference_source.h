#pragma once

// The text that Qt's XML reader reads, with what XML does before parsing and Qt's reader does
// not: every line end a line feed, a TAB or line end in an attribute's value a space, and a
// character XML does not have (a control character, half of a surrogate pair), or a reference
// to one, refused where it stands (Qt's reader takes it, and every other refuses it), and so are
// attributes without a blank between them. Every
// character reference above U+FFFF ("&#x1F600;", "&#128512;") is given to it as the character
// it names. Qt's reader keeps only the
// low 16 bits of a reference's number (U+F600), while it takes the character itself, a
// surrogate pair, as it stands. A reference names its character in element text, in attribute
// values and in the literals of the internal subset; comments, CDATA sections, processing
// instructions and names are left as they are, since there the same text is no reference.
// The reader counts its columns by what it was given; `correct` gives them back in the text's.

// Qt 5.15 marks its SAX classes deprecated; they are the reader its DOM is built on.
#include <QtGlobal>
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QXmlInputSource>
QT_WARNING_POP

#include <cstdint>
#include <vector>

class QIODevice;

namespace jex::objects::core::xml {

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

class ReferenceSource final : public QXmlInputSource {
public:
    ReferenceSource() = default;
    // Bytes decoded as QXmlInputSource decodes them.
    explicit ReferenceSource(QIODevice* device) : QXmlInputSource(device) {}

    QChar next() override;

    // A position the reader reported (line and column from 1) as a position of the text.
    void correct(int line, int& column) const;

    // Whether the text was refused, ended where a character XML does not have, or a reference
    // to one, stands; and that place in the text (line and column from 1).
    bool refused() const { return mRefused; }
    void refusedPlace(int& line, int& column) const;


private:
    // Where the text stands, as far as references go.
    enum class Place : std::uint8_t {
        Content,
        MarkupOpen,
        Bang,
        BangDash,
        Comment,
        CData,
        Instruction,
        Tag,
        Value,
        EndTag,
        Declaration,
        DeclarationValue,
        Subset,
        SubsetDeclaration,
        SubsetValue,
    };
    // A reference given as its two units from the column on: the reader's columns after
    // them are `by` fewer than the text's; a surrogate pair there: `by` is -1.
    struct Shift {
        int line;
        int column;
        int by;
    };
    // The longest reference read ahead: "&#x", leading zeros and digits, ";".
    static constexpr int kAhead = 24;

    // The next character of the decoded text, the one put back first.
    QChar raw();
    void step(QChar c);
    // After an ampersand where a reference names its character: that character's first unit
    // (the second waits) when a reference above U+FFFF follows, else the ampersand (what was
    // read ahead waits, rewritten for a reference to a character no document can hold).
    QChar reference();
    // Counts the character as the reader counts its lines and columns.
    QChar delivered(QChar c);
    // Ends the text here, refused.
    QChar refuse();

    Place mPlace = Place::Content;
    bool mInSubset = false;
    QChar mQuote;
    bool mValueClosed = false; // in a tag, just after an attribute's value
    int mRun = 0; // dashes, brackets or a question mark just before
    int mShiftBy = 0;
    QChar mAhead[kAhead];
    int mAheadAt = 0;
    int mAheadEnd = 0;
    QChar mBack;
    bool mHasBack = false;
    // Inside raw: QXmlInputSource::next calls next again, virtually, once it has fetched more
    // text, and that call is the base's own.
    bool mInRaw = false;
    // A reference too long to give back, with no semicolon, a character XML does not have or
    // a reference to one was met: the text ends there.
    bool mRefused = false;
    bool mHighBefore = false; // the unit before was the first of a surrogate pair
    int mRefusedLine = 0;
    int mRefusedColumn = 0;
    // The reader's own counting: the character before, the line and column from 0.
    QChar mPrevious = QChar(QXmlInputSource::EndOfData);
    int mLine = 0;
    int mColumn = -1;
    std::vector<Shift> mShifts;
};

QT_WARNING_POP

} // namespace jex::objects::core::xml

#include "objects/xml_reference_source.h"

#include <algorithm>
#include <utility>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

namespace jex::objects::core::xml {

namespace {

bool isQuoteMark(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// The digit's value in the base, or -1.
int referenceDigit(QChar c, bool hex) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (!hex)
        return -1;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Whether XML has the character (its Char): TAB, line ends, and from the space on all but half of
// a surrogate pair, U+FFFE and U+FFFF, up to U+10FFFF. Qt's reader takes the others, which
// every other reader refuses, and cuts a number past U+10FFFF to its low 16 bits.
bool isXmlChar(std::uint32_t u) {
    if (u < 0x20)
        return u == 0x9 || u == 0xA || u == 0xD;
    return u != 0xFFFE && u != 0xFFFF && (u < 0xD800 || u > 0xDFFF) && u <= 0x10FFFF;
}

} // namespace

QChar ReferenceSource::raw() {
    if (mHasBack) {
        mHasBack = false;
        return mBack;
    }
    // The reader reads the whole text at once: the pauses between the pieces of the decoded
    // text mean nothing to it.
    QChar c;
    mInRaw = true;
    do
        c = QXmlInputSource::next();
    while (c.unicode() == EndOfData);
    mInRaw = false;
    return c;
}

QChar ReferenceSource::next() {
    if (mInRaw)
        return QXmlInputSource::next();
    if (mRefused)
        return QChar(EndOfDocument);
    if (mAheadAt < mAheadEnd)
        return delivered(mAhead[mAheadAt++]);
    QChar c = raw();
    if (c.unicode() == EndOfDocument)
        return delivered(c);
    // Every line end is a line feed, as XML reads a text before anything else.
    if (c == QLatin1Char('\r')) {
        const QChar after = raw();
        if (after != QLatin1Char('\n')) {
            mBack = after;
            mHasBack = true;
        }
        c = QLatin1Char('\n');
    }
    // A character XML does not have ends the text there, unfinished, and it is refused there.
    bool refused;
    if (c.isHighSurrogate())
        refused = mHighBefore;
    else if (c.isLowSurrogate())
        refused = !mHighBefore;
    else
        refused = mHighBefore || !isXmlChar(c.unicode());
    mHighBefore = c.isHighSurrogate();
    if (refused)
        return refuse();
    // An attribute's value is normalised: a TAB or line end in it (not a reference to one) is
    // a space.
    if (mPlace == Place::Value && (c == QLatin1Char('\t') || c == QLatin1Char('\n')))
        c = QLatin1Char(' ');
    // Attributes stand apart: after a value's closing quote comes a blank, "/" or ">", as XML
    // asks and Qt's reader does not; anything else is refused where it stands.
    if (mPlace == Place::Tag && mValueClosed && c != QLatin1Char(' ') && c != QLatin1Char('\t') &&
        c != QLatin1Char('\n') && c != QLatin1Char('/') && c != QLatin1Char('>'))
        return refuse();
    const bool named = mPlace == Place::Content || mPlace == Place::Value || mPlace == Place::SubsetValue;
    step(c);
    if (!named || c != QLatin1Char('&')) {
        delivered(c);
        // The reader counts a surrogate pair of the text as two columns, the text one character.
        if (c.isLowSurrogate())
            mShifts.push_back(Shift{mLine + 1, mColumn, -1});
        return c;
    }
    const QChar first = delivered(reference());
    if (mShiftBy != 0)
        mShifts.push_back(Shift{mLine + 1, mColumn + 1, std::exchange(mShiftBy, 0)});
    return first;
}

QChar ReferenceSource::reference() {
    mAheadAt = mAheadEnd = 0;
    const auto keep = [this](QChar c) {
        mAhead[mAheadEnd++] = c;
        step(c);
    };
    QChar c = raw();
    bool hex = false;
    std::uint32_t value = 0;
    int digits = 0;
    int dropped = 0;
    if (c == QLatin1Char('#')) {
        keep(c);
        c = raw();
        hex = c == QLatin1Char('x');
        if (hex) {
            keep(c);
            c = raw();
        }
        for (int d = referenceDigit(c, hex); d >= 0; d = referenceDigit(c, hex)) {
            // Past U+10FFFF the exact number no longer matters.
            value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + std::uint32_t(d), 0x110000);
            ++digits;
            // Leading zeros beyond what the buffer holds are counted, not kept.
            if (mAheadEnd < kAhead - 1) {
                keep(c);
            } else {
                step(c);
                ++dropped;
            }
            c = raw();
        }
    }
    const bool complete = c == QLatin1Char(';') && digits > 0;
    if (!complete && dropped > 0) {
        // A run of digits too long to give back, with no semicolon after it, is no reference,
        // as the reader would find: the text ends there, unfinished, and is refused there.
        mAheadAt = mAheadEnd = 0;
        return refuse();
    }
    if (complete && !isXmlChar(value)) {
        // A reference to a character XML does not have is refused where it stands.
        mAheadAt = mAheadEnd = 0;
        return refuse();
    }
    if (!complete || value < 0x10000) {
        // No such reference, or one the reader reads itself: the text goes on as it was, the
        // character that ended it read anew; a reference whose leading zeros were not all
        // kept is given as "#" and its number, and the reader's columns after it shift.
        if (dropped > 0) {
            const QString number = QString::number(value);
            mShiftBy = mAheadEnd + dropped - 1 - int(number.size());
            mAheadEnd = 0;
            mAhead[mAheadEnd++] = QLatin1Char('#');
            for (const QChar digit : number)
                mAhead[mAheadEnd++] = digit;
        }
        mBack = c;
        mHasBack = true;
        return QLatin1Char('&');
    }
    step(c);
    // The ampersand, what was read ahead and the semicolon became two units.
    mShiftBy = mAheadEnd + dropped;
    mAheadAt = 0;
    mAheadEnd = 1;
    mAhead[0] = QChar(QChar::lowSurrogate(value));
    return QChar(QChar::highSurrogate(value));
}

QChar ReferenceSource::refuse() {
    mRefused = true;
    // Where the reader would count the next character.
    const bool lineEnded = mPrevious == QLatin1Char('\n') || mPrevious == QLatin1Char('\r');
    mRefusedLine = mLine + (lineEnded ? 2 : 1);
    mRefusedColumn = lineEnded ? 1 : mColumn + 2;
    return QChar(EndOfDocument);
}

void ReferenceSource::refusedPlace(int& line, int& column) const {
    line = mRefusedLine;
    column = mRefusedColumn;
    correct(line, column);
}

QChar ReferenceSource::delivered(QChar c) {
    if (mPrevious == QLatin1Char('\n') || (mPrevious == QLatin1Char('\r') && c != QLatin1Char('\n'))) {
        ++mLine;
        mColumn = -1;
    }
    ++mColumn;
    mPrevious = c;
    return c;
}

void ReferenceSource::correct(int line, int& column) const {
    int by = 0;
    for (const Shift& shift : mShifts)
        if (shift.line == line && column > shift.column + 1)
            by += shift.by;
    column += by;
}

void ReferenceSource::step(QChar c) {
    const auto back = [this] { mPlace = mInSubset ? Place::Subset : Place::Content; };
    // Inside markup a quote opens a value, which the same quote closes, and ">" ends it.
    const auto markup = [this, c](Place value, Place end) {
        if (isQuoteMark(c)) {
            mQuote = c;
            mPlace = value;
        } else if (c == QLatin1Char('>')) {
            mPlace = end;
        }
    };
    const auto value = [this, c](Place markup) {
        if (c == mQuote)
            mPlace = markup;
    };
    // A declaration where the markup holds no element: in the internal subset, or the
    // document type itself.
    const Place declaration = mInSubset ? Place::SubsetDeclaration : Place::Declaration;
    switch (mPlace) {
    case Place::Content:
    case Place::Subset:
        if (c == QLatin1Char('<')) {
            mInSubset = mPlace == Place::Subset;
            mRun = 0;
            mPlace = Place::MarkupOpen;
        } else if (mPlace == Place::Subset && c == QLatin1Char(']')) {
            mPlace = Place::Declaration;
        }
        break;
    case Place::MarkupOpen:
        mPlace = c == QLatin1Char('!')   ? Place::Bang
                 : c == QLatin1Char('?') ? Place::Instruction
                 : mInSubset             ? declaration
                 : c == QLatin1Char('/') ? Place::EndTag
                                         : Place::Tag;
        break;
    case Place::Bang:
        mPlace = c == QLatin1Char('-')                 ? Place::BangDash
                 : c == QLatin1Char('[') && !mInSubset ? Place::CData
                                                       : declaration;
        break;
    case Place::BangDash:
        mPlace = c == QLatin1Char('-') ? Place::Comment : declaration;
        break;
    case Place::Comment:
        if (c == QLatin1Char('>') && mRun >= 2)
            back();
        mRun = c == QLatin1Char('-') ? mRun + 1 : 0;
        break;
    case Place::CData:
        if (c == QLatin1Char('>') && mRun >= 2)
            mPlace = Place::Content;
        mRun = c == QLatin1Char(']') ? mRun + 1 : 0;
        break;
    case Place::Instruction:
        if (c == QLatin1Char('>') && mRun > 0)
            back();
        mRun = c == QLatin1Char('?') ? 1 : 0;
        break;
    case Place::Tag:
        mValueClosed = false;
        markup(Place::Value, Place::Content);
        break;
    case Place::Value:
        value(Place::Tag);
        mValueClosed = mPlace == Place::Tag;
        break;
    case Place::EndTag:
        if (c == QLatin1Char('>'))
            mPlace = Place::Content;
        break;
    case Place::Declaration:
        if (c == QLatin1Char('['))
            mPlace = Place::Subset;
        else
            markup(Place::DeclarationValue, Place::Content);
        break;
    case Place::DeclarationValue:
        value(Place::Declaration);
        break;
    case Place::SubsetDeclaration:
        markup(Place::SubsetValue, Place::Subset);
        break;
    case Place::SubsetValue:
        value(Place::SubsetDeclaration);
        break;
    }
}

} // namespace jex::objects::core::xml

QT_WARNING_POP

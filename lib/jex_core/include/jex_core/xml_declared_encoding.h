#pragma once

// A document's text form in the encoding its declaration names. Both writers of a document
// (the compact store's and Qt's DOM) give its text as for UTF-8, escaping only markup; this
// turns that text into what the declared encoding holds: a character of a text or an
// attribute value it cannot hold becomes one character reference (a character outside the BMP
// one reference, not one per surrogate), a CDATA section ends before such a character and
// begins again after its reference, and a character it cannot hold where no reference can
// stand (a name, a comment, an instruction, the document type) is told, so that such a
// document is not written wrong.

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

class QTextCodec;
class QTextEncoder;

namespace jex::objects::core::xml {

// The codec the data of a document's "xml" instruction names, as Qt's DOM takes it; null for
// none, an unknown name or UTF-8, where the text form needs no change.
const QTextCodec* declaredCodec(const QString& declarationData);

// The data of the document's declaration: its first child where that is the "xml"
// instruction; a null text otherwise.
QString declarationData(const QDomDocument& document);

// The text form of Qt's DOM of a document (indented by one) as for UTF-8: its toString(1)
// where the document declares UTF-8 or nothing, but a CDATA section holding "]]>" written as
// sections one after the other, and no line feed after an instruction that a text follows
// (which the text would read back with).
// A document whose nodes nest deeper than kMaxXmlDepth raises Script_StackOverFlow (a W line
// says why): Qt's text form descends natively per level, and such a text is not read back.
QString documentText(const QDomDocument& document);

// The text form of Qt's DOM of a document with what its declared encoding cannot hold written
// as references: the text of its toString.
QString declaredText(const QDomDocument& document);

// The bytes of Qt's DOM of a document in the encoding it declares, without a byte-order mark
// for UTF-8; none, and the warning of `member`, where markup cannot be held (refused).
std::optional<QByteArray> declaredBytes(const QDomDocument& document, const char* member);

class DeclaredEncoding {
public:
    // `codec` from declaredCodec; null leaves the text as it is.
    explicit DeclaredEncoding(const QTextCodec* codec);
    ~DeclaredEncoding();
    DeclaredEncoding(const DeclaredEncoding&) = delete;
    DeclaredEncoding& operator=(const DeclaredEncoding&) = delete;

    bool changesText() const { return mCodec != nullptr; }
    // The next piece of the text, pieces in order; a piece may end anywhere but inside a
    // surrogate pair. The text with its references, and the bytes of the declared encoding.
    QString text(QStringView piece);
    QByteArray bytes(QStringView piece);
    // What the encoding cannot hold where no reference can stand, so far (a few, each told
    // once): empty when the text holds the whole document.
    const QStringList& refused() const { return mRefused; }
    // Whether anything was refused; if so, its warning of `member` ("XmlDocument.save") is
    // logged.
    bool told(const char* member) const;

private:
    enum class Place { Content, Reference, Open, Bang, Skip, Tag, Value, Comment, Instruction, CData, DocType };

    void step(char16_t c, QString& out);
    void content(char32_t c, QString& out);
    void markup(char32_t c, const char* where);
    void endName();
    bool holds(char32_t c);

    const QTextCodec* mCodec;
    std::unique_ptr<QTextEncoder> mEncoder;
    std::vector<signed char> mHeld; // by BMP unit: -1 not yet known, 0 not held, 1 held
    Place mPlace = Place::Content;
    Place mAfterSkip = Place::Content;
    int mSkip = 0;
    char16_t mHigh = 0;        // a high surrogate waiting for its pair
    char16_t mLast[2] = {0, 0}; // the two units before, for the ends of markup
    char16_t mQuote = 0;       // the document type's open literal
    int mBrackets = 0;         // the document type's open internal subset
    QString mName;             // the name being written in a tag or an entity reference
    bool mNameRefused = false;
    QStringList mRefused;
};

} // namespace jex::objects::core::xml

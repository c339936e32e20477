// A document's text form turned into the encoding its declaration names: references where a
// text, a value or a CDATA section cannot hold a character, and what no reference can stand for
// told.

#include <jex_core/xml_declared_encoding.h>

#include <jex_core/xml_bounded_reader.h>

#include "objects/xml_deep_walks.h"

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>
#include <jex/xml/dom_tree_walker.h>

#include <QDomProcessingInstruction>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

namespace jex::objects::core::xml {

namespace {

constexpr int kMaxRefused = 8;

// Without making a text per character.
void appendCode(QString& out, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(static_cast<char16_t>(c)));
    }
}

// Qt's DOM writes a CDATA section's data as it stands, and a "]]>" in it would end the section
// early. While the document is written each such section is split after the "]]" of each
// "]]>", into sections that Qt writes one after the other and that read back as the same text.
class SplitSections {
public:
    explicit SplitSections(const QDomDocument& written) {
        QDomDocument document = written; // a handle: the document itself is changed, and changed back
        QDomTreeWalker walker(document);
        for (QDomNode n = walker.nextNode(); !n.isNull(); n = walker.nextNode()) {
            if (!n.isCDATASection())
                continue;
            QDomCDATASection section = n.toCDATASection();
            const QString data = section.data();
            int at = data.indexOf(QLatin1String("]]>"));
            if (at < 0)
                continue;
            Split split{section, data, {}};
            QDomNode after = section;
            QDomNode parent = section.parentNode();
            int start = 0;
            for (; at >= 0; at = data.indexOf(QLatin1String("]]>"), at + 1)) {
                if (start > 0)
                    after = split.added.emplace_back(parent.insertAfter(document.createCDATASection(data.mid(start, at + 2 - start)), after));
                start = at + 2;
            }
            split.added.push_back(parent.insertAfter(document.createCDATASection(data.mid(start)), after));
            section.setData(data.left(data.indexOf(QLatin1String("]]>")) + 2));
            mSplits.push_back(std::move(split));
        }
    }
    ~SplitSections() {
        for (Split& split : mSplits) {
            for (QDomNode& added : split.added)
                added.parentNode().removeChild(added);
            split.section.setData(split.data);
        }
    }
    SplitSections(const SplitSections&) = delete;
    SplitSections& operator=(const SplitSections&) = delete;

private:
    struct Split {
        QDomCDATASection section;
        QString data;
        std::vector<QDomNode> added;
    };
    std::vector<Split> mSplits;
};

// Qt's DOM ends the line after every processing instruction, and a text after one reads back
// with that line feed at its start. The instructions that a text follows, in document order.
std::vector<bool> instructionsBeforeText(const QDomDocument& document) {
    std::vector<bool> beforeText;
    QDomTreeWalker walker(document);
    for (QDomNode n = walker.nextNode(); !n.isNull(); n = walker.nextNode())
        if (n.isProcessingInstruction())
            beforeText.push_back(n.nextSibling().isText());
    return beforeText;
}

// Qt's text without the line feed after each instruction that a text follows: the markup is
// walked as Qt writes it (tags with their quoted values, comments, CDATA sections, the
// document type, instructions), and the instructions met are those of the walk.
QString withoutBreaksBeforeText(QString text, const std::vector<bool>& beforeText) {
    if (std::find(beforeText.begin(), beforeText.end(), true) == beforeText.end())
        return text;
    QString out;
    out.reserve(text.size());
    std::size_t instruction = 0;
    const int size = text.size();
    const auto skipTo = [&text](int from, QLatin1String end) {
        const int at = text.indexOf(end, from);
        return at < 0 ? text.size() : at + end.size();
    };
    for (int at = 0; at < size;) {
        int next = at;
        if (text[at] != QLatin1Char('<')) {
            next = text.indexOf(QLatin1Char('<'), at);
            next = next < 0 ? size : next;
        } else if (text.midRef(at, 2) == QLatin1String("<?")) {
            next = skipTo(at, QLatin1String("?>"));
            const bool dropBreak = instruction < beforeText.size() && beforeText[instruction++];
            out.append(QStringView(text).mid(at, next - at));
            at = dropBreak && next < size && text[next] == QLatin1Char('\n') ? next + 1 : next;
            continue;
        } else if (text.midRef(at, 4) == QLatin1String("<!--")) {
            next = skipTo(at, QLatin1String("-->"));
        } else if (text.midRef(at, 9) == QLatin1String("<![CDATA[")) {
            next = skipTo(at, QLatin1String("]]>"));
        } else {
            // A tag or the document type: to the ">" outside quotes and brackets.
            QChar quote;
            int brackets = 0;
            for (next = at + 1; next < size; ++next) {
                const QChar c = text[next];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('[')) {
                    ++brackets;
                } else if (c == QLatin1Char(']')) {
                    --brackets;
                } else if (c == QLatin1Char('>') && brackets <= 0) {
                    ++next;
                    break;
                }
            }
        }
        out.append(QStringView(text).mid(at, next - at));
        at = next;
    }
    return out;
}

QString shown(char32_t c) {
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(QString::fromUcs4(&c, 1), QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

void refuseDeepText(const QDomDocument& document) {
    if (!nestsDeeperThan(document, kMaxXmlDepth))
        return;
    Log::w(LogType::ClsLib, [](QTextStream& s) {
        s << "XmlDocument: nodes nested deeper than " << kMaxXmlDepth
          << " levels are not written as text, as they would not be read back";
    });
    throw exceptions::SYS::Script_StackOverFlow();
}

} // namespace

const QTextCodec* declaredCodec(const QString& declarationData) {
    if (declarationData.isNull())
        return nullptr;
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
    const QRegularExpressionMatch match = encoding.match(declarationData);
    QString name = match.captured(3);
    if (name.isEmpty())
        name = match.captured(5);
    // Qt reads a name only up to a NUL: such a name is no charset's.
    const QTextCodec* codec =
        name.isEmpty() || name.contains(QChar::Null) ? nullptr : QTextCodec::codecForName(name.toLatin1());
    // UTF-8 holds every character; an unknown name is written as UTF-8, as Qt's DOM does.
    return codec && codec->mibEnum() != 106 ? codec : nullptr;
}

QString declarationData(const QDomDocument& document) {
    const QDomNode first = document.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        return first.nodeValue();
    return QString();
}

QString documentText(const QDomDocument& document) {
    refuseDeepText(document);
    const SplitSections split(document);
    const std::vector<bool> beforeText = instructionsBeforeText(document);
    const QString data = declarationData(document);
    if (!declaredCodec(data))
        return withoutBreaksBeforeText(document.toString(1), beforeText);
    // Qt's DOM escapes for the codec of the declaration, one reference per UTF-16 unit; with
    // the stream's codec it writes a declaration of its own instead, and no document type,
    // so the declaration and the document type are written here.
    QString text = QStringLiteral("<?xml ") + data + QStringLiteral("?>\n");
    {
        QTextStream type(&text, QIODevice::WriteOnly | QIODevice::Append);
        type.setCodec("UTF-8");
        document.doctype().save(type, 1);
    }
    QString rest;
    {
        QTextStream s(&rest, QIODevice::WriteOnly);
        s.setCodec("UTF-8");
        document.save(s, 1, QDomNode::EncodingFromTextStream);
    }
    text += QStringView(rest).mid(rest.indexOf(QLatin1Char('\n')) + 1);
    return withoutBreaksBeforeText(std::move(text), beforeText);
}

QString declaredText(const QDomDocument& document) {
    DeclaredEncoding encoding(declaredCodec(declarationData(document)));
    return encoding.changesText() ? encoding.text(documentText(document)) : documentText(document);
}

std::optional<QByteArray> declaredBytes(const QDomDocument& document, const char* member) {
    DeclaredEncoding encoding(declaredCodec(declarationData(document)));
    if (!encoding.changesText())
        return documentText(document).toUtf8();
    QByteArray bytes = encoding.bytes(documentText(document));
    if (encoding.told(member))
        return std::nullopt;
    return bytes;
}

DeclaredEncoding::DeclaredEncoding(const QTextCodec* codec)
    : mCodec(codec), mEncoder(codec ? codec->makeEncoder() : nullptr) {}

DeclaredEncoding::~DeclaredEncoding() = default;

QString DeclaredEncoding::text(QStringView piece) {
    if (!mCodec)
        return piece.toString();
    QString out;
    out.reserve(piece.size() + piece.size() / 8);
    for (const QChar c : piece)
        step(c.unicode(), out);
    return out;
}

QByteArray DeclaredEncoding::bytes(QStringView piece) {
    if (!mCodec)
        return piece.toUtf8();
    const QString out = text(piece);
    return mEncoder->fromUnicode(out);
}

bool DeclaredEncoding::told(const char* member) const {
    if (mRefused.isEmpty())
        return false;
    Log::w(LogType::ClsLib, [this, member](QTextStream& out) {
        out << member << ": the document declares the encoding " << mCodec->name() << ", which cannot hold "
            << mRefused.join(QLatin1String(", ")) << ", and no character reference can stand there: the document is not "
            << "written";
    });
    return true;
}

bool DeclaredEncoding::holds(char32_t c) {
    if (c >= 0x10000) {
        const QString pair = QString::fromUcs4(&c, 1);
        return mCodec->canEncode(pair);
    }
    if (QChar::isSurrogate(c))
        return false;
    if (mHeld.empty())
        mHeld.assign(0x10000, -1);
    signed char& held = mHeld[c];
    if (held < 0)
        held = mCodec->canEncode(QChar(static_cast<char16_t>(c))) ? 1 : 0;
    return held == 1;
}

void DeclaredEncoding::content(char32_t c, QString& out) {
    if (holds(c)) {
        appendCode(out, c);
        return;
    }
    out.append(QLatin1String("&#x"));
    out.append(QString::number(uint(c), 16));
    out.append(QLatin1Char(';'));
}

void DeclaredEncoding::markup(char32_t c, const char* where) {
    if (holds(c))
        return;
    const QString item = shown(c) + QLatin1String(" in ") + QLatin1String(where);
    if (mRefused.size() < kMaxRefused && !mRefused.contains(item))
        mRefused.append(item);
}

void DeclaredEncoding::endName() {
    if (mNameRefused) {
        const QString item = QStringLiteral("the name \"%1\"").arg(mName);
        if (mRefused.size() < kMaxRefused && !mRefused.contains(item))
            mRefused.append(item);
    }
    mName.clear();
    mNameRefused = false;
}

void DeclaredEncoding::step(char16_t unit, QString& out) {
    if (QChar::isHighSurrogate(unit)) {
        if (mHigh)
            step(0xFFFD, out);
        mHigh = unit;
        return;
    }
    char32_t c = unit;
    if (mHigh && QChar::isLowSurrogate(unit))
        c = QChar::surrogateToUcs4(mHigh, unit);
    else if (mHigh)
        content(mHigh, out); // a lone surrogate as Qt's DOM writes it
    mHigh = 0;
    const auto put = [&out, c] { appendCode(out, c); };
    switch (mPlace) {
    case Place::Content:
        if (c == u'<')
            mPlace = Place::Open;
        else if (c == u'&')
            mPlace = Place::Reference;
        if (mPlace == Place::Content)
            content(c, out);
        else
            put();
        break;
    case Place::Reference:
        // Only an entity reference's name can be beyond ASCII here: the text is escaped.
        if (c == u';') {
            endName();
            mPlace = Place::Content;
        } else {
            appendCode(mName, c);
            mNameRefused = mNameRefused || !holds(c);
        }
        put();
        break;
    case Place::Open:
        put();
        mLast[0] = mLast[1] = 0;
        if (c == u'?') {
            mPlace = Place::Instruction;
        } else if (c == u'!') {
            mPlace = Place::Bang;
        } else {
            mPlace = Place::Tag;
            if (c != u'/') {
                appendCode(mName, c);
                mNameRefused = !holds(c);
            }
        }
        return;
    case Place::Bang:
        put();
        if (c == u'-') {
            mSkip = 1;
            mAfterSkip = Place::Comment;
            mPlace = Place::Skip;
        } else if (c == u'[') {
            mSkip = 6; // "CDATA["
            mAfterSkip = Place::CData;
            mPlace = Place::Skip;
        } else {
            mPlace = Place::DocType;
            mQuote = 0;
            mBrackets = 0;
            markup(c, "the document type");
        }
        break;
    case Place::Skip:
        put();
        if (--mSkip == 0) {
            mPlace = mAfterSkip;
            mLast[0] = mLast[1] = 0;
            return;
        }
        break;
    case Place::Tag:
        put();
        if (c == u'"' || c == u'>' || c == u' ' || c == u'=' || c == u'/' || c == u'\n' || c == u'\t') {
            endName();
            if (c == u'"')
                mPlace = Place::Value;
            else if (c == u'>')
                mPlace = Place::Content;
        } else {
            appendCode(mName, c);
            mNameRefused = mNameRefused || !holds(c);
        }
        break;
    case Place::Value:
        if (c == u'"') {
            put();
            mPlace = Place::Tag;
        } else {
            content(c, out);
        }
        break;
    case Place::Comment:
        put();
        markup(c, "a comment");
        if (c == u'>' && mLast[0] == u'-' && mLast[1] == u'-')
            mPlace = Place::Content;
        break;
    case Place::Instruction:
        put();
        markup(c, "a processing instruction");
        if (c == u'>' && mLast[1] == u'?')
            mPlace = Place::Content;
        break;
    case Place::CData:
        // A section ends where a character it cannot hold stands, which a reference follows,
        // and a new one begins: the text reads back the same.
        if (holds(c)) {
            put();
        } else {
            out.append(QLatin1String("]]>"));
            content(c, out);
            out.append(QLatin1String("<![CDATA["));
        }
        if (c == u'>' && mLast[0] == u']' && mLast[1] == u']')
            mPlace = Place::Content;
        break;
    case Place::DocType:
        put();
        markup(c, "the document type");
        if (mQuote) {
            if (c == mQuote)
                mQuote = 0;
        } else if (c == u'"' || c == u'\'') {
            mQuote = static_cast<char16_t>(c);
        } else if (c == u'[') {
            ++mBrackets;
        } else if (c == u']') {
            --mBrackets;
        } else if (c == u'>' && mBrackets <= 0) {
            mPlace = Place::Content;
        }
        break;
    }
    mLast[0] = mLast[1];
    mLast[1] = c < 0x10000 ? static_cast<char16_t>(c) : 0;
}

} // namespace jex::objects::core::xml

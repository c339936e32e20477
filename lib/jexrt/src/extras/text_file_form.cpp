#include <jexrt/runtime/text_file_form.h>

#include <jexrt/runtime/detect_char_encode.h>

#include <jex/files/replacing_file.h>

#include <QTextCodec>

namespace jex {

namespace {

// The byte-order mark of the encoding; empty for one without.
QByteArray markOf(const QString& encoding) {
    if (encoding == QLatin1String("UTF-8"))
        return QByteArrayLiteral("\xEF\xBB\xBF");
    if (encoding == QLatin1String("UTF-16LE"))
        return QByteArrayLiteral("\xFF\xFE");
    if (encoding == QLatin1String("UTF-16BE"))
        return QByteArrayLiteral("\xFE\xFF");
    return QByteArray();
}

bool isUnicode(const QString& encoding) {
    return encoding.startsWith(QLatin1String("UTF-"));
}

// The mark is the form's, read and written here; the codecs, told to ignore it
// (QTextCodec::IgnoreHeader), leave a second one in the text.

// How many lines end each way.
struct LineEndCount {
    int lf = 0;
    int crlf = 0;
    int cr = 0;
};

LineEndCount countLineEnds(const QString& text) {
    LineEndCount count;
    const QChar* at = text.constData();
    const QChar* end = at + text.size();
    for (; at != end; ++at) {
        if (*at == u'\n') {
            ++count.lf;
        } else if (*at == u'\r') {
            if (at + 1 != end && at[1] == u'\n') {
                ++count.crlf;
                ++at;
            } else {
                ++count.cr;
            }
        }
    }
    return count;
}

} // namespace

QTextCodec* textCodecOf(const QString& encoding) {
    QTextCodec* codec = QTextCodec::codecForName(encoding.toLatin1());
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

TextFileForm TextFileForm::of(const QByteArray& bytes, const QString& encoding, const QString& text) {
    TextFileForm form;
    form.encoding = encoding;
    const QByteArray mark = markOf(encoding);
    form.byteOrderMark = !mark.isEmpty() && bytes.startsWith(mark);
    const LineEndCount count = countLineEnds(text);
    const int kinds = (count.lf > 0) + (count.crlf > 0) + (count.cr > 0);
    form.mixedLineEnds = kinds > 1;
    if (kinds > 0) {
        // Ties go to CRLF, then LF: the line ends of the systems that write most scripts.
        if (count.crlf >= count.lf && count.crlf >= count.cr)
            form.lineEnd = QStringLiteral("\r\n");
        else if (count.lf >= count.cr)
            form.lineEnd = QStringLiteral("\n");
        else
            form.lineEnd = QStringLiteral("\r");
    }
    return form;
}

TextFileForm TextFileForm::inEncoding(const QString& other) const {
    TextFileForm form = *this;
    if (other == encoding)
        return form;
    form.encoding = other;
    if (other.startsWith(QLatin1String("UTF-16")))
        form.byteOrderMark = true;
    return form;
}

QString TextFileForm::newLineEnd() const {
    return lineEnd.isEmpty() ? QStringLiteral("\n") : lineEnd;
}

QString TextFileForm::withLineEnds(const QString& text) const {
    if (lineEnd.isEmpty() || mixedLineEnds)
        return text;
    const LineEndCount count = countLineEnds(text);
    const int others = lineEnd == QLatin1String("\n")     ? count.crlf + count.cr
                       : lineEnd == QLatin1String("\r\n") ? count.lf + count.cr
                                                          : count.lf + count.crlf;
    if (others == 0)
        return text;
    QString made;
    made.reserve(text.size() + (lineEnd.size() == 2 ? count.lf + count.cr : 0));
    const QChar* at = text.constData();
    const QChar* end = at + text.size();
    for (; at != end; ++at) {
        if (*at == u'\r' && at + 1 != end && at[1] == u'\n') {
            made += lineEnd;
            ++at;
        } else if (*at == u'\n' || *at == u'\r') {
            made += lineEnd;
        } else {
            made += *at;
        }
    }
    return made;
}

bool TextFileForm::encode(const QString& text, QByteArray& bytes) const {
    bytes.clear();
    QTextCodec* codec = textCodecOf(encoding);
    QTextCodec::ConverterState out(QTextCodec::IgnoreHeader);
    QByteArray body = codec->fromUnicode(text.constData(), text.size(), &out);
    // A codec puts '?' or a substitute for a character it cannot hold, and not every one counts
    // it: the text must read back as it was.
    QTextCodec::ConverterState back(QTextCodec::IgnoreHeader);
    if (out.invalidChars > 0 || codec->toUnicode(body.constData(), body.size(), &back) != text)
        return false;
    if (byteOrderMark)
        body.prepend(markOf(encoding));
    bytes = std::move(body);
    return true;
}

bool TextFileForm::operator==(const TextFileForm& other) const {
    return encoding == other.encoding && byteOrderMark == other.byteOrderMark && lineEnd == other.lineEnd &&
           mixedLineEnds == other.mixedLineEnds;
}

TextFileText readTextFile(const QByteArray& bytes, const QString& encoding) {
    TextFileText read;
    const QString named = encoding.isEmpty() ? DetectCharEncode::detect(bytes) : encoding;
    const QByteArray mark = markOf(named);
    const int start = !mark.isEmpty() && bytes.startsWith(mark) ? mark.size() : 0;
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    read.text = textCodecOf(named)->toUnicode(bytes.constData() + start, bytes.size() - start, &state);
    // Debian's Qt decodes the Japanese codecs through ICU, which puts a substitute for bytes it
    // cannot decode without counting them; those encodings have no character of its own for it.
    read.lossy = state.invalidChars > 0 || state.remainingChars > 0 ||
                 (!isUnicode(named) && read.text.contains(QChar::ReplacementCharacter));
    read.form = TextFileForm::of(bytes, named, read.text);
    return read;
}

TextFileWrite writeTextFile(const QString& path, const QString& text, const TextFileForm& form, QString* error) {
    QByteArray bytes;
    if (!form.encode(form.withLineEnds(text), bytes))
        return TextFileWrite::NotEncodable;
    files::ReplacingFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return TextFileWrite::Written;
    if (error)
        *error = file.errorString();
    return TextFileWrite::NotWritten;
}

} // namespace jex

#include <jex/types/codepage.h>

#include <QTextCodec>
#include <QtGlobal>

#include <cstring>

namespace jex {

namespace {

// ICU's Windows-31J table keeps IBM's swap of three control codes (0x1A, 0x1C, 0x7F); Windows
// maps them to themselves. This codec delegates to ICU and undoes the swap on both sides, so
// the whole ASCII range maps to itself as it does on Windows. The three codes are never lead
// or trail bytes, so the fix is safe inside multi-byte text and across chunked conversions.
class WindowsCp932Codec final : public QTextCodec {
public:
    explicit WindowsCp932Codec(QTextCodec* icu) : _icu(icu) {}

    QByteArray name() const override { return QByteArrayLiteral("windows-31j"); }
    int mibEnum() const override { return 2024; } // IANA's number for Windows-31J

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override {
        QString text = _icu->toUnicode(in, length, state);
        for (QChar& c : text) {
            switch (c.unicode()) {
            case 0x1C: c = QChar(0x1A); break;
            case 0x7F: c = QChar(0x1C); break;
            case 0x1A: c = QChar(0x7F); break;
            default: break;
            }
        }
        return text;
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override {
        const auto swapped = [](ushort u) { return u == 0x1A || u == 0x1C || u == 0x7F; };
        int i = 0;
        while (i < length && !swapped(in[i].unicode()))
            ++i;
        if (i == length)
            return _icu->fromUnicode(in, length, state);
        QString text(in, length);
        for (QChar& c : text) {
            switch (c.unicode()) {
            case 0x1A: c = QChar(0x1C); break;
            case 0x1C: c = QChar(0x7F); break;
            case 0x7F: c = QChar(0x1A); break;
            default: break;
            }
        }
        return _icu->fromUnicode(text.constData(), length, state);
    }

private:
    QTextCodec* _icu;
};

QTextCodec* windowsCp932() {
    // Made once: Qt keeps every constructed codec in its registry and deletes it at exit.
    // Looked up by ICU's own table name, which this codec's name never shadows.
    static QTextCodec* const codec = [] () -> QTextCodec* {
        QTextCodec* icu = QTextCodec::codecForName("ibm-943_P15A-2003");
        return icu ? new WindowsCp932Codec(icu) : QTextCodec::codecForName("Shift_JIS");
    }();
    return codec;
}

// "932", "cp932", "CP1251", "windows-1250": the code page number, or 0.
int codePageNumber(const QByteArray& name) {
    QByteArray number = name.trimmed().toLower();
    for (const char* prefix : {"windows-", "cp"}) {
        if (number.startsWith(prefix)) {
            number.remove(0, static_cast<int>(std::strlen(prefix)));
            break;
        }
    }
    bool ok = false;
    const int value = number.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

// Windows' number for the encoding of a codec: 65001 for UTF-8, the East Asian code pages by
// their IANA numbers, "windows-1252" and the like by name; 0 for an encoding without one.
int windowsNumberOf(QTextCodec* codec) {
    static const struct {
        int mib;
        int codePage;
    } known[] = {{106, kUtf8CodePage}, {17, 932},    {2024, 932}, {113, 936},
                 {2025, 936},           {114, 54936}, {2026, 950}, {38, 949}};
    const int mib = codec->mibEnum();
    for (const auto& k : known)
        if (k.mib == mib)
            return k.codePage;
    return codePageNumber(codec->name());
}

struct LocalCodePage {
    int number;
    QTextCodec* codec;
    bool asciiTransparent; // bytes 0-127 and units 0-127 map to each other unchanged
};

bool mapsAsciiToItself(QTextCodec* codec) {
    char bytes[128];
    for (int i = 0; i < 128; ++i)
        bytes[i] = static_cast<char>(i);
    const QString text = codec->toUnicode(bytes, 128);
    return text == QLatin1String(bytes, 128) && codec->fromUnicode(text) == QByteArray(bytes, 128);
}

LocalCodePage chooseLocalCodePage() {
    // A Windows code page only when one is asked for: that is what scripts written for the
    // previous generation count their bytes in. Otherwise the locale's own encoding, as Qt
    // converts to and from local 8-bit text, which keeps every character where it is UTF-8.
    const QByteArray override = qgetenv("JEX_ANSI_CODEPAGE");
    if (!override.isEmpty()) {
        const int number = codePageNumber(override);
        if (QTextCodec* codec = number ? codecForCodePage(number) : nullptr)
            return {number, codec, mapsAsciiToItself(codec)};
        qWarning("JEX_ANSI_CODEPAGE=%s names no code page available here; using the locale's encoding",
                 override.constData());
    }
    QTextCodec* codec = QTextCodec::codecForLocale();
    return {windowsNumberOf(codec), codec, mapsAsciiToItself(codec)};
}

const LocalCodePage& localCodePage() {
    static const LocalCodePage chosen = chooseLocalCodePage();
    return chosen;
}

bool isAscii(const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(const QChar* units, int length) {
    for (int i = 0; i < length; ++i) {
        if (units[i].unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

int ansiCodePageForLocale(const QString& localeName) {
    // "ll_TT.charset@modifier" or "ll-TT"; only language and territory matter.
    QString name = localeName;
    const int cut = name.indexOf(QLatin1Char('.'));
    if (cut >= 0)
        name.truncate(cut);
    const int at = name.indexOf(QLatin1Char('@'));
    if (at >= 0)
        name.truncate(at);
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
    const QString region = name.section(QLatin1Char('_'), -1).toUpper();
    if (language == QLatin1String("ja"))
        return 932;
    if (language == QLatin1String("ko"))
        return 949;
    if (language == QLatin1String("zh")) {
        const bool traditional = region == QLatin1String("TW") || region == QLatin1String("HK") ||
                                 region == QLatin1String("MO") || region == QLatin1String("HANT");
        return traditional ? 950 : 936;
    }
    return 1252;
}

QTextCodec* codecForCodePage(int codePage) {
    switch (codePage) {
    case kUtf8CodePage: return QTextCodec::codecForMib(106);
    case 932: return windowsCp932();
    case 936: return QTextCodec::codecForName("GBK");
    case 949: return QTextCodec::codecForName("windows-949");
    case 950: return QTextCodec::codecForName("windows-950");
    default: break;
    }
    if (codePage <= 0)
        return nullptr;
    const QByteArray number = QByteArray::number(codePage);
    if (QTextCodec* codec = QTextCodec::codecForName("windows-" + number))
        return codec;
    return QTextCodec::codecForName("cp" + number);
}

int ansiCodePage() { return localCodePage().number; }

QTextCodec* localCodec() { return localCodePage().codec; }

std::string toLocal8(const QString& text) {
    const LocalCodePage& cp = localCodePage();
    const int n = text.size();
    if (cp.asciiTransparent && isAscii(text.constData(), n)) {
        std::string bytes(static_cast<std::size_t>(n), '\0');
        const QChar* units = text.constData();
        for (int i = 0; i < n; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(units[i].unicode());
        return bytes;
    }
    const QByteArray encoded = cp.codec->fromUnicode(text);
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

QString fromLocal8(const char* bytes, std::size_t length) {
    if (!bytes)
        return QString();
    const LocalCodePage& cp = localCodePage();
    const int n = static_cast<int>(length);
    if (cp.asciiTransparent && isAscii(bytes, length))
        return QString::fromLatin1(bytes, n);
    return cp.codec->toUnicode(bytes, n);
}

std::size_t characterStart(const std::string& bytes, std::size_t at) {
    if (at >= bytes.size() || ansiCodePage() != kUtf8CodePage)
        return at;
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // A character goes on in bytes 10xxxxxx, at most three of them after its first byte, which
    // tells how many belong to it. A byte that goes on with nothing is a character of its own.
    std::size_t start = at;
    while (start > 0 && at - start < 3 && (byte(start) & 0xC0) == 0x80)
        --start;
    const unsigned char first = byte(start);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return start + length > at ? start : at;
}

} // namespace jex

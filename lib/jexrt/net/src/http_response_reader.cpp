#include "http_response_reader.h"

#include <jexrt/runtime/http_fields.h>

#include <jex/types/hex_digit.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace jex::loader {

namespace {

// No server means a longer line of its head, or more head, than these.
constexpr int kLineLimit = 64 * 1024;
constexpr qint64 kHeadLimit = 1024 * 1024;
// Nor more fields: each is looked up by name as the answer is handed on.
constexpr int kMostFields = 1000;
// A chunk size takes at most 63 bits: sixteen hexadecimal digits, the first below 8.
constexpr int kMostSizeDigits = 16;
constexpr std::uint64_t kMostChunkSize = std::uint64_t(std::numeric_limits<std::int64_t>::max());
// As much of a line as a failure quotes (http_fields::quoted).
constexpr int kQuoted = 40;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

using http_fields::quoted;

// The line as far as it came: what was read of it, and the rest of it that is at hand.
QString quotedLine(const QByteArray& read, const char* rest, const char* end) {
    QByteArray seen = read;
    for (const char* q = rest; q < end && *q != '\r' && *q != '\n' && seen.size() <= kQuoted; ++q)
        seen += *q;
    return quoted(seen);
}

// A field's value without its surrounding blanks. A carriage return or a NUL in it could end
// it early for whoever reads it next (a line, a C string): each stands as a blank instead.
QByteArray fieldValue(const QByteArray& text) {
    QByteArray value = text.trimmed();
    std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\0'; }, ' ');
    return value;
}

// A decimal length without sign or blanks, at most the largest 64-bit value; -1 otherwise.
std::int64_t decimalLength(const QByteArray& text) {
    std::int64_t value = 0;
    for (const char c : text) {
        if (!isDigit(c) || value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10)
            return -1;
        value = value * 10 + (c - '0');
    }
    return text.isEmpty() ? -1 : value;
}

} // namespace

bool HttpResponseReader::keepsConnection() const noexcept {
    if (mState != State::Done || !mHeadRead || mToClose || mLastOnConnection || mStatus == 101)
        return false;
    const QByteArray connection = field("Connection");
    if (http_fields::hasItem(connection, "close"))
        return false;
    return mMinorVersion >= 1 || http_fields::hasItem(connection, "keep-alive");
}

qint64 HttpResponseReader::read(const char* data, qint64 size, QByteArray& body) {
    const char* p = data;
    const char* const end = data + size;
    if (size > 0)
        mStarted = true;
    while (p < end) {
        switch (mState) {
        case State::StatusLine: {
            // Line ends before the status line are passed over; anything but "HTTP/" at its
            // start is no answer, however it goes on: its first bytes are judged one by one.
            while (p < end && mLine.size() < 5) {
                const char c = *p++;
                if (++mHeadBytes > kHeadLimit) {
                    fail(QStringLiteral("the answer's head runs past %1 bytes").arg(kHeadLimit));
                    return p - data;
                }
                if (mLine.isEmpty() && (c == '\r' || c == '\n'))
                    continue;
                mLine += c;
                if (c != "HTTP/"[mLine.size() - 1]) {
                    fail(QStringLiteral("the answer begins with %1, which is no HTTP status line")
                             .arg(quotedLine(mLine, p, end)));
                    return p - data;
                }
            }
            if (mLine.size() >= 5 && takeLine(p, end))
                statusLine();
            break;
        }
        case State::FieldLine:
            if (takeLine(p, end))
                fieldLine();
            break;
        case State::TrailerLine:
            if (takeLine(p, end))
                trailerLine();
            break;
        case State::LengthBody:
        case State::ChunkData:
        case State::CloseBody: {
            qint64 n = std::min<qint64>(end - p, std::numeric_limits<int>::max());
            if (mState != State::CloseBody)
                n = std::min<qint64>(n, mLeft);
            body.append(p, int(n));
            p += n;
            mReceived += n;
            if (mState == State::CloseBody)
                break;
            mLeft -= n;
            if (mLeft == 0)
                mState = mState == State::LengthBody ? State::Done : State::ChunkDataEnd;
            break;
        }
        case State::ChunkSize: {
            const char c = *p++;
            chunkSizeByte(c, p, end);
            break;
        }
        case State::ChunkDataEnd:
            chunkDataEndByte(*p++);
            break;
        case State::Done:
        case State::Failed:
            return p - data;
        }
    }
    return p - data;
}

bool HttpResponseReader::takeLine(const char*& p, const char* end) {
    const auto* lineFeed = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const qint64 n = (lineFeed ? lineFeed : end) - p;
    // The line feed is a byte of the head too: a line that ends at the bound leaves no room,
    // never less.
    const qint64 lineRoom = kLineLimit - mLine.size();
    const qint64 headRoom = kHeadLimit - mHeadBytes;
    if (n > lineRoom || n + (lineFeed ? 1 : 0) > headRoom) {
        // Up to the byte past the bound, which fails the answer.
        const qint64 room = std::min(lineRoom, headRoom);
        mLine.append(p, int(room));
        p += room + 1;
        fail(n > lineRoom && lineRoom <= headRoom
                 ? QStringLiteral("a line of the answer's head runs past %1 bytes").arg(kLineLimit)
                 : QStringLiteral("the answer's head runs past %1 bytes").arg(kHeadLimit));
        return false;
    }
    mLine.append(p, int(n));
    mHeadBytes += n + (lineFeed ? 1 : 0);
    p = lineFeed ? lineFeed + 1 : end;
    if (!lineFeed)
        return false;
    if (mLine.endsWith('\r'))
        mLine.chop(1);
    return true;
}

void HttpResponseReader::statusLine() {
    // "HTTP/1." DIGIT SP 3DIGIT [SP reason-phrase]
    const QByteArray& line = mLine;
    const bool wellFormed = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) && line[8] == ' ' &&
                            isDigit(line[9]) && line[9] != '0' && isDigit(line[10]) && isDigit(line[11]) &&
                            (line.size() == 12 || line[12] == ' ');
    if (!wellFormed) {
        fail(QStringLiteral("the answer's status line %1 is no HTTP/1 status line").arg(quoted(line)));
        return;
    }
    mMinorVersion = line[7] - '0';
    mStatus = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    mReason = line.mid(13).trimmed();
    mFields.clear();
    mLine.clear();
    mState = State::FieldLine;
}

void HttpResponseReader::fieldLine() {
    if (mLine.isEmpty()) {
        headEnded();
        return;
    }
    if (isBlank(mLine[0])) {
        // A continuation of the field before it.
        if (!mFields.isEmpty())
            mFields.last().second += ' ' + fieldValue(mLine);
    } else if (const int colon = mLine.indexOf(':'); colon > 0) {
        // A line without a colon names no field; it is passed over. A name that is no token
        // (a blank before the colon above all) is read one way here and another way by the
        // next reader of the answer: its framing would be a guess.
        const QByteArray name = mLine.left(colon);
        if (isBlank(name.back())) {
            fail(QStringLiteral("the field line %1 has a blank before its colon").arg(quoted(mLine)));
            return;
        }
        if (!http_fields::isToken(name)) {
            fail(QStringLiteral("the field name %1 is no token").arg(quoted(name)));
            return;
        }
        if (mFields.size() == kMostFields) {
            fail(QStringLiteral("the answer's head holds more than %1 fields").arg(kMostFields));
            return;
        }
        mFields.append({name, fieldValue(mLine.mid(colon + 1))});
    }
    mLine.clear();
}

void HttpResponseReader::headEnded() {
    if (mStatus < 200 && mStatus != 101) {
        // An interim answer: the final one follows.
        mState = State::StatusLine;
        return;
    }
    mHeadRead = true;
    const QList<QByteArray> codings = http_fields::items(field("Transfer-Encoding"));
    // HTTP/1.0 has no Transfer-Encoding: whoever on the way reads the answer as HTTP/1.0 reads
    // its body to the close, so what follows on the connection is nobody's answer for sure.
    const bool http10Coded = mMinorVersion == 0 && !codings.isEmpty();
    mLastOnConnection = http10Coded;
    if (mBodiless || mStatus == 101 || mStatus == 204 || mStatus == 304) {
        mState = State::Done;
        return;
    }
    if (http10Coded) {
        fail(QStringLiteral("the HTTP/1.0 answer has a Transfer-Encoding, which HTTP/1.0 does not know: where its "
                            "body ends cannot be told"));
        return;
    }
    if (!codings.isEmpty()) {
        // A length beside the codings is read one way here and maybe another way by a proxy on
        // the way: what follows on the connection is nobody's answer for sure.
        mLastOnConnection = http_fields::has(mFields, "Content-Length");
        // Chunks when they are the last coding; any other coding runs to the close.
        if (codings.last().compare("chunked", Qt::CaseInsensitive) == 0) {
            startChunkSize();
        } else {
            mToClose = true;
            mState = State::CloseBody;
        }
        return;
    }
    if (http_fields::has(mFields, "Content-Length")) {
        // Several values are one length only when they are the same.
        const QByteArray given = field("Content-Length");
        std::int64_t length = -1;
        const QList<QByteArray> lengths = http_fields::items(given);
        bool valid = !lengths.isEmpty();
        for (const QByteArray& each : lengths) {
            const std::int64_t value = decimalLength(each);
            valid = valid && value >= 0 && (length < 0 || value == length);
            length = value;
        }
        if (!valid) {
            fail(QStringLiteral("the answer's Content-Length %1 is no length").arg(quoted(given)));
            return;
        }
        mLength = mLeft = length;
        mState = length == 0 ? State::Done : State::LengthBody;
        return;
    }
    mToClose = true;
    mState = State::CloseBody;
}

void HttpResponseReader::startChunkSize() {
    mLine.clear();
    mDigits = 0;
    mChunkSize = 0;
    mDigitsEnded = false;
    mInExtension = false;
    mCarriageReturn = false;
    mState = State::ChunkSize;
}

void HttpResponseReader::chunkSizeByte(char c, const char* rest, const char* end) {
    const auto line = [&] { return quotedLine(mLine, rest, end); };
    if (c == '\n') {
        chunkSizeEnded();
        return;
    }
    if (mCarriageReturn) {
        fail(QStringLiteral("the chunk-size line %1 is no size").arg(line()));
        return;
    }
    if (c == '\r') {
        mCarriageReturn = true;
        return;
    }
    mLine.append(c);
    if (mLine.size() > kLineLimit) {
        fail(QStringLiteral("a chunk-size line runs past %1 bytes").arg(kLineLimit));
        return;
    }
    if (mInExtension)
        return;
    if (const int digit = hexDigitValue(c); digit >= 0 && !mDigitsEnded) {
        // Sixteen digits at most, so the value never runs past 64 bits.
        if (++mDigits > kMostSizeDigits || (mChunkSize = mChunkSize * 16 + std::uint64_t(digit)) > kMostChunkSize)
            fail(QStringLiteral("the chunk size %1 is larger than any body").arg(line()));
        return;
    }
    if (mDigits > 0 && isBlank(c)) {
        mDigitsEnded = true;
        return;
    }
    if (mDigits > 0 && c == ';') {
        mInExtension = true;
        return;
    }
    fail(QStringLiteral("the chunk-size line %1 is no size").arg(line()));
}

void HttpResponseReader::chunkSizeEnded() {
    if (mDigits == 0) {
        fail(QStringLiteral("the chunk-size line %1 is no size").arg(quoted(mLine)));
        return;
    }
    mLine.clear();
    mCarriageReturn = false;
    mLeft = std::int64_t(mChunkSize);
    mState = mChunkSize == 0 ? State::TrailerLine : State::ChunkData;
}

void HttpResponseReader::chunkDataEndByte(char c) {
    if (c == '\r' && !mCarriageReturn) {
        mCarriageReturn = true;
        return;
    }
    if (c == '\n') {
        startChunkSize();
        return;
    }
    fail(QStringLiteral("a chunk of %1 bytes runs on past its size").arg(qulonglong(mChunkSize)));
}

void HttpResponseReader::trailerLine() {
    // The trailer's fields add nothing to what the answer is.
    if (mLine.isEmpty())
        mState = State::Done;
    mLine.clear();
}

void HttpResponseReader::readClose(bool closedAsSaid) {
    switch (mState) {
    case State::Done:
    case State::Failed:
        return;
    case State::CloseBody:
        if (closedAsSaid) {
            mState = State::Done;
            return;
        }
        break;
    default:
        break;
    }
    mEndedEarly = true;
    if (mState == State::CloseBody)
        fail(QStringLiteral("the secure connection ended without the server's close_notify, after %1 bytes of a "
                            "body that only the connection's end delimits")
                 .arg(mReceived));
    else if (!mStarted)
        fail(QStringLiteral("the server closed the connection without an answer"));
    else if (!mHeadRead)
        fail(QStringLiteral("the connection ended inside the answer's head"));
    else if (mState == State::LengthBody)
        fail(QStringLiteral("the connection ended after %1 of the %2 bytes of the body").arg(mReceived).arg(mLength));
    else
        fail(QStringLiteral("the connection ended inside the chunked body, after %1 bytes of it").arg(mReceived));
}

void HttpResponseReader::fail(const QString& why) {
    mFailure = why;
    mState = State::Failed;
}

} // namespace jex::loader

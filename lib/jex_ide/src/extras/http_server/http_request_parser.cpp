// The request grammar: a request line of three words, header lines "name: value", and the two
// body framings; anything else is refused with the status that names the fault.

#include "http_request_parser.h"

#include <jexrt/runtime/http_fields.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace jex::objects::ide::http {

namespace {

// Spaces, control bytes and DEL never stand in a target; bytes above 127 are UTF-8 text.
bool isTargetText(const QByteArray& text) {
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return false;
    }
    return !text.isEmpty();
}

bool isServedMethod(const QByteArray& method) {
    for (const char* served : {"GET", "POST", "PUT", "DELETE", "HEAD", "PATCH", "OPTIONS"})
        if (method == served)
            return true;
    return false;
}

bool startsWithNoCase(const QByteArray& text, const char* prefix) {
    const QByteArray p(prefix);
    return text.size() >= p.size() && text.left(p.size()).compare(p, Qt::CaseInsensitive) == 0;
}

QByteArray withoutCR(const QByteArray& line) {
    return line.endsWith('\r') ? line.left(line.size() - 1) : line;
}

} // namespace

RequestParser::Result RequestParser::fail(int status) {
    mError = status;
    mBuffer.clear();
    return Result::Failed;
}

bool RequestParser::inRequest() const {
    return mError == 0 && (mPhase != Phase::Head || !mBuffer.isEmpty());
}

bool RequestParser::takeContinueRequest() {
    return std::exchange(mContinuePending, false);
}

RequestParser::Result RequestParser::next(Request& out) {
    if (mError)
        return Result::Failed;
    if (mPhase == Phase::Head) {
        const Result head = readHead();
        if (head != Result::Complete)
            return head;
    }
    return readBody(out);
}

RequestParser::Result RequestParser::readHead() {
    // Empty lines before a request line are skipped, as clients may send one after a body.
    if (mHeadScan == 0)
        while (mBuffer.startsWith("\r\n") || mBuffer.startsWith('\n'))
            mBuffer.remove(0, mBuffer.startsWith('\n') ? 1 : 2);
    // Lines already seen whole are not scanned again when more bytes come.
    int end = -1;
    for (int from = mHeadScan;;) {
        const int lf = lineEnd(from);
        if (lf < 0)
            break;
        const int lineLength = lf - from;
        if (lineLength == 0 || (lineLength == 1 && mBuffer.at(from) == '\r')) {
            end = lf + 1;
            break;
        }
        from = lf + 1;
        mHeadScan = from;
    }
    if (end < 0)
        return mBuffer.size() > kHeaderLimit ? fail(431) : Result::Incomplete;
    mHeadScan = 0;
    if (end > kHeaderLimit)
        return fail(431);
    const QByteArray head = mBuffer.left(end);
    mBuffer.remove(0, end);
    mRequest = Request();
    if (!parseHead(head))
        return Result::Failed;
    return Result::Complete;
}

bool RequestParser::parseHead(const QByteArray& head) {
    QList<QByteArray> lines = head.split('\n');
    lines.removeLast(); // after the final LF
    lines.removeLast(); // the empty line
    const QByteArray requestLine = withoutCR(lines.takeFirst());
    const QList<QByteArray> words = requestLine.split(' ');
    if (words.size() != 3 || !http_fields::isToken(words[0]) || !isTargetText(words[1])) {
        fail(400);
        return false;
    }
    const QByteArray& version = words[2];
    if (version.size() != 8 || !version.startsWith("HTTP/") || !std::isdigit(static_cast<unsigned char>(version[5])) ||
        version[6] != '.' || !std::isdigit(static_cast<unsigned char>(version[7]))) {
        fail(400);
        return false;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        fail(505);
        return false;
    }
    if (!isServedMethod(words[0])) {
        fail(501);
        return false;
    }
    // Origin form, or the absolute form of an http or https URL; no authority or "*" forms.
    const QByteArray& target = words[1];
    if (!target.startsWith('/') && !startsWithNoCase(target, "http://") && !startsWithNoCase(target, "https://")) {
        fail(400);
        return false;
    }
    mRequest.method = words[0];
    mRequest.target = target;
    mRequest.version = version;
    for (const QByteArray& raw : lines) {
        const QByteArray line = withoutCR(raw);
        const int colon = line.indexOf(':');
        // A continued (folded) line, a name with spaces or a stray CR is refused.
        if (colon <= 0 || !http_fields::isToken(line.left(colon)) || line.contains('\r')) {
            fail(400);
            return false;
        }
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!http_fields::isValue(value)) {
            fail(400);
            return false;
        }
        mRequest.headers.append({line.left(colon), value});
    }
    const bool hasLength = mRequest.hasHeader("Content-Length");
    if (mRequest.hasHeader("Transfer-Encoding")) {
        // Both framings at once could be read two ways by two parties: refused.
        if (hasLength) {
            fail(400);
            return false;
        }
        if (mRequest.header("Transfer-Encoding").trimmed().compare("chunked", Qt::CaseInsensitive) != 0) {
            fail(501);
            return false;
        }
        mPhase = Phase::ChunkSize;
        mTrailerBytes = 0;
    } else if (hasLength) {
        std::int64_t length = -1;
        for (const auto& [name, value] : mRequest.headers) {
            if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
                continue;
            bool ok = !value.isEmpty() && value.size() <= 18;
            for (char c : value)
                ok = ok && std::isdigit(static_cast<unsigned char>(c));
            const std::int64_t parsed = ok ? value.toLongLong(&ok) : -1;
            if (!ok || (length >= 0 && parsed != length)) {
                fail(400);
                return false;
            }
            length = parsed;
        }
        if (length > kBodyLimit) {
            fail(413);
            return false;
        }
        mRemaining = length;
        mPhase = Phase::Body;
    } else {
        mRemaining = 0;
        mPhase = Phase::Body;
    }
    const bool bodyDue = mPhase != Phase::Body || mRemaining > 0;
    mContinuePending = bodyDue && mRequest.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    return true;
}

bool RequestParser::takeDueBytes() {
    const int take = int(std::min<std::int64_t>(mRemaining, mBuffer.size()));
    mRequest.body += mBuffer.left(take);
    mBuffer.remove(0, take);
    mRemaining -= take;
    return mRemaining == 0;
}

RequestParser::Result RequestParser::readBody(Request& out) {
    for (;;) {
        switch (mPhase) {
        case Phase::Head:
            return Result::Incomplete;
        case Phase::Body: {
            if (!takeDueBytes())
                return Result::Incomplete;
            out = std::move(mRequest);
            mRequest = Request();
            mPhase = Phase::Head;
            mContinuePending = false;
            return Result::Complete;
        }
        case Phase::ChunkSize: {
            const int lf = lineEnd(0);
            if (lf < 0)
                return mBuffer.size() > 1024 ? fail(400) : Result::Incomplete;
            QByteArray line = withoutCR(mBuffer.left(lf));
            mBuffer.remove(0, lf + 1);
            const int semicolon = line.indexOf(';');
            if (semicolon >= 0)
                line.truncate(semicolon);
            line = line.trimmed();
            bool ok = !line.isEmpty() && line.size() <= 15;
            for (char c : line)
                ok = ok && std::isxdigit(static_cast<unsigned char>(c));
            const std::int64_t size = ok ? line.toLongLong(&ok, 16) : -1;
            if (!ok)
                return fail(400);
            if (mRequest.body.size() + size > kBodyLimit)
                return fail(413);
            mRemaining = size;
            mPhase = size == 0 ? Phase::Trailer : Phase::ChunkData;
            break;
        }
        case Phase::ChunkData: {
            if (!takeDueBytes())
                return Result::Incomplete;
            mPhase = Phase::ChunkEnd;
            break;
        }
        case Phase::ChunkEnd:
            if (mBuffer.startsWith("\r\n") || mBuffer.startsWith('\n')) {
                mBuffer.remove(0, mBuffer.startsWith('\n') ? 1 : 2);
                mPhase = Phase::ChunkSize;
                break;
            }
            if (mBuffer.isEmpty() || mBuffer == "\r")
                return Result::Incomplete;
            return fail(400);
        case Phase::Trailer: {
            const int lf = lineEnd(0);
            if (lf < 0)
                return mTrailerBytes + mBuffer.size() > kHeaderLimit ? fail(431) : Result::Incomplete;
            mTrailerBytes += lf + 1;
            if (mTrailerBytes > kHeaderLimit)
                return fail(431);
            const QByteArray line = withoutCR(mBuffer.left(lf));
            mBuffer.remove(0, lf + 1);
            if (line.isEmpty()) { // trailers are read and dropped
                mRemaining = 0;
                mPhase = Phase::Body;
            }
            break;
        }
        }
    }
}

} // namespace jex::objects::ide::http

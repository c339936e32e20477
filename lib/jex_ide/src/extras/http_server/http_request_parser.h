#pragma once

// Reads HTTP/1.1 requests out of the bytes of one connection, as they arrive: request line,
// headers, then a body framed by "Content-Length" or by chunks. A request that breaks the
// grammar or a limit ends the connection's reading with the status to answer.

#include "http_message.h"

#include <QByteArray>

#include <cstdint>

namespace jex::objects::ide::http {

class RequestParser {
public:
    enum class Result { Incomplete, Complete, Failed };

    static constexpr int kHeaderLimit = 64 * 1024;              // request line, headers, trailers
    static constexpr std::int64_t kBodyLimit = 64 * 1024 * 1024; // after chunks are decoded

    void feed(const QByteArray& bytes) { mBuffer += bytes; }
    // Takes the next whole request out of the bytes fed so far. After Failed, `errorStatus`
    // tells the answer (400, 413, 431, 501, 505) and the parser takes nothing more.
    Result next(Request& out);
    int errorStatus() const { return mError; }
    // Bytes of a request not yet complete have arrived.
    bool inRequest() const;
    // The headers of the request under way are read, its body is awaited and the client asked
    // for "100-continue"; true once per request.
    bool takeContinueRequest();

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    Result fail(int status);
    Result readHead();
    // Moves what has arrived of the bytes still due into the body; true once none are due.
    bool takeDueBytes();
    Result readBody(Request& out);
    bool parseHead(const QByteArray& head);
    // The end of the line starting at `from` (the LF), or -1.
    int lineEnd(int from) const { return mBuffer.indexOf('\n', from); }

    QByteArray mBuffer;
    Phase mPhase = Phase::Head;
    Request mRequest;
    std::int64_t mRemaining = 0; // bytes of the body or of the current chunk still due
    int mHeadScan = 0;           // where the head's first line not yet ended starts
    int mTrailerBytes = 0;
    int mError = 0;
    bool mContinuePending = false;
};

} // namespace jex::objects::ide::http

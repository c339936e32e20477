#pragma once

// A server's answer to one request, read as its bytes come off the connection: the status
// line, the header fields, and the body by its framing: none, a Content-Length, chunks, or the
// rest of the connection. Whatever breaks the framing (a chunk-size line that is no size, a
// length that is none, data past a chunk's end, a close before the body's end) fails the
// answer at the byte that breaks it: nothing that follows could mend it, so nothing that
// follows is waited for.

#include <jexrt/runtime/http_fields.h>

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace jex::loader {

class HttpResponseReader {
public:
    using Fields = http_fields::Fields;

    // `bodiless`: the answer to a HEAD request, which has no body whatever its fields say.
    explicit HttpResponseReader(bool bodiless = false) : mBodiless(bodiless) {}

    // Reads the bytes; those of the body are appended to `body`. Gives how many it took: all
    // of them unless the answer ended, or failed, before their end.
    qint64 read(const char* data, qint64 size, QByteArray& body);
    // The connection ended: that ends a body that runs to the close and fails every other
    // answer that is not whole yet. `closedAsSaid`: false for a TLS connection that ended
    // without its closing alert, which anyone on the way can do; a body that only the close
    // ends is then cut for all the client knows.
    void readClose(bool closedAsSaid = true);

    // The status line and the fields of the final answer (interim 1xx answers are skipped).
    bool hasHead() const noexcept { return mHeadRead; }
    bool isDone() const noexcept { return mState == State::Done; }
    bool hasFailed() const noexcept { return mState == State::Failed; }
    // Whether any byte came at all: a connection that closes before one carried no answer.
    bool hasStarted() const noexcept { return mStarted; }
    // Why the answer failed; empty while it has not.
    const QString& failure() const noexcept { return mFailure; }
    // Whether it failed because the connection ended too early, rather than on bytes that no
    // answer holds.
    bool endedEarly() const noexcept { return mEndedEarly; }

    int status() const noexcept { return mStatus; }
    const QByteArray& reason() const noexcept { return mReason; }
    const Fields& fields() const noexcept { return mFields; }
    // The values of every field of that name (in any case), joined by ", "; null when none.
    QByteArray field(const char* name) const { return http_fields::value(mFields, name); }
    // Whether the connection may carry the next request once this answer is done.
    bool keepsConnection() const noexcept;
    // Whether the body, once the head is read, ends only with the connection.
    bool runsToClose() const noexcept { return mToClose; }

private:
    enum class State {
        StatusLine,
        FieldLine,
        LengthBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        TrailerLine,
        CloseBody,
        Done,
        Failed,
    };

    // Takes bytes of a line up to its line feed into mLine; true once the line is whole (its
    // end taken off). False when `data` ended first or the line grew past any line.
    bool takeLine(const char*& data, const char* end);
    void statusLine();
    void fieldLine();
    void headEnded();
    void startChunkSize();
    void chunkSizeByte(char c, const char* rest, const char* end);
    void chunkSizeEnded();
    void chunkDataEndByte(char c);
    void trailerLine();
    void fail(const QString& why);

    bool mBodiless;
    State mState = State::StatusLine;
    bool mStarted = false;
    bool mHeadRead = false;
    bool mEndedEarly = false;
    bool mToClose = false; // the body runs to the close
    bool mLastOnConnection = false; // the framing is ambiguous: nothing after it is read
    QString mFailure;
    QByteArray mLine;
    qint64 mHeadBytes = 0; // of every head and trailer of the answer, bounded
    int mStatus = 0;
    int mMinorVersion = 1;
    QByteArray mReason;
    Fields mFields;
    std::int64_t mLength = 0;    // of a Content-Length body
    std::int64_t mReceived = 0;  // body bytes so far
    std::int64_t mLeft = 0;      // of the body, or of the chunk being read
    // The chunk-size line being read: its hexadecimal digits, their value, whether they
    // ended (a blank or the extension's ";" came) and whether a carriage return came.
    int mDigits = 0;
    std::uint64_t mChunkSize = 0;
    bool mDigitsEnded = false;
    bool mInExtension = false;
    bool mCarriageReturn = false;
};

} // namespace jex::loader

#pragma once

#include <jexrt/runtime/loader_response.h>

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>

class QObject;

namespace jex {
class ActorContext;
}

namespace jex::loader {

// The bytes of a response. Written first, then finalised and read; using an operation of
// the other state is a broken invariant.
class ResponseBody {
public:
    virtual ~ResponseBody() = default;
    // Appends `length` bytes of `bytes` from `offset`; a negative length takes the rest.
    virtual void write(const QByteArray& bytes, std::int64_t offset, std::int64_t length) = 0;
    // Ends writing and rewinds for reading.
    virtual void finalize() = 0;
    virtual bool isFinalized() const = 0;
    virtual void close() = 0;
    virtual std::int64_t pos() const = 0;
    virtual void seek(std::int64_t pos) = 0;
    // At most `maxLength` bytes from the read position on (-1: everything left).
    virtual binary_t read(std::int64_t maxLength) = 0;
};

// The most bytes a body held in memory can hold: one byte array's.
constexpr std::int64_t kMostBodyInMemory =
    std::int64_t(std::numeric_limits<int>::max()) - std::int64_t(sizeof(QArrayData)) - 1;

// Fails with ResourceLoading_RequestFailed, naming the limit, when a body of `size` bytes
// passes `limit`.
void checkBodySize(std::int64_t size, std::int64_t limit);

// Fails with ResourceLoading_CommunicationError when the response's status is not one of
// `accepted`. The text names a file of the disk or of the program (file: and assets: URLs)
// that is missing or cannot be read; for others it gives the HTTP status, or without one the
// transport's error.
void checkStatus(const Response& response, const std::set<int>& accepted);

// A body held in memory.
class BasicResponseBody final : public ResponseBody {
public:
    void write(const QByteArray& bytes, std::int64_t offset, std::int64_t length) override;
    void finalize() override;
    bool isFinalized() const override { return mIsFinalized; }
    void close() override {}
    std::int64_t pos() const override;
    void seek(std::int64_t pos) override;
    binary_t read(std::int64_t maxLength) override;

private:
    binary_t mData;
    std::uint64_t mReadPos = 0;
    bool mIsFinalized = false;
};

// A body streamed into the request's save file; the file stays on disk (it is the download).
class FileResponseBody final : public ResponseBody {
public:
    // Opens the file for reading and writing, truncated; ResourceLoading_RequestFailed when
    // it cannot be opened.
    FileResponseBody(RequestId id, const string_t& path);

    // ResourceLoading_RequestFailed when the file takes fewer bytes than asked.
    void write(const QByteArray& bytes, std::int64_t offset, std::int64_t length) override;
    void finalize() override;
    bool isFinalized() const override { return mIsFinalized; }
    // Releases the file; the body counts as finalised and reads nothing afterwards.
    void close() override;
    std::int64_t pos() const override;
    void seek(std::int64_t pos) override;
    binary_t read(std::int64_t maxLength) override;

private:
    RequestId mId;
    QFile mFile;
    bool mIsFinalized = false;
};

// The producer behind a future.
class Promise {
public:
    virtual ~Promise() = default;
    // Whether the result arrives over time.
    virtual bool isAsync() const = 0;
    // Advances the transfer without blocking; true when nothing more is to come.
    virtual bool update() = 0;
    virtual void abort() = 0;
    // Hands the response out; once only.
    virtual Response get() = 0;
    // Calls `settled` once, from the receiver's thread's event loop, when `get` would no longer
    // wait: the response is complete, the transfer failed, was aborted or passed its time
    // limit. Never after the receiver is destroyed. A finished promise calls it at the next
    // turn of that loop.
    virtual void whenSettled(QObject* receiver, std::function<void()> settled);
};

// A promise holding a finished response.
class BasicPromise final : public Promise {
public:
    // A spent promise around an empty response: the future placeholder.
    BasicPromise();
    explicit BasicPromise(Response&& response);

    bool isAsync() const override { return false; }
    bool update() override;
    void abort() override {}
    Response get() override;

private:
    bool mValid;
    Response mResponse;
};

// The pending result of a load. Move-only.
class Future {
public:
    // A placeholder to be assigned a real future; `get` on it is a broken invariant.
    Future();
    explicit Future(std::unique_ptr<Promise>&& promise) : mPromise(std::move(promise)) {}
    // A completed future.
    explicit Future(Response&& response);
    // A completed future whose response also goes to the debugger's network log when the
    // actor is debugged.
    Future(ActorContext& context, Response&& response);
    Future(Future&&) noexcept = default;
    Future& operator=(Future&& other) noexcept;
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;
    ~Future();

    bool isAsync() const { return mPromise->isAsync(); }
    bool update() { return mPromise->update(); }
    void abort() { mPromise->abort(); }
    void whenSettled(QObject* receiver, std::function<void()> settled) {
        mPromise->whenSettled(receiver, std::move(settled));
    }
    // The response; with a non-empty set, a status outside it fails with
    // ResourceLoading_CommunicationError.
    Response get(const std::set<int>& acceptedStatus);

private:
    std::unique_ptr<Promise> mPromise;
};

} // namespace jex::loader

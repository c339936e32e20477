#pragma once

// The abstract script class "JEX::Common::Net::Socket": one byte-stream connection whatever
// the transport. It declares the members every transport shares, keeps the two time-outs,
// checks the common arguments and raises "Receive"; the transports supply the connection.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QtGlobal>

class QElapsedTimer;

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::net {

class SocketObject : public core::Object {
public:
    SocketObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SocketObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    virtual std::int64_t bufferSize() const = 0;
    virtual void setBufferSize(std::int64_t size) = 0;
    virtual string_t host() const = 0;
    virtual bool isConnected() const = 0;
    virtual std::int64_t port() const = 0;

    virtual Variant fncOpen(std::vector<Variant>&& args) = 0;
    virtual Variant fncClose(std::vector<Variant>&& args) = 0;
    virtual Variant fncRead(std::vector<Variant>&& args) = 0;
    virtual Variant fncWrite(std::vector<Variant>&& args) = 0;
    virtual Variant fncReadLine(std::vector<Variant>&& args) = 0;
    virtual Variant fncGetError(std::vector<Variant>&& args) const = 0;

    // A port argument: an integer in 0..65535, else MethodAccess_InvalidArgs.
    static quint16 portArgument(const Variant& value);
    // A time-out argument in milliseconds: 30 s when absent, -1 for no limit; below -1 is
    // MethodAccess_InvalidArgs.
    static int timeoutArgument(const std::vector<Variant>& args, std::size_t at);
    // Seconds as the milliseconds the waits take.
    static int milliseconds(double seconds);
    // What is left of a time-out in milliseconds (-1: no limit) once the clock has run: the
    // waits of one call share its time-out.
    static int left(int timeout, const QElapsedTimer& clock);

protected:
    // Posts "Receive" to this socket.
    void performOnReceive();
    // The error record of getError: the connection's error code and text.
    Variant errorRecord(std::int64_t code, const QString& message) const;

    double mReadTimeout = 0;
    double mWriteTimeout = 0;

    JEX_CORE_CLASS_GLUE(SocketObject)
};

} // namespace jex::objects::net

#pragma once

// The script class "JEX::Option::Windows::ExternalObject": an object of the automation host's
// object model, made by class and library name, whose methods and properties (and those of
// its class) are reached by one request and one reply over the host's pipes. Each actor has
// one connection to one host process, made on its first use and ended with its objects.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace jex::objects::windows {

class InvokerManager;
class MessageQueue;
class FrameWriter;

class ExternalObject : public core::Object {
public:
    ExternalObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ExternalObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t objectId() const noexcept { return mObjectId; }
    const string_t& typeName() const noexcept { return mType; }

    // The slot of the actor's connection in the process-wide table, made when missing.
    static int getInvoker(ActorContext& context);
    // The slot, or -1.
    static int findExistingInvoker(ActorContext& context);

protected:
    void onInstancing() override;
    void onDestroying() override;

    // The value encoding of the host protocol.
    static bool checkParams(std::int64_t first, std::int64_t count, std::vector<Variant>& args);
    static void sendParam(FrameWriter& queue, Variant& value);
    static void sendParams(FrameWriter& queue, std::int64_t first, std::vector<Variant>& args);
    static bool readData(ActorContext& context, MessageQueue& queue, Variant& result);
    static bool readObject(ActorContext& context, MessageQueue& queue, Variant& result);
    static bool readRefParam(ActorContext& context, MessageQueue& queue, std::int64_t first,
                             std::vector<Variant>& args);

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncInvoke(std::vector<Variant>&& args) const;
    Variant fncGetProperty(std::vector<Variant>&& args) const;
    Variant fncSetProperty(std::vector<Variant>&& args) const;
    static Variant fncInvokeStatic(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncGetPropStatic(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncSetPropStatic(ActorContext& context, std::vector<Variant>&& args);

    // Fails the call unless external automation is allowed.
    static void checkPermission(ActorContext& context);
    // A new object for a remote object in a reply, bound from birth.
    static Variant makeRemote(ActorContext& context, std::int64_t id, string_t type);
    // One request on the connection in the slot: the host is started or checked, the request
    // written whole, the reply read by `reply`. Transfer failures become catalogue errors.
    template <typename Reply>
    static Variant exchange(ActorContext& context, int slot, const FrameWriter& request, Reply&& reply);
    enum class CallKind { Invoke, Get, Set };
    // The course of the six member and class calls: the arguments from `first` prepared (a
    // setter's value first, alone), then the request finished and exchanged on the slot and the
    // reply read by its kind.
    static void prepareFor(CallKind kind, std::int64_t first, std::vector<Variant>& args);
    static Variant call(ActorContext& context, int slot, std::vector<Variant>& args, std::int64_t first, CallKind kind,
                        FrameWriter& request);
    Variant memberCall(std::vector<Variant>& args, const char16_t* command, CallKind kind) const;
    static Variant classCall(ActorContext& context, std::vector<Variant>& args, const char16_t* command, CallKind kind);
    static void sendValueAt(FrameWriter& request, std::vector<Variant>& args, std::size_t index);
    static void prepare(std::int64_t first, std::int64_t count, std::vector<Variant>& args);

    static std::mutex sInvokersLock;
    static std::vector<std::unique_ptr<InvokerManager>> mInvokers;

    bool mIsSentinel = false;
    int mInvokerIndex = -1;
    std::int64_t mObjectId = 0;
    string_t mType;

    JEX_CORE_CLASS_GLUE(ExternalObject)
};

} // namespace jex::objects::windows

#pragma once

// The script mixin "JEX::Compatible::V51::System::ObjectBase": the members the previous
// generation called on any object (clearing, finding and listing children, member tests, the
// short class name, "<<"), its numbered events and its one-shot timer. It holds nothing of the
// host's; each member works on the host and reaches the host's own member of the same name
// below the mixin.

#include <jex_core/class_glue.h>

#include <jexrt/objects/builtin_mixin_object.h>
#include <jexrt/runtime/variant.h>

#include <QTimer>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex {
class ClassSpec;
} // namespace jex

namespace jex::objects::compatible {

class Q_DECL_EXPORT Object : public builtin::MixinObject {
public:
    Object(IJEXObject& host, const Class& mixinClass);
    ~Object() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    void onCloning(IJEXMixinObject* clone) const override;

    Variant fncPostEvent(std::vector<Variant>&& args);
    // The one-shot timer behind "_setTimer"; null until the first call. Made on first use: the
    // mixin rides on every boxed value of a compatibility application.
    const QTimer* timer() const noexcept { return mTimer.get(); }

protected:
    virtual Variant fncInputOperator(std::vector<Variant>&& args);

private:
    static Variant fncHasProperty(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncHasMethod(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncIsObject(ActorContext& context, std::vector<Variant>&& args);
    Variant className();
    Variant fncClear(std::vector<Variant>&& args);
    Variant fncClearChild(std::vector<Variant>&& args);
    Variant fncDeleteChild(std::vector<Variant>&& args);
    Variant fncFindChild(std::vector<Variant>&& args);
    Variant fncGetChildObjects(std::vector<Variant>&& args);
    Variant fncFindObject(std::vector<Variant>&& args);
    Variant fnc_sendEvent(std::vector<Variant>&& args);
    Variant fnc_setTimer(std::vector<Variant>&& args);
    Variant fncOnEvent(std::vector<Variant>&& args);
    void performOnTimeout();

    void postToHost(std::vector<Variant>&& args);
    // A new compatibility event of the actor, made with the arguments.
    Reference::Local<IJEXObject> makeEvent(std::vector<Variant>&& args);

    std::unique_ptr<QTimer> mTimer;
};

} // namespace jex::objects::compatible

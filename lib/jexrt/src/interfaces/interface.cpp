// The identity part of every script object: its handle, its context and the texts that
// name it in messages.

#include <jexrt/interfaces/interface.h>

#include <jexrt/interfaces/mixin_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/exception.h>
#include <jex/types/strings.h>
#include <jex/types/text_excerpt.h>

#include <QCoreApplication>

#include <string>

namespace jex {

// Recording where a script created the object (under the debugging option) needs the
// engine's innermost frame; there is no engine yet, so nothing is recorded.
IJEXObject::IJEXObject(ActorContext& context) : IJEXObject(context.referenceManager().createHandle(this), &context) {}

IJEXObject::IJEXObject(ReferenceManager& manager) : IJEXObject(manager.createHandle(this), nullptr) {}

IJEXObject::IJEXObject(Handle::Id self, ActorContext* context) noexcept
    : mSelfSerial(self.id()), mSelfManager(self.tag().tag()), mContext(context) {}

IJEXObject::~IJEXObject() {
    JEX_ASSERT(mSelfSerial != 0);
    mSelfManager->destroyHandle(handleId());
}

string_t IJEXObject::toHRString() {
    string_t text(u"(");
    text += cls().name().str();
    text += u")'";
    text += name().str();
    text += u"'[";
    text += strings::from(static_cast<unsigned long long>(mSelfSerial));
    text += u"]";
    return text;
}

string_t IJEXObject::toHRExcerpt(int characters) {
    return string_t(textExcerpt(toHRString().q_str(), characters));
}

IJEXMixinObject& IJEXObject::mixinedObject(const ClassSpec& mixinSpec) const {
    const string_t detail = string_t(u"'") + cls().name().str() + string_t(u" / ") + mixinSpec.name().str() +
                            string_t(u"' is not mixed");
    assertion_failed(__FILE__, __LINE__, "false", detail.q_str().toUtf8().constData());
}

IJEXObject::LocalReference IJEXObject::self() const { return LocalReference(handleId()); }

QString IJEXObject::tr(const char* source, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(IJEXObject));
    return QCoreApplication::translate(context.c_str(), source, disambiguation, n);
}

void IJEXObject::_jex_class_definition_assert() const {
    JEX_ASSERT_X(false, "# for compiler check");
}

Handle::Id IJEXMixinObject::handleId() const { return mHost.handleId(); }

} // namespace jex

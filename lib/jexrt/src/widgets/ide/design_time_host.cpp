#include <jexrt/widgets/design_time_host.h>

#include "../designer_message.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/root_widget.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex {

using designer_message::operator""_key;

void DesignTimeHost::create(QWidget* document) {
    mBaseWidget = new BaseWidget(document);
    mBaseWidget->hide();
}

void DesignTimeHost::adopt(BaseWidget* baseWidget) {
    mBaseWidget = baseWidget;
}

BaseWidget* DesignTimeHost::baseWidget() const {
    return mBaseWidget;
}

RootWidget* DesignTimeHost::rootWidget() const {
    return mBaseWidget ? mBaseWidget->rootWidget() : nullptr;
}

ActorAddress DesignTimeHost::actorAddress() const {
    JEX_ASSERT(mBaseWidget);
    return mBaseWidget->actorAddress();
}

void DesignTimeHost::send(AppContext& context, const string_t& command,
                          std::unordered_map<symbol_t, std::any>&& message) const {
    const RootWidget* root = rootWidget();
    if (!root)
        return;
    message[u"command"_key] = command;
    // A message that names its document already keeps it.
    message.emplace(u"contextId"_key, string_t(root->context().address().toString()));
    designer_message::sendToCore(context, std::move(message));
}

} // namespace jex

// Reads arbitrary text as the optional style sheet a script gives a display object: the
// object's own sheet and that text are applied to its widget at the next synchronisation and
// the widget is painted, so Qt's style-sheet parser and painter read what a script wrote.

#include "fuzz_world.h"

#include <jex_ui/objects/label_object.h>

#include <jex/types/exception.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/object_manager.h>

#include <QWidget>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    using objects::ui::LabelObject;
    ActorContext& context = fuzz::windowWorld({string_t(u"jex_core"), string_t(u"jex_ui")});
    // Under the root, as a sheet applies only to an object with a parent.
    static Reference::Local<IJEXObject> object = [&] {
        Reference::Local<IJEXObject> made =
            context.classManager().get(LabelObject::spec()).instantiation({}, symbol_t(), symbol_t(), true);
        context.rootObject()->appendChild(made, symbol_t(string_t(u"styled")), Handle::Id());
        return made;
    }();
    auto* label = dynamic_cast<LabelObject*>(object.get());
    if (!label)
        __builtin_trap();
    // A picture the sheet names that cannot be loaded fails the assignment with the Image's
    // error, as a script's assignment of the style meets it; the object keeps its sheet.
    try {
        label->setOptionalStyle(fuzz::utf8Text(data, size).q_str());
    } catch (const jex_exception&) {
    }
    context.objectManager().syncObject(false);
    if (QWidget* widget = label->widget()) {
        widget->resize(120, 40);
        (void)widget->grab();
    }
    // The Images of the sheet's pictures go before the next input.
    fuzz::collectGarbage(context);
    return 0;
}

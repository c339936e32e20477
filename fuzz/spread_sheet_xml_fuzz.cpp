// Reads arbitrary bytes as a sheet XML document into a Spread object of a window actor off
// screen: the sheet's settings, headers, selection, images and theme with its range body. A
// document that is no sheet changes nothing; one read is written again, which must work
// whatever was read.

#include "fuzz_world.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <jex/types/exception.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex;
    using namespace jex::objects::spread;
    ActorContext& context =
        fuzz::windowWorld({string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_spread")});
    static Reference::Local<IJEXObject> object =
        context.classManager().get(SpreadObject::spec()).instantiation({}, symbol_t(), symbol_t(), true);
    auto* spread = dynamic_cast<SpreadObject*>(object.get());
    if (!spread)
        __builtin_trap();
    try {
        const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
        if (spread->sheet().loadXml(*spread, SpreadRange(), bytes)) {
            QByteArray saved;
            spread->sheet().saveXml(SpreadRange(), saved);
        }
    } catch (const jex_exception&) {
    }
    fuzz::collectGarbage(context);
    return 0;
}

// Application's printers: the machine's printers as records.

#include <jex_core/objects/application_object.h>

#include <jex_core/declaration_text.h>
#include "objects/record_fields.h"
#include "objects/script_values.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>

#include <QPrinterInfo>

#include <array>
#include <cstdint>
#include <utility>

namespace jex::objects::core {

Variant Application::fncGetPrinterList(ActorContext& context, Args&&) {
    const bool compat = context.isCompatMode();
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    if (compat) {
        Reference::Local<IJEXObject> preview = context.makeRecordObject();
        appendField(preview, sym(u"defaultPrinter"), context.makeNumberObject(0));
        appendField(preview, sym(u"printerName"), context.makeStringObject(string_t(tr("Preview"))));
        appendField(preview, sym(u"description"), context.makeStringObject(string_t(tr("Preview display"))));
        appendField(preview, sym(u"preview"), context.makeNumberObject(1));
        appendRecord(array, std::move(preview));
    }
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"defaultPrinter"), context.makeNumberObject(printer.isDefault() ? 1 : 0));
        appendField(record, sym(u"printerName"), context.makeStringObject(string_t(printer.printerName())));
        if (compat) {
            appendField(record, sym(u"description"), context.makeStringObject(string_t(printer.description())));
            appendField(record, sym(u"preview"), context.makeNumberObject(0));
        }
        appendRecord(array, std::move(record));
    }
    return Variant(std::move(array));
}

} // namespace jex::objects::core

#pragma once

// The script class "JEX::Common::Printing::PrintHeader": the header band of a print region,
// a record whose fields are header fields. The region prints its headers at the top of every
// page and reads column names, key breaks and suppression from its first header.

#include <jex_ui_extra/objects/print_record_object.h>

namespace jex::objects::printing {

class PrintHeaderObject : public PrintRecordObject {
public:
    PrintHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintHeaderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    JEX_CORE_CLASS_GLUE(PrintHeaderObject)
};

} // namespace jex::objects::printing

#pragma once

// The script class "JEX::Common::Printing::PrintFormDocument": the printable document a print
// form renders its pages into, page by page, keeping every page in memory.

#include <jex_ui_extra/objects/printable_document_object.h>

namespace jex::objects::printing {

class PrintFormObject;

class PrintFormDocumentObject : public PrintableDocumentObject {
    // The print form fills it: paper data, page count and status, then its pages.
    friend class PrintFormObject;

public:
    PrintFormDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintFormDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    JEX_CORE_CLASS_GLUE(PrintFormDocumentObject)
};

} // namespace jex::objects::printing

#pragma once

// The protected print run of a form, for tests that print into a document of their own.

#include <jex_ui_extra/objects/print_form_object.h>

namespace jex::test {

struct PrintRun : objects::printing::PrintFormObject {
    static void into(objects::printing::PrintFormObject& form,
                     const Reference::Local<objects::printing::PrintFormDocumentObject>& document) {
        (form.*(&PrintRun::printToDocument))(document);
    }
};

} // namespace jex::test

// The print part's entry: builds the print documents' classes, which the library offers.

#include "parts/print_part.h"

#include <jex_compat/objects/doc_object.h>
#include <jex_compat/objects/print_stream_document_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

using namespace jex::objects::compatible;

JEX_CLASS_PART(JEX_COMPAT_PRINT_FUNCTION, JEX_PART_CLASS(DocObject), JEX_PART_CLASS(PrintStreamDocumentObject))

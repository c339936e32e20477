// The print part's entry: builds the printing classes, which the library offers.

#include <jex_ui_extra/parts.h>

#include <jex_ui_extra/objects/header_field_object.h>
#include <jex_ui_extra/objects/image_field_object.h>
#include <jex_ui_extra/objects/print_form_document_object.h>
#include <jex_ui_extra/objects/print_form_object.h>
#include <jex_ui_extra/objects/print_header_object.h>
#include <jex_ui_extra/objects/print_preview_object.h>
#include <jex_ui_extra/objects/print_record_object.h>
#include <jex_ui_extra/objects/print_region_object.h>
#include <jex_ui_extra/objects/print_stream_document_object.h>
#include <jex_ui_extra/objects/printable_document_object.h>
#include <jex_ui_extra/objects/text_field_object.h>

#include <jex_core/library_part.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QtGlobal>

using namespace jex::objects::printing;

JEX_CLASS_PART(JEX_UI_EXTRA_PRINT_FUNCTION,
               JEX_PART_CLASS(PrintableDocumentObject),
               JEX_PART_CLASS(PrintFormDocumentObject),
               JEX_PART_CLASS(PrintStreamDocumentObject),
               JEX_PART_CLASS(TextFieldObject),
               JEX_PART_CLASS(HeaderFieldObject),
               JEX_PART_CLASS(ImageFieldObject),
               JEX_PART_CLASS(PrintRecordObject),
               JEX_PART_CLASS(PrintHeaderObject),
               JEX_PART_CLASS(PrintRegionObject),
               JEX_PART_CLASS(PrintFormObject),
               JEX_PART_CLASS(PrintPreviewObject))

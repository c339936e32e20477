// The spreadsheet control's table operators: "<<" loads another table through a comma-separated
// UTF-16 file, ">>" copies the sheet into another table by the runtime's table copy.

#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"
#include "widgets/spread_library.h"

#include <jex_core/objects/csv_document_object.h>

#include <QByteArray>
#include <QString>

namespace jex::objects::compatible {

namespace {

IJEXTableObject* tableOperand(const std::vector<Variant>& args) {
    IJEXObject* object = !args.empty() && args[0].isReference() ? args[0].object() : nullptr;
    return dynamic_cast<IJEXTableObject*>(object);
}

} // namespace

Variant SSpreadBaseObject::fncInputOperator(std::vector<Variant>&& args) {
    const IJEXTableObject* table = tableOperand(args);
    if (!table || !lib())
        return core::Object::fncInputOperator(std::move(args));
    if (table->getColumns() == 0 || table->getRows() == 0)
        return Variant();
    // Cells holding a comma, a quote or a line end are quoted as the CSV writer quotes them, so
    // each reads back as the one cell it was.
    QString text;
    table->beginGetCell();
    for (std::int64_t row = 0; row < table->getRows(); ++row) {
        for (std::int64_t column = 0; column < table->getColumns(); ++column) {
            if (column > 0)
                text += QLatin1Char(',');
            string_t cell;
            if (!table->getCell(row, column, cell))
                cell = string_t();
            core::CsvDocumentObject::appendCell(text, cell, u',');
        }
        text += QLatin1Char('\n');
    }
    table->endGetCell();
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    TempFile file(context());
    file.create();
    file.write(bytes);
    const QString path = file.path();
    const int loaded = lib()->SSLoadTextFile(window(), reinterpret_cast<const char16_t*>(path.utf16()), nullptr, u",",
                                             u"\n", 0, nullptr);
    return loaded ? Variant(Reference::Local<IJEXObject>(handleId())) : Variant();
}

Variant SSpreadBaseObject::fncOutputOperator(std::vector<Variant>&& args) const {
    IJEXTableObject* table = tableOperand(args);
    if (!table)
        return core::Object::fncOutputOperator(std::move(args));
    IJEXTableObject::copyTable(table, this);
    return Variant(Reference::Local<IJEXObject>(handleId()));
}

} // namespace jex::objects::compatible

#pragma once

// The script class "JEX::Common::Core::ExcelDocument": one Excel workbook in memory, read from
// a reader object or a URL and written to a writer object as ".xlsx" bytes; it hands out its
// sheets as ExcelSheet objects.

#include <jex_core/class_glue.h>
#include <jex_core/extras/excel_document.h>
#include <jex_core/objects/object.h>

#include <QPointer>

#include <memory>
#include <vector>

namespace jex::objects::core {

class ExcelDocumentObject : public Object {
public:
    ExcelDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Deletes the workbook and with it every sheet wrapper handed out.
    ~ExcelDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A clone starts without workbook; "clear" gives it one.
    void onCloning(IJEXObject& target) const override;

private:
    // The workbook; General_InvalidAccessor when there is none.
    ExcelDocument& document() const;
    // The sheet name an argument names: a sheet object's title, a position, or a text.
    QString sheetName(const Variant& argument) const;
    Variant sheetObject(ExcelSheet* sheet);
    // `source` names where the bytes came from, for the warning about bytes that hold no workbook.
    void loadBytes(const QByteArray& bytes, const QString& source);

    Variant constructor(std::vector<Variant>&& args);
    Variant fncLoad(std::vector<Variant>&& args);
    Variant fncSave(std::vector<Variant>&& args);
    Variant fncGet(std::vector<Variant>&& args);
    Variant fncClear(std::vector<Variant>&& args);
    Variant fncGetSheet(std::vector<Variant>&& args);
    Variant fncGetSheets(std::vector<Variant>&& args);
    Variant fncGetSheetNames(std::vector<Variant>&& args);
    Variant fncAddSheet(std::vector<Variant>&& args);
    Variant fncDeleteSheet(std::vector<Variant>&& args);
    Variant fncInsertSheet(std::vector<Variant>&& args);
    Variant fncMoveSheet(std::vector<Variant>&& args);
    Variant fncCopySheet(std::vector<Variant>&& args);

    QPointer<ExcelDocument> mDocument;

    JEX_CORE_CLASS_GLUE(ExcelDocumentObject)
};

} // namespace jex::objects::core

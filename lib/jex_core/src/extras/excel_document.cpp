#include <jex_core/extras/excel_document.h>

#include <jex_core/xlsx/xlsx_workbook.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex::objects::core {

ExcelDocument::ExcelDocument() : mWorkbook(std::make_unique<xlsx::Workbook>()) {}

ExcelDocument::~ExcelDocument() {
    // The wrappers point into the workbook: they go first.
    deleteWrappers();
}

void ExcelDocument::deleteWrappers() {
    const QObjectList children = this->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* sheet = dynamic_cast<ExcelSheet*>(*it))
            delete sheet;
}

void ExcelDocument::load(QBuffer& buffer, const QString& source) {
    deleteWrappers();
    QByteArray bytes;
    if (buffer.isOpen() || buffer.open(QIODevice::ReadOnly)) {
        buffer.seek(0);
        bytes = buffer.readAll();
    }
    mWorkbook = std::make_unique<xlsx::Workbook>();
    QString fault;
    if (!mWorkbook->load(bytes, &fault) && !source.isEmpty())
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "ExcelDocument.load: \"" << source << "\" is no workbook that can be read: " << fault
              << "; it loads as a workbook without sheets";
        });
}

bool ExcelDocument::save(QBuffer& buffer) {
    const xlsx::Worksheet* current = mWorkbook->currentSheet();
    for (int i = 0; i < mWorkbook->sheetCount(); ++i)
        mWorkbook->sheet(i)->tabSelected = mWorkbook->sheet(i) == current;
    if (!buffer.isOpen() && !buffer.open(QIODevice::ReadWrite))
        return false;
    return mWorkbook->save(buffer);
}

void ExcelDocument::clear() {
    deleteWrappers();
    mWorkbook = std::make_unique<xlsx::Workbook>();
    JEX_ASSERT(mWorkbook->addSheet(QStringLiteral("Sheet1")) != nullptr);
}

QStringList ExcelDocument::getSheetNames() const { return mWorkbook->sheetNames(); }

bool ExcelDocument::sheetExist(const QString& name) const { return mWorkbook->indexOf(name) >= 0; }

int ExcelDocument::findSheetIndex(const QString& name) const { return mWorkbook->indexOf(name); }

int ExcelDocument::findSheetIndex(const ExcelSheet& sheet) const { return findSheetIndex(sheet.getTitle()); }

QString ExcelDocument::findSheetName(int index) const {
    const xlsx::Worksheet* sheet = mWorkbook->sheet(index);
    return sheet ? sheet->name() : QString();
}

ExcelSheet* ExcelDocument::wrapCurrent() {
    xlsx::Worksheet* sheet = mWorkbook->currentSheet();
    JEX_ASSERT(sheet != nullptr);
    return new ExcelSheet(sheet, this);
}

ExcelSheet* ExcelDocument::getSheet(const QString& name) {
    return mWorkbook->selectSheet(name) ? wrapCurrent() : nullptr;
}

ExcelSheet* ExcelDocument::getSheet(int index) {
    return index >= 0 && index < mWorkbook->sheetCount() ? getSheet(findSheetName(index)) : nullptr;
}

ExcelSheet* ExcelDocument::addSheet(const QString& name) { return insertSheet(name, mWorkbook->sheetCount()); }

ExcelSheet* ExcelDocument::insertSheet(const QString& name, int index) {
    if (name.isEmpty() || sheetExist(name))
        return nullptr;
    // The sheet is named as the workbook makes the name safe.
    const xlsx::Worksheet* added = mWorkbook->insertSheet(index, name);
    if (added == nullptr)
        return nullptr;
    JEX_ASSERT(mWorkbook->selectSheet(added->name()));
    ExcelSheet* sheet = wrapCurrent();
    sheet->clearPrintSetting();
    return sheet;
}

ExcelSheet* ExcelDocument::moveSheet(const QString& name, int index) {
    if (!sheetExist(name))
        return nullptr;
    if (findSheetIndex(name) != index && !mWorkbook->moveSheet(name, index))
        return nullptr;
    JEX_ASSERT(mWorkbook->selectSheet(name));
    return wrapCurrent();
}

bool ExcelDocument::copySheet(const QString& source, const QString& target) {
    if (!sheetExist(source) || !sheetExist(target) || source == target)
        return false;
    const int position = findSheetIndex(target);
    deleteSheet(target);
    JEX_ASSERT(mWorkbook->copySheet(source, target));
    JEX_ASSERT(moveSheet(target, position) != nullptr);
    return true;
}

bool ExcelDocument::deleteSheet(const QString& name) {
    if (!sheetExist(name))
        return false;
    const QObjectList children = this->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* sheet = dynamic_cast<ExcelSheet*>(*it);
        if (sheet != nullptr && sheet->getTitle() == name)
            delete sheet;
    }
    return mWorkbook->deleteSheet(name);
}

bool ExcelDocument::deleteSheet(int index) {
    return index >= 0 && index < mWorkbook->sheetCount() && deleteSheet(findSheetName(index));
}

bool ExcelDocument::deleteSheet(const ExcelSheet& sheet) {
    const QString title = sheet.getTitle();
    return !title.isEmpty() && deleteSheet(title);
}

} // namespace jex::objects::core

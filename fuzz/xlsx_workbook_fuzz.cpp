// Reads arbitrary bytes as an ".xlsx" file: the ZIP package, its parts (workbook, sheets,
// shared strings, styles, theme) and their XML. Bytes that are no workbook leave one without
// sheets; a workbook read is written again, which must work whatever was read.

#include <jex_core/xlsx/xlsx_workbook.h>
#include <jex_core/xlsx/xlsx_worksheet.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    // Small bounds, so that a few kilobytes that inflate far reach them.
    jex::xlsx::Workbook::setInflateLimits(std::size_t(16) << 20, std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    jex::xlsx::Workbook workbook;
    if (!workbook.load(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size))))
        return 0;
    for (int i = 0; i < workbook.sheetCount(); ++i)
        for (const auto& entry : workbook.sheet(i)->cells())
            (void)entry;
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    workbook.save(out);
    return 0;
}

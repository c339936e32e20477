// Books of the older Excel format (BIFF8) as the spreadsheet control's library reads them: any
// bytes give a book or a refusal, never a crash or a hang; and a book read, written again, reads
// back.

#include "xls_book.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    jex::vendor::XlsBook book;
    QString why;
    if (!jex::vendor::readXlsFile(file, book, why))
        return 0;
    const QByteArray again = jex::vendor::xlsFileOf(book, why);
    jex::vendor::XlsBook back;
    if (!again.isEmpty() && !jex::vendor::readXlsFile(again, back, why))
        __builtin_trap();
    return 0;
}

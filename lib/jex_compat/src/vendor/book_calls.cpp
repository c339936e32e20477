// The library's books: a window shows one sheet of a book of several, named. Books are files of
// the older binary Excel format (BIFF8, see xls_book.h), written and read with every sheet; the
// sheets not shown are kept as that format holds them. A book the format cannot hold, or a file
// that holds none, is refused, and SSGetLastRefusal tells why.

#include "book_sheets.h"
#include "call_log.h"
#include "grid_window.h"
#include "xls_book.h"

#include <jex_compat/vendor/spread_api.h>

#include <QFile>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;
using jex::vendor::XlsBook;
using jex::vendor::XlsSheet;

namespace {

constexpr std::int16_t kSheetByName = -1; // 0xFFFF
// The flag of SSExportExcelBookEx and SSExportToExcelEx that writes formulas' results alone.
constexpr int kValuesOnly = 1;

struct WindowBook {
    XlsBook book;
    int shown = 0;
    std::int16_t tabStripPolicy = 0;
    // The book the last sheet list read; its handle stays valid until the next list.
    std::unique_ptr<XlsBook> listed;
    QString refusal;
    WindowBook() {
        book.sheets.emplace_back();
        book.sheets.back().name = QStringLiteral("Sheet1");
    }
};

std::unordered_map<const GridWindow*, WindowBook>& windowBooks() {
    static std::unordered_map<const GridWindow*, WindowBook> books;
    return books;
}

WindowBook& bookOf(GridWindow* g) {
    auto& books = windowBooks();
    auto it = books.find(g);
    if (it == books.end()) {
        it = books.emplace(g, WindowBook()).first;
        QObject::connect(g, &QObject::destroyed, [g] { windowBooks().erase(g); });
    }
    return it->second;
}

// The whole book with the shown sheet as it is now.
XlsBook currentBook(GridWindow* g, bool valuesOnly) {
    WindowBook& w = bookOf(g);
    XlsBook book = w.book;
    book.sheets[std::size_t(w.shown)] = jex::vendor::xlsSheetOfGrid(*g, w.book.sheets[std::size_t(w.shown)].name, valuesOnly, true);
    return book;
}

// The window of a book function, its last refusal forgotten; null for a handle naming none.
GridWindow* bookWindow(SS_HWND hwnd) {
    GridWindow* g = gridOf(hwnd);
    if (g)
        bookOf(g).refusal.clear();
    return g;
}

// Refuses with the reason kept for SSGetLastRefusal.
int refuse(GridWindow* g, const QString& why) {
    if (g)
        bookOf(g).refusal = why;
    return 0;
}

int writeBook(GridWindow* g, const char16_t* path, const XlsBook& book) {
    if (!g)
        return 0;
    if (!path)
        return refuse(g, QStringLiteral("no file was given to write the book to"));
    QString why;
    const QByteArray bytes = jex::vendor::xlsFileOf(book, why);
    if (bytes.isEmpty())
        return refuse(g, why);
    QFile file(QString::fromUtf16(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return refuse(g, QStringLiteral("the book could not be written: %1").arg(file.errorString()));
    return 1;
}

// The book of a file; null, with the reason kept, for a file that holds none.
std::unique_ptr<XlsBook> readBook(GridWindow* g, const char16_t* path) {
    if (!path) {
        refuse(g, QStringLiteral("no book was given to read"));
        return nullptr;
    }
    QFile file(QString::fromUtf16(path));
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(g, QStringLiteral("the book could not be read: %1").arg(file.errorString()));
        return nullptr;
    }
    auto book = std::make_unique<XlsBook>();
    QString why;
    if (!jex::vendor::readXlsFile(file.readAll(), *book, why)) {
        refuse(g, why);
        return nullptr;
    }
    jex::vendor::useDates1900(*book);
    return book;
}

// Shows sheet `index` of the window's book, keeping the one shown so far.
void showSheet(GridWindow* g, WindowBook& w, int index) {
    XlsSheet& leaving = w.book.sheets[std::size_t(w.shown)];
    leaving = jex::vendor::xlsSheetOfGrid(*g, leaving.name, false, false);
    jex::vendor::showXlsSheet(*g, w.book.sheets[std::size_t(index)]);
    w.shown = index;
}

QString sheetNameOf(const char16_t* name) {
    return name && *name ? QString::fromUtf16(name) : QStringLiteral("Sheet1");
}

} // namespace

extern "C" {

Q_DECL_EXPORT int SSExportExcelBook(SS_HWND hwnd, const char16_t* path, const char16_t* logFile) {
    logCall("SSExportExcelBook", logFile);
    GridWindow* g = bookWindow(hwnd);
    return g ? writeBook(g, path, currentBook(g, false)) : 0;
}

Q_DECL_EXPORT int SSExportExcelBookEx(SS_HWND hwnd, const char16_t* path, const char16_t* logFile, int flags) {
    logCall("SSExportExcelBookEx", logFile, flags);
    GridWindow* g = bookWindow(hwnd);
    return g ? writeBook(g, path, currentBook(g, flags & kValuesOnly)) : 0;
}

Q_DECL_EXPORT int SSExportToExcel(SS_HWND hwnd, const char16_t* path, const char16_t* sheetName,
                                  const char16_t* logFile) {
    logCall("SSExportToExcel", sheetName, logFile);
    GridWindow* g = bookWindow(hwnd);
    if (!g)
        return 0;
    XlsBook book;
    book.sheets.push_back(jex::vendor::xlsSheetOfGrid(*g, sheetNameOf(sheetName), false, true));
    return writeBook(g, path, book);
}

Q_DECL_EXPORT int SSExportToExcelEx(SS_HWND hwnd, const char16_t* path, const char16_t* sheetName,
                                    const char16_t* logFile, int flags) {
    logCall("SSExportToExcelEx", sheetName, logFile, flags);
    GridWindow* g = bookWindow(hwnd);
    if (!g)
        return 0;
    XlsBook book;
    book.sheets.push_back(jex::vendor::xlsSheetOfGrid(*g, sheetNameOf(sheetName), flags & kValuesOnly, true));
    return writeBook(g, path, book);
}

Q_DECL_EXPORT int SSImportExcelBook(SS_HWND hwnd, const char16_t* path, const char16_t* logFile) {
    logCall("SSImportExcelBook", logFile);
    GridWindow* g = bookWindow(hwnd);
    std::unique_ptr<XlsBook> book = g ? readBook(g, path) : nullptr;
    if (!book)
        return 0;
    WindowBook& w = bookOf(g);
    w.book = std::move(*book);
    w.shown = 0;
    jex::vendor::showXlsSheet(*g, w.book.sheets[0]);
    return 1;
}

Q_DECL_EXPORT int SSGetExcelSheetList(SS_HWND hwnd, const char16_t* path, char16_t** list, std::int16_t* count,
                                      const char16_t* logFile, void** bookHandle, int flags) {
    logCall("SSGetExcelSheetList", logFile, flags);
    GridWindow* g = bookWindow(hwnd);
    std::unique_ptr<XlsBook> book = g && list && count ? readBook(g, path) : nullptr;
    if (!book)
        return 0;
    if (book->sheets.size() > 0x7FFF)
        return refuse(g, QStringLiteral("the book has more sheets than a list holds"));
    QString names;
    for (const XlsSheet& sheet : book->sheets)
        names += sheet.name + QChar(u'\0');
    auto* block = static_cast<char16_t*>(std::malloc(std::size_t(names.size() + 1) * sizeof(char16_t)));
    if (!block)
        return refuse(g, QStringLiteral("no memory for the list of sheets"));
    std::memcpy(block, names.utf16(), std::size_t(names.size()) * sizeof(char16_t));
    block[names.size()] = u'\0';
    *list = block;
    *count = std::int16_t(book->sheets.size());
    WindowBook& w = bookOf(g);
    w.listed = std::move(book);
    if (bookHandle)
        *bookHandle = w.listed.get();
    return 1;
}

Q_DECL_EXPORT int SSImportExcelSheet(SS_HWND hwnd, void* bookHandle, std::int16_t index, const char16_t* name) {
    logCall("SSImportExcelSheet", index, name);
    GridWindow* g = bookWindow(hwnd);
    if (!g)
        return 0;
    WindowBook& w = bookOf(g);
    if (!bookHandle || w.listed.get() != bookHandle)
        return refuse(g, QStringLiteral("the book named is not the one the last sheet list read"));
    const std::vector<XlsSheet>& sheets = w.listed->sheets;
    int found = index;
    if (index == kSheetByName) {
        const QString wanted = name ? QString::fromUtf16(name) : QString();
        found = -1;
        for (std::size_t i = 0; i < sheets.size() && found < 0; ++i)
            if (sheets[i].name == wanted)
                found = int(i);
    }
    if (found < 0 || std::size_t(found) >= sheets.size())
        return refuse(g, QStringLiteral("the book has no such sheet"));
    jex::vendor::showXlsSheet(*g, sheets[std::size_t(found)]);
    return 1;
}

Q_DECL_EXPORT std::int32_t SSGetLastRefusal(SS_HWND hwnd, char16_t* buffer, std::int32_t size) {
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    const QString& why = bookOf(g).refusal;
    if (buffer && size > 0) {
        const int n = std::min(int(why.size()), int(size) - 1);
        std::memcpy(buffer, why.utf16(), std::size_t(n) * sizeof(char16_t));
        buffer[n] = u'\0';
    }
    return std::int32_t(why.size());
}

Q_DECL_EXPORT std::int16_t SSGetTabStripPolicy(SS_HWND hwnd) {
    GridWindow* g = gridOf(hwnd);
    return g ? bookOf(g).tabStripPolicy : 0;
}

Q_DECL_EXPORT int SSSetTabStripPolicy(SS_HWND hwnd, std::int16_t policy) {
    logCall("SSSetTabStripPolicy", policy);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    bookOf(g).tabStripPolicy = policy;
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetSheetCount(SS_HWND hwnd) {
    logCall("SSGetSheetCount");
    GridWindow* g = gridOf(hwnd);
    return g ? std::int16_t(bookOf(g).book.sheets.size()) : 0;
}

Q_DECL_EXPORT int SSSetSheetCount(SS_HWND hwnd, std::int16_t count) {
    logCall("SSSetSheetCount", count);
    GridWindow* g = gridOf(hwnd);
    if (!g || count < 1)
        return 0;
    WindowBook& w = bookOf(g);
    if (w.shown >= count)
        showSheet(g, w, 0);
    std::vector<XlsSheet>& sheets = w.book.sheets;
    if (sheets.size() > std::size_t(count))
        sheets.resize(std::size_t(count));
    while (sheets.size() < std::size_t(count)) {
        sheets.emplace_back();
        sheets.back().name = QStringLiteral("Sheet%1").arg(sheets.size());
    }
    return 1;
}

Q_DECL_EXPORT int SSSetSheet(SS_HWND hwnd, std::int16_t sheet) {
    logCall("SSSetSheet", sheet);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    WindowBook& w = bookOf(g);
    if (sheet < 1 || std::size_t(sheet) > w.book.sheets.size())
        return 0;
    if (sheet - 1 != w.shown)
        showSheet(g, w, sheet - 1);
    return 1;
}

Q_DECL_EXPORT std::int32_t SSGetSheetName(SS_HWND hwnd, std::int16_t sheet, char16_t* buffer, std::int32_t size) {
    logCall("SSGetSheetName", sheet);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    const WindowBook& w = bookOf(g);
    if (sheet < 1 || std::size_t(sheet) > w.book.sheets.size())
        return 0;
    const QString& name = w.book.sheets[std::size_t(sheet - 1)].name;
    if (buffer && size > 0) {
        const int n = std::min(int(name.size()), int(size) - 1);
        std::memcpy(buffer, name.utf16(), std::size_t(n) * sizeof(char16_t));
        buffer[n] = u'\0';
    }
    return std::int32_t(name.size());
}

Q_DECL_EXPORT int SSSetSheetName(SS_HWND hwnd, std::int16_t sheet, const char16_t* name) {
    logCall("SSSetSheetName", sheet, name);
    GridWindow* g = gridOf(hwnd);
    if (!g || !name || !*name)
        return 0;
    WindowBook& w = bookOf(g);
    if (sheet < 1 || std::size_t(sheet) > w.book.sheets.size())
        return 0;
    w.book.sheets[std::size_t(sheet - 1)].name = QString::fromUtf16(name);
    return 1;
}

} // extern "C"

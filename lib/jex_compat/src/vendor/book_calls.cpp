// The library's books: a window shows one sheet of a book of several, named; a book is saved as
// one file of the library's own format (a sheet list, then each sheet's bytes) and read back by
// the library only. The sheets not shown are kept as their bytes.

#include "call_log.h"
#include "grid_window.h"
#include "sheet_bytes.h"

#include <jex_compat/vendor/spread_api.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <QVector>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::loadSheetBytes;
using jex::vendor::logCall;
using jex::vendor::sheetBytes;

namespace {

constexpr quint32 kBookMagic = 0x4B42564E; // "NVBK"
constexpr quint16 kBookVersion = 1;
constexpr std::int16_t kSheetByName = -1; // 0xFFFF

struct Book {
    QVector<QString> names;
    QVector<QByteArray> sheets;
};

struct WindowBook {
    Book book{{QStringLiteral("Sheet1")}, {QByteArray()}};
    int shown = 0;
    std::int16_t tabStripPolicy = 0;
    // The book the last sheet list read; its handle stays valid until the next list.
    std::unique_ptr<Book> listed;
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
Book currentBook(GridWindow* g) {
    WindowBook& w = bookOf(g);
    Book book = w.book;
    book.sheets[w.shown] = sheetBytes(*g);
    return book;
}

bool writeBook(const char16_t* path, const Book& book) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kBookMagic << kBookVersion << qint32(book.names.size());
    for (int i = 0; i < book.names.size(); ++i)
        out << book.names[i] << book.sheets[i];
    QFile file(QString::fromUtf16(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Null for a file that is no book of at least one sheet.
std::unique_ptr<Book> readBook(const char16_t* path) {
    QFile file(QString::fromUtf16(path));
    if (!path || !file.open(QIODevice::ReadOnly))
        return nullptr;
    QDataStream in(file.readAll());
    quint32 magic = 0;
    quint16 version = 0;
    qint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kBookMagic || version != kBookVersion || count < 1 ||
        count > 0x7FFF)
        return nullptr;
    auto book = std::make_unique<Book>();
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        QByteArray sheet;
        in >> name >> sheet;
        if (in.status() != QDataStream::Ok)
            return nullptr;
        book->names << name;
        book->sheets << sheet;
    }
    return book;
}

// Shows sheet `index` of the window's book (its bytes, or an empty sheet for none), keeping
// the one shown so far.
bool showSheet(GridWindow* g, WindowBook& w, int index) {
    w.book.sheets[w.shown] = sheetBytes(*g);
    const QByteArray& bytes = w.book.sheets[index];
    if (bytes.isEmpty())
        g->clearCells();
    else if (!loadSheetBytes(*g, bytes))
        return false;
    w.shown = index;
    g->update();
    return true;
}

} // namespace

extern "C" {

Q_DECL_EXPORT int SSExportExcelBook(SS_HWND hwnd, const char16_t* path, const char16_t* logFile) {
    logCall("SSExportExcelBook", logFile);
    GridWindow* g = gridOf(hwnd);
    return g && path && writeBook(path, currentBook(g)) ? 1 : 0;
}

Q_DECL_EXPORT int SSExportExcelBookEx(SS_HWND hwnd, const char16_t* path, const char16_t* logFile, int flags) {
    logCall("SSExportExcelBookEx", logFile, flags);
    GridWindow* g = gridOf(hwnd);
    return g && path && writeBook(path, currentBook(g)) ? 1 : 0;
}

Q_DECL_EXPORT int SSExportToExcel(SS_HWND hwnd, const char16_t* path, const char16_t* sheetName,
                                  const char16_t* logFile) {
    logCall("SSExportToExcel", sheetName, logFile);
    GridWindow* g = gridOf(hwnd);
    if (!g || !path)
        return 0;
    const QString name = sheetName && *sheetName ? QString::fromUtf16(sheetName) : QStringLiteral("Sheet1");
    return writeBook(path, Book{{name}, {sheetBytes(*g)}}) ? 1 : 0;
}

Q_DECL_EXPORT int SSExportToExcelEx(SS_HWND hwnd, const char16_t* path, const char16_t* sheetName,
                                    const char16_t* logFile, int flags) {
    logCall("SSExportToExcelEx", sheetName, logFile, flags);
    GridWindow* g = gridOf(hwnd);
    if (!g || !path)
        return 0;
    const QString name = sheetName && *sheetName ? QString::fromUtf16(sheetName) : QStringLiteral("Sheet1");
    return writeBook(path, Book{{name}, {sheetBytes(*g)}}) ? 1 : 0;
}

Q_DECL_EXPORT int SSImportExcelBook(SS_HWND hwnd, const char16_t* path, const char16_t* logFile) {
    logCall("SSImportExcelBook", logFile);
    GridWindow* g = gridOf(hwnd);
    std::unique_ptr<Book> book = g ? readBook(path) : nullptr;
    if (!book)
        return 0;
    WindowBook& w = bookOf(g);
    const Book previous = currentBook(g);
    const int shown = w.shown;
    w.book = *book;
    w.shown = 0;
    if (!(book->sheets[0].isEmpty() || loadSheetBytes(*g, book->sheets[0]))) {
        w.book = previous;
        w.shown = shown;
        return 0;
    }
    if (book->sheets[0].isEmpty())
        g->clearCells();
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSGetExcelSheetList(SS_HWND hwnd, const char16_t* path, char16_t** list, std::int16_t* count,
                                      const char16_t* logFile, void** bookHandle, int flags) {
    logCall("SSGetExcelSheetList", logFile, flags);
    GridWindow* g = gridOf(hwnd);
    std::unique_ptr<Book> book = g && list && count ? readBook(path) : nullptr;
    if (!book)
        return 0;
    QString names;
    for (const QString& name : book->names)
        names += name + QChar(u'\0');
    auto* block = static_cast<char16_t*>(std::malloc(std::size_t(names.size() + 1) * sizeof(char16_t)));
    if (!block)
        return 0;
    std::memcpy(block, names.utf16(), std::size_t(names.size()) * sizeof(char16_t));
    block[names.size()] = u'\0';
    *list = block;
    *count = std::int16_t(book->names.size());
    WindowBook& w = bookOf(g);
    w.listed = std::move(book);
    if (bookHandle)
        *bookHandle = w.listed.get();
    return 1;
}

Q_DECL_EXPORT int SSImportExcelSheet(SS_HWND hwnd, void* bookHandle, std::int16_t index, const char16_t* name) {
    logCall("SSImportExcelSheet", index, name);
    GridWindow* g = gridOf(hwnd);
    if (!g || !bookHandle)
        return 0;
    WindowBook& w = bookOf(g);
    if (w.listed.get() != bookHandle)
        return 0;
    const Book& book = *w.listed;
    const int found = index == kSheetByName ? book.names.indexOf(name ? QString::fromUtf16(name) : QString()) : index;
    if (found < 0 || found >= book.names.size())
        return 0;
    const QByteArray& bytes = book.sheets[found];
    if (bytes.isEmpty())
        g->clearCells();
    else if (!loadSheetBytes(*g, bytes))
        return 0;
    g->update();
    return 1;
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
    return g ? std::int16_t(bookOf(g).book.names.size()) : 0;
}

Q_DECL_EXPORT int SSSetSheetCount(SS_HWND hwnd, std::int16_t count) {
    logCall("SSSetSheetCount", count);
    GridWindow* g = gridOf(hwnd);
    if (!g || count < 1)
        return 0;
    WindowBook& w = bookOf(g);
    if (w.shown >= count && !showSheet(g, w, 0))
        return 0;
    while (w.book.names.size() > count) {
        w.book.names.removeLast();
        w.book.sheets.removeLast();
    }
    while (w.book.names.size() < count) {
        w.book.names << QStringLiteral("Sheet%1").arg(w.book.names.size() + 1);
        w.book.sheets << QByteArray();
    }
    return 1;
}

Q_DECL_EXPORT int SSSetSheet(SS_HWND hwnd, std::int16_t sheet) {
    logCall("SSSetSheet", sheet);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    WindowBook& w = bookOf(g);
    if (sheet < 1 || sheet > w.book.names.size())
        return 0;
    return sheet - 1 == w.shown || showSheet(g, w, sheet - 1) ? 1 : 0;
}

Q_DECL_EXPORT std::int32_t SSGetSheetName(SS_HWND hwnd, std::int16_t sheet, char16_t* buffer, std::int32_t size) {
    logCall("SSGetSheetName", sheet);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    const WindowBook& w = bookOf(g);
    if (sheet < 1 || sheet > w.book.names.size())
        return 0;
    const QString& name = w.book.names[sheet - 1];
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
    if (sheet < 1 || sheet > w.book.names.size())
        return 0;
    w.book.names[sheet - 1] = QString::fromUtf16(name);
    return 1;
}

} // extern "C"

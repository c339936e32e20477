// The page store: the page stored last in memory, the others in an append-only temporary
// file (on Linux one without a name, so nothing is left behind by a process that dies).

#include <jex_ui_extra/objects/print_page_store.h>

#include <QDir>
#include <QTemporaryFile>

namespace jex::objects::printing {

class PrintPageStore::File {
public:
    // Where the bytes went, or -1 when they could not be written.
    qint64 append(const QByteArray& bytes) {
        if (!mFile.isOpen() && (mFailed || !mFile.open())) {
            mFailed = true;
            return -1;
        }
        const qint64 at = mEnd;
        if (!mFile.seek(at) || mFile.write(bytes) != bytes.size())
            return -1;
        mEnd += bytes.size();
        return at;
    }

    QByteArray read(qint64 offset, qint64 length) {
        if (!mFile.seek(offset))
            return QByteArray();
        return mFile.read(length);
    }

private:
    QTemporaryFile mFile{QDir::tempPath() + QStringLiteral("/jex-pages-XXXXXX")};
    qint64 mEnd = 0;
    bool mFailed = false;
};

void PrintPageStore::release() {
    if (mHeld == 0)
        return;
    Page& page = mPages[mHeld - 1];
    mHeld = 0;
    if (page.held.empty())
        return;
    if (!mFile)
        mFile = std::make_shared<File>();
    const qint64 at = mFile->append(*page.held);
    if (at < 0)
        return;
    page.offset = at;
    page.length = qint64(page.held.size());
    page.held = binary_t();
}

void PrintPageStore::resize(std::size_t size) {
    if (mHeld > size)
        mHeld = 0;
    mPages.resize(size);
}

binary_t PrintPageStore::at(std::size_t index) const {
    const Page& page = mPages[index];
    if (page.offset < 0 || !page.held.empty())
        return page.held;
    return binary_t(mFile->read(page.offset, page.length));
}

void PrintPageStore::set(std::size_t index, binary_t bytes) {
    if (mHeld != index + 1)
        release();
    mPages[index] = Page{std::move(bytes)};
    mHeld = index + 1;
}

void PrintPageStore::insert(std::size_t index, binary_t bytes) {
    release();
    mPages.insert(mPages.begin() + std::ptrdiff_t(index), Page{std::move(bytes)});
    mHeld = index + 1;
}

void PrintPageStore::erase(std::size_t index) {
    release();
    mPages.erase(mPages.begin() + std::ptrdiff_t(index));
}

} // namespace jex::objects::printing

#pragma once

// The pages of a printable document. A page is held in memory while it is the last one
// stored (an "ExtractPage" handler reads it at once); once another page follows, its bytes go
// to a temporary file of the store and are read back from there when asked for, so that a
// document of a thousand pages holds one of them in memory. Copies share that file, which is
// only ever appended to, so the pages of a copy stay the bytes it was given. Where the file
// cannot be written, pages stay in memory.

#include <jex/types/binary.h>

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

namespace jex::objects::printing {

class PrintPageStore {
public:
    std::size_t size() const { return mPages.size(); }
    bool empty() const { return mPages.empty(); }
    // New pages are empty; pages beyond the size are dropped.
    void resize(std::size_t size);
    binary_t at(std::size_t index) const;
    void set(std::size_t index, binary_t bytes);
    void insert(std::size_t index, binary_t bytes);
    void erase(std::size_t index);

private:
    class File;
    struct Page {
        binary_t held;
        qint64 offset = -1; // where the bytes are in the file, when they are there
        qint64 length = 0;
    };

    // Puts the page held last into the file.
    void release();

    std::vector<Page> mPages;
    std::size_t mHeld = 0; // one past the index of the page held last, 0 for none
    std::shared_ptr<File> mFile;
};

} // namespace jex::objects::printing

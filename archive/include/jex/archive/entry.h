#pragma once

#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/virtual_path.h>

#include <memory>

namespace jex::archive {

// One file of an archive: its virtual path, its bytes and its last-modified date.
// Path and body are fixed at creation; one entry object may sit in several archives.
class Entry {
public:
    // The root path, no bytes, an invalid date.
    Entry() = default;
    virtual ~Entry() = default;

    // The path is kept without its trailing separator; the date starts invalid.
    static std::shared_ptr<Entry> create(const VirtualPath& path, binary_t&& body);

    VirtualPath entryName() const { return mPath; }
    binary_t body() const { return mBody; }
    date_t lastModified() const { return mLastModified; }
    void setLastModified(const date_t& date) { mLastModified = date; }

private:
    VirtualPath mPath;
    binary_t mBody;
    date_t mLastModified;
};

} // namespace jex::archive

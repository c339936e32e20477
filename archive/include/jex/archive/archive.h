#pragma once

#include <jex/archive/entry.h>
#include <jex/types/binary.h>
#include <jex/types/string.h>
#include <jex/types/virtual_path.h>

#include <QDomDocument>

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace jex::archive {

// An archive held in memory: a password (empty: none) and entries ordered by path, where
// paths that differ only in ASCII letter case are one entry. It becomes bytes and comes back
// from bytes only through saveToBinary and loadFromBinary; this class never touches files
// (see archive_file.h for writing the bytes out safely, archive_stream.h for reading and
// writing archive files entry by entry). Not thread-safe: one thread at a time.
class Archive {
public:
    using EntryPtr = std::shared_ptr<Entry>;
    using EntryList = std::vector<EntryPtr>;

    virtual ~Archive() = default;

    static std::shared_ptr<Archive> create(const string_t& password);

    // Never null and never throws: bytes that are not an archive give an empty archive without
    // password; entries that cannot be extracted are left out, each with an error log line
    // "Archive : load '<name>' failed" in the Archive category.
    static std::shared_ptr<Archive> loadFromBinary(const binary_t& bytes);
    // The same; `intact` tells whether the bytes were an archive whose every entry came out.
    static std::shared_ptr<Archive> loadFromBinary(const binary_t& bytes, bool& intact);

    // The archive's bytes; empty after the error log line "Archive : save failed" when the
    // archive cannot be written (more than 65,535 entries, sizes beyond the 32-bit fields or
    // the size of one byte array, a password longer than kMaxPasswordBytes in UTF-8, a name
    // that cannot be stored so that it reads back (entry_name.h; the line names it), a cipher
    // or compression failure).
    binary_t saveToBinary() const;

    // Replaces an entry stored under an equal path (the stored key keeps its first letter case;
    // the entry's own path is what gets written). A null entry is ignored.
    void addEntry(const EntryPtr& entry);
    void removeEntry(const VirtualPath& path);
    EntryPtr findEntry(const VirtualPath& path) const;
    // Every entry in path order.
    EntryList getEntryList() const;
    bool hasPassword() const { return !mPassword.empty(); }

    // The entry "/project.xml" (any letter case) parsed as XML; an empty document when it is
    // missing or malformed (the malformed case logs a warning in the Runtime category).
    QDomDocument queryProjectXml() const;

    // --- library settings (process-wide; set them before archives are saved or loaded) ---

    // The key under which every archive's password block is enciphered. Every writer and
    // reader of a set of archives must use the same key. Default: "wqpemz48tvn".
    static void setPasswordBlockKey(const string_t& key);
    static string_t passwordBlockKey();
    static const char16_t* const kDefaultPasswordBlockKey;

    // The most bytes of entry bodies one loadFromBinary may produce, so that a small hostile
    // file cannot make the reader allocate without end; entries beyond it fail like damaged
    // ones. Default: kDefaultMaxExtractedBytes (1 GiB).
    static void setMaxExtractedBytes(std::size_t bytes);
    static std::size_t maxExtractedBytes();
    static constexpr std::size_t kDefaultMaxExtractedBytes = std::size_t(1) << 30;

    // The longest password (UTF-8 bytes) whose block a reader still finds; longer ones make
    // saveToBinary fail.
    static constexpr std::size_t kMaxPasswordBytes = 740;

protected:
    explicit Archive(const string_t& password) : mPassword(password) {}

private:
    using EntryMap = std::map<VirtualPath, EntryPtr>;

    string_t mPassword;
    EntryMap mEntries;
};

} // namespace jex::archive

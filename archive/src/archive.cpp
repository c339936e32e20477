#include <jex/archive/archive.h>

#include <jex/archive/archive_stream.h>
#include <jex/logging/log.h>

#include <QBuffer>

#include <climits>
#include <utility>

namespace jex::archive {

std::shared_ptr<Archive> Archive::create(const string_t& password) {
    // The constructor is protected, so make_shared cannot reach it.
    return std::shared_ptr<Archive>(new Archive(password));
}

std::shared_ptr<Archive> Archive::loadFromBinary(const binary_t& bytes) {
    bool intact = false;
    return loadFromBinary(bytes, intact);
}

std::shared_ptr<Archive> Archive::loadFromBinary(const binary_t& bytes, bool& intact) {
    ArchiveReader reader(bytes, maxExtractedBytes());
    intact = reader.open();
    if (!intact)
        return create(string_t());

    std::shared_ptr<Archive> archive = create(reader.password());
    for (std::size_t i = 0; i < reader.entryCount(); ++i) {
        // Only files are entries; folders follow from their paths.
        if (reader.isFolder(i))
            continue;
        const QString name = reader.entryName(i);
        binary_t body;
        date_t lastModified;
        if (!reader.extract(i, body, lastModified)) {
            Log::e(LogType::Archive, [&name](QTextStream& s) { s << "Archive : load '" << name << "' failed"; });
            intact = false;
            continue;
        }
        std::shared_ptr<Entry> entry = Entry::create(VirtualPath(string_t(name)), std::move(body));
        entry->setLastModified(lastModified);
        archive->addEntry(entry);
    }
    return archive;
}

binary_t Archive::saveToBinary() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Every body is in memory already, so all are compressed in one batch; the whole
    // archive must fit one byte array.
    ArchiveWriter writer(buffer, mPassword, UINT64_MAX, INT_MAX - 64);
    bool ok = true;
    for (auto it = mEntries.begin(); ok && it != mEntries.end(); ++it) {
        const Entry& entry = *it->second;
        // The stored entry's own path is written, not the key's letter case.
        ok = writer.addEntry(entry.entryName().toString().substr(1), entry.lastModified(), entry.body());
    }
    if (!ok || !writer.finish())
        return binary_t();
    buffer.close();
    return binary_t(std::move(bytes));
}

void Archive::addEntry(const EntryPtr& entry) {
    if (!entry)
        return;
    // An existing key keeps the letter case it was first added with.
    const auto it = mEntries.find(entry->entryName());
    if (it != mEntries.end())
        it->second = entry;
    else
        mEntries.emplace(entry->entryName(), entry);
}

void Archive::removeEntry(const VirtualPath& path) { mEntries.erase(path); }

Archive::EntryPtr Archive::findEntry(const VirtualPath& path) const {
    const auto it = mEntries.find(path);
    return it == mEntries.end() ? EntryPtr() : it->second;
}

Archive::EntryList Archive::getEntryList() const {
    EntryList list;
    list.reserve(mEntries.size());
    for (const auto& item : mEntries)
        list.push_back(item.second);
    return list;
}

QDomDocument Archive::queryProjectXml() const {
    const EntryPtr entry = findEntry(VirtualPath(string_t(u"/project.xml")));
    if (!entry)
        return QDomDocument();
    QDomDocument document;
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(*entry->body(), false, &message, &line, &column)) {
        Log::w(LogType::Runtime, [&](QTextStream& s) {
            s << "Archive : parsing '/project.xml' failed [" << message << "] @" << line << "," << column;
        });
        return QDomDocument();
    }
    return document;
}

} // namespace jex::archive

#pragma once

// What a class library offers an actor by default (the classes of its unnamed records, and
// which actors need its extras from their start), read
// from a small text file written beside the library when it is built, so that an actor can
// offer those classes without opening the library: lib<name>.classes beside lib<name>.so. The
// file names the build identity of the library it was written from; a file of another build,
// a missing one or a malformed one is not used, and the library is opened as without an index.

#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace jex::plugin {

class ClassIndex {
public:
    struct Entry {
        qname_t name;
        qname_t super; // empty without base
        ContextMode mode;
    };
    // A file the library links, by its needed name, with the build identity of the file that
    // the name had opened when the index was written.
    struct Link {
        QString name;
        QByteArray buildId;
        bool operator==(const Link& other) const { return name == other.name && buildId == other.buildId; }
    };

    // The index of the named library (a bare name, as Loader::load takes), or nothing when
    // there is no usable one: the reason is logged.
    static std::optional<ClassIndex> read(const string_t& fileName);
    // The index file that read looks for beside the library file at that path.
    static QString indexPath(const QString& libraryPath);
    // The text of the index of an opened library whose file is at that path; empty when the
    // file has no build identity.
    static QByteArray write(const Loader& loader, const QString& libraryPath);
    // The GNU build identity of the ELF file at that path, in hexadecimal; empty when the file
    // cannot be read or has none.
    static QByteArray buildId(const QString& path);
    // The index in its text form for this build identity (how write and read agree).
    static std::optional<ClassIndex> parse(const QByteArray& text, const QByteArray& buildId, QString* reason);
    // Each file the library at that path links, with the build identity of the file mapped
    // under that name now; empty when one of them is not mapped or has no identity.
    static std::vector<Link> mappedLinks(const QString& libraryPath);
    // Whether the library at that path may have its symbols bound at their first calls: the
    // index beside it was written for this very file and names every file it links with the
    // identity of the file mapped under that name now. The index's writer opened the library
    // among those same files with every symbol bound (a first index is written with none
    // beside the library, and a later one only where an earlier one fits), so a symbol that
    // could not be bound would have failed the build there.
    static bool bindsAsWritten(const QString& libraryPath);

    const std::vector<Entry>& entries() const noexcept { return mEntries; }
    ExtrasNeed extrasNeed() const noexcept { return mExtrasNeed; }
    // Empty when the writer could not name them all.
    const std::vector<Link>& links() const noexcept { return mLinks; }

private:
    std::vector<Entry> mEntries;
    std::vector<Link> mLinks;
    ExtrasNeed mExtrasNeed = ExtrasNeed::None;
};

} // namespace jex::plugin

#include <jexrt/runtime/class_index.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QFile>
#include <QHash>

#include <algorithm>
#include <vector>

namespace jex::plugin {

namespace {

const QByteArray kFirstLine = QByteArrayLiteral("norvane class index 1");
const QByteArray kBuildKey = QByteArrayLiteral("build ");
const QByteArray kExtrasKey = QByteArrayLiteral("extras ");
const QByteArray kLinksKey = QByteArrayLiteral("links ");

QByteArray needText(ExtrasNeed need) {
    switch (need) {
    case ExtrasNeed::None:
        return QByteArrayLiteral("none");
    case ExtrasNeed::CompatActors:
        return QByteArrayLiteral("compat");
    case ExtrasNeed::EveryActor:
        break;
    }
    return QByteArrayLiteral("every");
}

std::optional<ExtrasNeed> needOf(const QByteArray& line) {
    for (const ExtrasNeed need : {ExtrasNeed::None, ExtrasNeed::CompatActors, ExtrasNeed::EveryActor}) {
        if (line == kExtrasKey + needText(need))
            return need;
    }
    return std::nullopt;
}

QByteArray modeText(ContextMode mode) {
    return mode == ContextMode::Window ? QByteArrayLiteral("window") : QByteArrayLiteral("console");
}

// The links line names a few dozen files with their identities; longer is no index of ours.
constexpr qint64 kMaxHeadLineBytes = 1 << 16;

// "links name=id name=id ...": false when a pair lacks its name or its identity.
bool linksOf(const QByteArray& line, std::vector<ClassIndex::Link>& links) {
    for (const QByteArray& pair : line.mid(kLinksKey.size()).split(' ')) {
        const int equals = pair.indexOf('=');
        if (equals <= 0 || equals + 1 == pair.size())
            return false;
        links.push_back({QFile::decodeName(pair.left(equals)), pair.mid(equals + 1)});
    }
    return true;
}

qname_t nameOf(const QByteArray& text) {
    return qname_t::fromString(string_t(QString::fromUtf8(text)));
}

} // namespace

QString ClassIndex::indexPath(const QString& libraryPath) {
    QString path = libraryPath;
    if (path.endsWith(QLatin1String(".so")))
        path.chop(3);
    return path + QStringLiteral(".classes");
}

QByteArray ClassIndex::write(const Loader& loader, const QString& libraryPath) {
    const QByteArray id = buildId(libraryPath);
    if (id.isEmpty())
        return QByteArray();
    const symbol_t unnamed;
    QByteArray text = kFirstLine + '\n' + kBuildKey + id + '\n' + kExtrasKey + needText(loader.extrasNeed(unnamed)) + '\n';
    // The files the opened library links, as the load that made it bound them all.
    const std::vector<Link> links = mappedLinks(libraryPath);
    if (!links.empty()) {
        text += kLinksKey.trimmed();
        for (const Link& link : links)
            text += ' ' + QFile::encodeName(link.name) + '=' + link.buildId;
        text += '\n';
    }
    // The classes an actor's default import asks for: those of the unnamed records.
    for (const auto& [spec, mode] : loader.getSpecs(unnamed)) {
        text += modeText(mode) + '\t' + spec->name().str().q_str().toUtf8() + '\t' +
                spec->super().str().q_str().toUtf8() + '\n';
    }
    return text;
}

std::optional<ClassIndex> ClassIndex::parse(const QByteArray& text, const QByteArray& id, QString* reason) {
    // The lines as pieces of the text, not copies; the text ends with a line break.
    std::vector<QByteArray> lines;
    for (int at = 0; at < text.size();) {
        int end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        lines.push_back(QByteArray::fromRawData(text.constData() + at, end - at));
        at = end + 1;
    }
    if (lines.size() < 3 || lines.front() != kFirstLine || !text.endsWith('\n')) {
        *reason = QStringLiteral("not a class index");
        return std::nullopt;
    }
    if (id.isEmpty() || lines[1] != kBuildKey + id) {
        *reason = QStringLiteral("written for another build of the library");
        return std::nullopt;
    }
    ClassIndex index;
    const std::optional<ExtrasNeed> need = needOf(lines[2]);
    if (!need) {
        *reason = QStringLiteral("line 3 is malformed");
        return std::nullopt;
    }
    index.mExtrasNeed = *need;
    std::size_t first = 3;
    if (lines.size() > 3 && lines[3].startsWith(kLinksKey)) {
        if (!linksOf(lines[3], index.mLinks)) {
            *reason = QStringLiteral("line 4 is malformed");
            return std::nullopt;
        }
        first = 4;
    }
    index.mEntries.reserve(lines.size() - first);
    // Most classes share a few bases: each base's name is made once.
    QHash<QByteArray, qname_t> bases;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // Three fields: mode, name and base, each ended by a tab but the last.
        const int nameAt = line.indexOf('\t') + 1;
        const int superAt = nameAt > 0 ? line.indexOf('\t', nameAt) + 1 : 0;
        const QByteArray mode = QByteArray::fromRawData(line.constData(), std::max(nameAt - 1, 0));
        const bool window = mode == modeText(ContextMode::Window);
        if (superAt == 0 || line.indexOf('\t', superAt) >= 0 || (!window && mode != modeText(ContextMode::Console)) ||
            superAt - 1 == nameAt) {
            *reason = QStringLiteral("line %1 is malformed").arg(i + 1);
            return std::nullopt;
        }
        const QByteArray super = QByteArray::fromRawData(line.constData() + superAt, line.size() - superAt);
        auto base = bases.find(super);
        if (base == bases.end())
            base = bases.insert(QByteArray(super.constData(), super.size()), super.isEmpty() ? qname_t() : nameOf(super));
        index.mEntries.push_back({nameOf(QByteArray::fromRawData(line.constData() + nameAt, superAt - 1 - nameAt)),
                                  base.value(), window ? ContextMode::Window : ContextMode::Console});
    }
    return index;
}

bool ClassIndex::bindsAsWritten(const QString& libraryPath) {
    QFile file(indexPath(libraryPath));
    if (!files::openRegularFile(file))
        return false;
    // The head alone: the format, the build, the extras and the links; the classes do not matter here.
    QByteArray head[4];
    for (QByteArray& line : head) {
        line = file.readLine(kMaxHeadLineBytes);
        if (!line.endsWith('\n'))
            return false;
        line.chop(1);
    }
    const QByteArray id = buildId(libraryPath);
    std::vector<Link> links;
    return head[0] == kFirstLine && !id.isEmpty() && head[1] == kBuildKey + id && head[3].startsWith(kLinksKey) &&
           linksOf(head[3], links) && links == mappedLinks(libraryPath);
}

std::optional<ClassIndex> ClassIndex::read(const string_t& fileName) {
    const QString library = Loader::libraryPath(fileName).q_str();
    if (library.isEmpty())
        return std::nullopt;
    QFile file(indexPath(library));
    QString reason;
    std::optional<ClassIndex> index;
    // Beside the library, where an administrator may put anything: only a file is an index.
    if (!files::openRegularFile(file))
        reason = QStringLiteral("no index");
    else
        index = parse(file.readAll(), buildId(library), &reason);
    if (!index) {
        Log::d(LogType::Runtime, [&](QTextStream& s) {
            s << "class index of '" << fileName << "' not used (" << reason << "): the library is opened at boot";
        });
    }
    return index;
}

} // namespace jex::plugin

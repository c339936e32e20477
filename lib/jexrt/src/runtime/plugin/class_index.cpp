#include <jexrt/runtime/class_index.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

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
    index.mEntries.reserve(lines.size() - 3);
    // Most classes share a few bases: each base's name is made once.
    QHash<QByteArray, qname_t> bases;
    for (std::size_t i = 3; i < lines.size(); ++i) {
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

std::optional<ClassIndex> ClassIndex::read(const string_t& fileName) {
    const QString library = Loader::libraryPath(fileName).q_str();
    if (library.isEmpty())
        return std::nullopt;
    QFile file(indexPath(library));
    QString reason;
    std::optional<ClassIndex> index;
    if (!file.open(QIODevice::ReadOnly))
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

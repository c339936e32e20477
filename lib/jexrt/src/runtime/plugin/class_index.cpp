#include <jexrt/runtime/class_index.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/logging/log.h>

#include <QFile>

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
    const QList<QByteArray> lines = text.split('\n');
    // The text ends with a line break: the last piece is empty.
    if (lines.size() < 4 || lines.front() != kFirstLine || !lines.back().isEmpty()) {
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
    index.mEntries.reserve(std::size_t(lines.size() - 4));
    for (int i = 3; i < lines.size() - 1; ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        const bool window = !fields.isEmpty() && fields[0] == modeText(ContextMode::Window);
        if (fields.size() != 3 || (!window && fields[0] != modeText(ContextMode::Console)) || fields[1].isEmpty()) {
            *reason = QStringLiteral("line %1 is malformed").arg(i + 1);
            return std::nullopt;
        }
        index.mEntries.push_back({nameOf(fields[1]), fields[2].isEmpty() ? qname_t() : nameOf(fields[2]),
                                  window ? ContextMode::Window : ContextMode::Console});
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

#include <jex/files/file_names.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <unistd.h>

namespace jex::files {

namespace {

// What POSIX promises at least and the common file systems take.
constexpr int kUsualNameLimit = 255;
constexpr int kRandomLetters = 6;

int nameLimitOf(const QString& folder) {
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(limit) : kUsualNameLimit;
}

// The nearest folder of the path that exists: the file system that will hold its names.
QString existingFolder(QString path) {
    for (;;) {
        const QString parent = QFileInfo(path).path();
        if (QFileInfo(parent).isDir() || parent == path)
            return parent;
        path = parent;
    }
}

int encodedLength(const QString& name) { return QFile::encodeName(name).size(); }

} // namespace

std::optional<OverlongName> overlongName(const QString& path) {
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const int limit = nameLimitOf(existingFolder(clean));
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const int bytes = encodedLength(part);
        if (bytes > limit)
            return OverlongName{part, bytes, limit};
    }
    return std::nullopt;
}

QString sideName(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.path();
    const int room = nameLimitOf(QFileInfo(folder).isDir() ? folder : existingFolder(path)) - 1 - kRandomLetters;
    // Cut by whole characters (a surrogate pair stays whole) until the name's bytes fit.
    QString start = info.fileName();
    while (!start.isEmpty() && encodedLength(start) > room)
        start.chop(start.size() > 1 && start.at(start.size() - 1).isLowSurrogate() ? 2 : 1);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString candidate;
    do {
        QString tail(kRandomLetters, QLatin1Char('x'));
        for (QChar& letter : tail)
            letter = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        candidate = folder + QLatin1Char('/') + start + QLatin1Char('.') + tail;
    } while (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink());
    return candidate;
}

} // namespace jex::files

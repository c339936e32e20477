#include <jexrt/runtime/app_context.h>

#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/typed_address.h>

#include <jex/types/primitive.h>

#include <array>

namespace jex {

namespace {

struct SuffixRow {
    SourceFileType type;
    std::initializer_list<const char*> suffixes;
};

// Tested in this order; no suffix belongs to two rows.
const std::array<SuffixRow, 4> kSuffixTable{{
    {SourceFileType::Jex, {"jex", "jex60", "jxe", "jxe60", "vesk", "vesk60", "jexext"}},
    {SourceFileType::JexCompat, {"jexkqc"}},
    {SourceFileType::NorvaneV, {"jex50", "jexkqv"}},
    {SourceFileType::DesignerProject, {"qdp"}},
}};

} // namespace

SourceFileType AppContext::determinateFileType(const QString& suffix) {
    const QString lower = suffix.toLower();
    for (const SuffixRow& row : kSuffixTable) {
        for (const char* s : row.suffixes) {
            if (lower == QLatin1String(s))
                return row.type;
        }
    }
    return SourceFileType::Other;
}

SourceFileType AppContext::determinateFileType(const QUrl& url) {
    const QString name = url.fileName(QUrl::FullyDecoded);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return SourceFileType::Other;
    // A name ending in a dot has an empty suffix, which no row holds.
    return determinateFileType(name.mid(dot + 1));
}

QUrl AppContext::defaultLoginJEX() {
    static const qname_t kKey = qname_t::fromString(string_t(u"app.login.startup_url"));
    const QString setting = GlobalSettings::get(kKey, Primitive()).toQString();
    // The keywords in any case of letters, as the settings page takes them.
    if (setting.isEmpty() || setting.compare(QLatin1String("login"), Qt::CaseInsensitive) == 0)
        return builtInLoginJEX();
    if (setting.compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0)
        return QUrl(QStringLiteral("assets:/internal/rt/home/blank.jex"));
    // The address as the login page takes it (a path from "~/", say, as an administrator's
    // file may give it); one it refuses fails to open and gives way to the login page.
    const typed_address::Reading reading = typed_address::read(setting);
    return QUrl(reading.url.isEmpty() ? setting : reading.url, QUrl::TolerantMode);
}

QUrl AppContext::builtInLoginJEX() {
    return QUrl(QStringLiteral("assets:/internal/rt/home/login.jex"));
}

} // namespace jex

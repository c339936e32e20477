#include <jexrt/runtime/locale_manager.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>
#include <jex/types/codepage.h>

#include <QDomDocument>
#include <QDomElement>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace jex {

namespace {

// The charset names that stand for one codec, in the order Qt is asked for them.
struct AliasGroup {
    std::initializer_list<const char*> names;
};

const std::array<AliasGroup, 7> kAliasGroups = {{
    {{"UTF-8", "UTF8"}},
    {{"UTF-16", "UTF-16LE", "Unicode"}}, // "Unicode" only when the caller asks for it
    {{"UTF-16BE"}},
    {{"Shift_JIS", "Shift-JIS", "ShiftJIS", "SJIS"}},
    {{"ISO-8859-1"}},
    {{"EUC-JP", "EucJP"}},
    {{"ISO-2022-JP", "JIS"}},
}};
constexpr std::size_t kUtf16Group = 1;

bool isUnicodeAlias(std::size_t group, const char* name) {
    return group == kUtf16Group && qstrcmp(name, "Unicode") == 0;
}

// Qt's codec for a name, with code page 932 in the form this runtime uses everywhere: ICU's
// Windows-31J table swaps three ASCII control codes, the code page of the base library does not.
QTextCodec* qtCodec(const QByteArray& name) {
    static QTextCodec* const icuWindows31j = QTextCodec::codecForName("ibm-943_P15A-2003");
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (codec && codec == icuWindows31j)
        return codecForCodePage(932);
    return codec;
}

} // namespace

LocaleManager::LocaleManager(ActorContext& context)
    : ActorService(context), mLocale(context.appContext().defaultLocale()), mCalendar(context) {}

LocaleManager::~LocaleManager() {
    dispose();
}

void LocaleManager::setup() {}

void LocaleManager::dispose() {
    mLoadedResourceUrls.clear();
    mExtResConstants.clear();
}

void LocaleManager::prepareExtResConstant(const QUrl& baseUrl) {
    ResourceLoader& loader = context().resourceLoader();
    const QUrl base = loader.resolveUrl(baseUrl);
    const auto fileUrl = [&base](const QString& name) { return base.resolved(QUrl(name)); };

    const QUrl first = fileUrl(QStringLiteral("resource.") + mLocale.name() + QStringLiteral(".xml"));
    if (std::find(mLoadedResourceUrls.begin(), mLoadedResourceUrls.end(), first) != mLoadedResourceUrls.end())
        return;
    mLoadedResourceUrls.push_back(first);

    std::vector<QUrl> fallbacks;
    if (mLocale.language() == QLocale::Chinese && mLocale.country() == QLocale::China)
        fallbacks.push_back(fileUrl(QStringLiteral("resource.zh-CN.xml")));
    fallbacks.push_back(fileUrl(QStringLiteral("resource.") + mLocale.bcp47Name() + QStringLiteral(".xml")));
    fallbacks.push_back(fileUrl(QStringLiteral("resource.xml")));

    loader::Response response = loader.load(first, loader::Verb::Get);
    for (auto next = fallbacks.begin(); response.statusCode() != 200 && next != fallbacks.end(); ++next)
        response = loader.load(*next, loader::Verb::Get);
    if (response.statusCode() != 200) {
        Log::w(LogType::Runtime, [&first](QTextStream& ts) {
            ts << "LocaleManager : external resource file  '" << first.toString() << "' is not found";
        });
        return;
    }

    QDomDocument document;
    if (!document.setContent(static_cast<const QByteArray&>(response.body()))) {
        Log::w(LogType::Runtime, [&first](QTextStream& ts) {
            ts << "LocaleManager : external resource file '" << first.toString() << "' is illegal XML format";
        });
        return;
    }
    const QDomElement root = document.documentElement();
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        addConstants(child, string_t(QStringLiteral("$$") + child.tagName()));
}

void LocaleManager::addConstants(const QDomElement& element, const string_t& name) {
    // Depth first in document order, without recursion: a deeply nested file must not use up
    // the native stack.
    std::vector<std::pair<QDomElement, string_t>> pending{{element, name}};
    while (!pending.empty()) {
        auto [current, currentName] = std::move(pending.back());
        pending.pop_back();
        mExtResConstants.insert_or_assign(symbol_t(currentName), string_t(current.text()));
        const std::size_t insertAt = pending.size();
        for (QDomElement child = current.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            pending.emplace_back(child, string_t(currentName.q_str() + QLatin1Char('.') + child.tagName()));
        std::reverse(pending.begin() + std::ptrdiff_t(insertAt), pending.end());
    }
}

string_t LocaleManager::findExtResConst(const symbol_t& name, bool* found) const {
    const auto entry = mExtResConstants.find(name);
    if (found)
        *found = entry != mExtResConstants.end();
    return entry != mExtResConstants.end() ? entry->second : string_t();
}

QTextCodec* LocaleManager::findTextCodec(const symbol_t& charset, bool unicodeIsUtf16) {
    // Qt reads a name only up to a NUL, which would find the codec of another name.
    if (charset.str().q_str().contains(QChar::Null))
        return nullptr;
    for (std::size_t group = 0; group < kAliasGroups.size(); ++group) {
        const auto& names = kAliasGroups[group].names;
        const bool member = std::any_of(names.begin(), names.end(), [&](const char* alias) {
            return !(isUnicodeAlias(group, alias) && !unicodeIsUtf16) &&
                   charset == symbol_t(string_t(QString::fromLatin1(alias)));
        });
        if (!member)
            continue;
        for (const char* alias : names) {
            if (isUnicodeAlias(group, alias) && !unicodeIsUtf16)
                continue;
            if (QTextCodec* codec = qtCodec(QByteArray(alias)))
                return codec;
        }
    }
    return qtCodec(charset.str().q_str().toUtf8());
}

LocaleManager& ActorContext::localeManager() const {
    return service<LocaleManager>();
}

namespace {
const ActorServiceRegistry::Registrar kLocaleManagerRegistrar(ActorServiceKind::LocaleManager, [](ActorContext& context) {
    return std::make_unique<LocaleManager>(context);
});
} // namespace

} // namespace jex

#pragma once

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/local_calendar.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QLocale>
#include <QUrl>

#include <unordered_map>
#include <vector>

class QDomElement;
class QTextCodec;

namespace jex {

// The actor's language and region: its locale, its era calendar, the localised constants that
// scripts read from "resource.<locale>.xml" files beside their sources, and text codecs by
// charset name.
// The first service an actor context makes and the last it disposes.
class LocaleManager : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::LocaleManager;

    // Copies the application's default locale.
    explicit LocaleManager(ActorContext& context);
    ~LocaleManager() override;

    void setup() override;
    // Forgets the loaded constants and the folders tried.
    void dispose() override;

    const QLocale& locale() const noexcept { return mLocale; }
    LocalCalendar& calendar() noexcept { return mCalendar; }
    const LocalCalendar& calendar() const noexcept { return mCalendar; }

    // Loads the constants of the resource file for the actor's locale beside the base URL,
    // once per base: the locale's own file, then (Chinese in China) "resource.zh-CN.xml", the
    // language's file and "resource.xml". A base tried before is not tried again, even when
    // nothing was found.
    void prepareExtResConstant(const QUrl& base);
    // The text of a loaded constant ("$$name", "$$name.child"; names ignore case), or an empty
    // text; `found` (when given) tells which.
    string_t findExtResConst(const symbol_t& name, bool* found = nullptr) const;

    // The codec for a charset name. The runtime's alias groups (UTF-8, UTF-16, UTF-16BE,
    // Shift_JIS, ISO-8859-1, EUC-JP, ISO-2022-JP) are tried first, each by its own names in
    // order; `unicodeIsUtf16` adds "Unicode" to the UTF-16 group. Null when nobody knows it.
    static QTextCodec* findTextCodec(const symbol_t& charset, bool unicodeIsUtf16);

private:
    void addConstants(const QDomElement& element, const string_t& name);

    QLocale mLocale;
    LocalCalendar mCalendar;
    std::vector<QUrl> mLoadedResourceUrls;
    std::unordered_map<symbol_t, string_t> mExtResConstants;
};

} // namespace jex

#include <jex_compat/name_tables.h>
#include <jex_compat/named_constants.h>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace jex::objects::compatible {

const QString cSvgOverlayMarker = QStringLiteral("SVG Overlay");
const QString cDollarZeroMarker = QStringLiteral("%%%REGEX_MATCHER_DOLLAR_ZERO%%%");

namespace {

struct EventMaps {
    std::unordered_map<std::int64_t, symbol_t> names;
    std::unordered_map<symbol_t, std::int64_t> numbers;
};

// The event rows of the named constants (no "$"), the first name of each number.
const EventMaps& eventMaps() {
    static const EventMaps maps = [] {
        EventMaps made;
        const symbol_t userEvent(string_t(u"UserEvent"));
        for (const NamedConstant* row = namedConstantsBegin(); row != namedConstantsEnd(); ++row) {
            if (row->name[0] == u'$')
                continue;
            const symbol_t name{string_t(row->name)};
            if (name != userEvent && made.names.emplace(row->value, name).second)
                made.numbers.emplace(name, row->value);
        }
        return made;
    }();
    return maps;
}

const std::unordered_map<std::int64_t, const char16_t*>& cellTypeProperties() {
    static const std::unordered_map<std::int64_t, const char16_t*> table = [] {
        std::unordered_map<std::int64_t, const char16_t*> made = {{0, u"CellType"}, {1, u"TypeButtonAlign"}};
        static const char16_t* const fromThree[] = {
            u"TypeButtonColor", u"TypeButtonDarkColor", u"TypeButtonLightColor", u"TypeButtonPicture",
            u"TypeButtonPictureDown", u"TypeButtonShadowSize", u"TypeButtonText", u"TypeButtonTextColor",
            u"TypeButtonType", u"TypeCheckCenter", u"TypeCheckPicture", u"TypeCheckText", u"TypeCheckTextAlign",
            u"TypeCheckType", u"TypeComboBoxAutoSearch", u"TypeComboBoxCount", u"TypeComboBoxEditable",
            u"TypeComboBoxMaxDrop", u"TypeComboBoxWidth", u"TypeCurrencyDecimal", u"TypeCurrencyDecPlaces",
            u"TypeCurrencyLeadingZero", u"TypeCurrencyMax", u"TypeCurrencyMin", u"TypeCurrencyNegStyle",
            u"TypeCurrencyPosStyle", u"TypeCurrencySeparator", u"TypeCurrencyShowSep", u"TypeCurrencyShowSymbol",
            u"TypeCurrencySymbol", u"TypeDateCentury", u"TypeDateFormat", u"TypeDateMax", u"TypeDateMin",
            u"TypeDateSeparator", u"TypeEditCharCase", u"TypeEditCharSet", u"TypeEditMultiLine", u"TypeEditPassword",
            u"TypeEllipses", u"TypeHAlign", u"TypeMaxEditLen", u"TypeNegRed", u"TypeNumberDecimal",
            u"TypeNumberDecPlaces", u"TypeNumberLeadingZero", u"TypeNumberMax", u"TypeNumberMin",
            u"TypeNumberNegStyle", u"TypeNumberSeparator", u"TypeNumberShowSep", u"TypePercentDecimal",
            u"TypePercentDecPlaces", u"TypePercentLeadingZero", u"TypePercentMax", u"TypePercentMin",
            u"TypePercentNegStyle", u"TypePicDefaultText", u"TypePicMask", u"TypePictCenter",
            u"TypePictMaintainScale", u"TypePictPicture", u"TypePictStretch", u"TypeScientificDecimal",
            u"TypeScientificDecPlaces", u"TypeScientificMax", u"TypeScientificMin", u"TypeSpin", u"TypeSpinInc",
            u"TypeSpinWrap", u"TypeTextOrient", u"TypeTextPrefix", u"TypeTextShadow", u"TypeTextShadowIn",
            u"TypeTextWordWrap", u"TypeTime24Hour", u"TypeTimeMax", u"TypeTimeMin", u"TypeTimeSeconds",
            u"TypeTimeSeparator", u"TypeVAlign"};
        std::int64_t index = 3;
        for (const char16_t* name : fromThree)
            made.emplace(index++, name);
        static const char16_t* const fonts[] = {u"FontBold", u"FontFace",       u"FontItalic",   u"FontKind",
                                                u"FontName", u"FontSize",       u"FontStrikethru", u"FontUnderline"};
        index = 128;
        for (const char16_t* name : fonts)
            made.emplace(index++, name);
        return made;
    }();
    return table;
}

// Copy on write: a reader keeps the set it took while a date edit swaps in a new one.
struct Weekdays {
    std::mutex mutex;
    std::shared_ptr<const WeekdayNames> names = std::make_shared<const WeekdayNames>(
        WeekdayNames{string_t(u"Mon"), string_t(u"Tue"), string_t(u"Wed"), string_t(u"Thu"), string_t(u"Fri"),
                     string_t(u"Sat"), string_t(u"Sun")});
};

Weekdays& weekdays() {
    static Weekdays held;
    return held;
}

} // namespace

symbol_t eventNameOfNumber(std::int64_t number) {
    const auto& names = eventMaps().names;
    const auto found = names.find(number);
    return found == names.end() ? symbol_t() : found->second;
}

std::optional<std::int64_t> eventNumberOfName(const symbol_t& name) {
    const auto& numbers = eventMaps().numbers;
    const auto found = numbers.find(name);
    return found == numbers.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
}

const char16_t* cellTypePropertyName(std::int64_t index) {
    const auto& table = cellTypeProperties();
    const auto found = table.find(index);
    return found == table.end() ? nullptr : found->second;
}

std::optional<PaperFormat> paperFormat(const string_t& name) {
    static const std::map<string_t, PaperFormat> formats = {
        {string_t(u"A4V"), {793, 1122, 2100, 2970, 9, 1}},  {string_t(u"A4H"), {1122, 793, 2970, 2100, 9, 2}},
        {string_t(u"A5V"), {599, 793, 1480, 2100, 11, 1}},  {string_t(u"A5H"), {793, 599, 2100, 1480, 11, 2}},
        {string_t(u"A3V"), {1122, 1587, 2970, 4200, 8, 1}}, {string_t(u"A3H"), {1587, 1122, 4200, 2970, 8, 2}},
        {string_t(u"B5V"), {687, 971, 1820, 2570, 13, 1}},  {string_t(u"B5H"), {971, 687, 2570, 1820, 13, 2}},
        {string_t(u"B4V"), {971, 1375, 2570, 3640, 12, 1}}, {string_t(u"B4H"), {1375, 971, 3640, 2570, 12, 2}},
    };
    const auto found = formats.find(name);
    return found == formats.end() ? std::nullopt : std::optional<PaperFormat>(found->second);
}

const std::vector<std::pair<QString, QString>>& formatColorNames() {
    static const std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("[黒]"), QStringLiteral("[Black]")},   {QStringLiteral("[青]"), QStringLiteral("[Blue]")},
        {QStringLiteral("[水]"), QStringLiteral("[Cyan]")},    {QStringLiteral("[緑]"), QStringLiteral("[Green]")},
        {QStringLiteral("[紫]"), QStringLiteral("[Magenta]")}, {QStringLiteral("[赤]"), QStringLiteral("[Red]")},
        {QStringLiteral("[白]"), QStringLiteral("[White]")},   {QStringLiteral("[黄]"), QStringLiteral("[Yellow]")},
    };
    return names;
}

WeekdayNames weekdayNames() {
    Weekdays& held = weekdays();
    std::shared_ptr<const WeekdayNames> taken;
    {
        std::lock_guard<std::mutex> lock(held.mutex);
        taken = held.names;
    }
    return *taken;
}

void setWeekdayNames(const WeekdayNames& names) {
    auto fresh = std::make_shared<const WeekdayNames>(names);
    Weekdays& held = weekdays();
    std::lock_guard<std::mutex> lock(held.mutex);
    held.names = std::move(fresh);
}

} // namespace jex::objects::compatible

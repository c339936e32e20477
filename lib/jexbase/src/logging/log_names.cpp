#include <jex/logging/log.h>

#include <string_view>
#include <utility>

namespace jex {

namespace {

using namespace std::string_view_literals;

constexpr std::pair<std::u16string_view, LogLevel> kLevelNames[] = {
    {u"Verbose"sv, LogLevel::Verbose}, {u"v"sv, LogLevel::Verbose}, {u"Debug"sv, LogLevel::Debug},
    {u"d"sv, LogLevel::Debug},         {u"Info"sv, LogLevel::Info},   {u"i"sv, LogLevel::Info},
    {u"Warning"sv, LogLevel::Warning}, {u"w"sv, LogLevel::Warning},   {u"Error"sv, LogLevel::Error},
    {u"e"sv, LogLevel::Error},         {u"Fatal"sv, LogLevel::Fatal}, {u"f"sv, LogLevel::Fatal},
    {u"Silent"sv, LogLevel::Silent},   {u"s"sv, LogLevel::Silent},
};

// The archive category has no name: it is only set from code.
constexpr std::pair<std::u16string_view, LogType> kTypeNames[] = {
    {u"General"sv, LogType::General},     {u"App"sv, LogType::App},       {u"Runtime"sv, LogType::Runtime},
    {u"ClsLib"sv, LogType::ClsLib},       {u"Compiler"sv, LogType::Compiler}, {u"Ref"sv, LogType::Ref},
    {u"Event"sv, LogType::Event},         {u"DbgLog"sv, LogType::DbgLog}, {u"Assertion"sv, LogType::Assertion},
    {u"Ide"sv, LogType::Ide},             {u"Other"sv, LogType::Other},
};

template <class T, std::size_t N>
std::optional<T> lookup(const std::pair<std::u16string_view, T> (&table)[N], const string_t& name) noexcept {
    for (const auto& [key, value] : table)
        if (string_t::equals_nocase(name.c_str(), name.size(), key.data(), key.size()))
            return value;
    return std::nullopt;
}

} // namespace

LogLevel Log::logLevelFromName(const string_t& name) {
    return findLogLevel(name).value_or(LogLevel::Verbose);
}

std::optional<LogLevel> Log::findLogLevel(const string_t& name) {
    return lookup(kLevelNames, name);
}

LogType Log::logTypeFromName(const string_t& name) {
    return lookup(kTypeNames, name).value_or(LogType::Other);
}

} // namespace jex

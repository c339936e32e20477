#include <jex/logging/log.h>

#include <gtest/gtest.h>

using namespace jex;

namespace {

TEST(LogNames, LevelsByNameOrLetterIgnoringAsciiCase) {
    const std::pair<const char16_t*, LogLevel> cases[] = {
        {u"Verbose", LogLevel::Verbose}, {u"v", LogLevel::Verbose},   {u"Debug", LogLevel::Debug},
        {u"D", LogLevel::Debug},         {u"info", LogLevel::Info},   {u"I", LogLevel::Info},
        {u"WARNING", LogLevel::Warning}, {u"w", LogLevel::Warning},   {u"Error", LogLevel::Error},
        {u"e", LogLevel::Error},         {u"fAtAl", LogLevel::Fatal}, {u"f", LogLevel::Fatal},
        {u"Silent", LogLevel::Silent},   {u"S", LogLevel::Silent},
        // Unknown texts give Verbose.
        {u"trace", LogLevel::Verbose},   {u"", LogLevel::Verbose},    {u"Info ", LogLevel::Verbose},
        {u"warn", LogLevel::Verbose},
    };
    for (const auto& [name, level] : cases)
        EXPECT_EQ(Log::logLevelFromName(string_t(name)), level) << string_t(name).toUtf8();
    EXPECT_EQ(Log::logLevelFromName(string_t()), LogLevel::Verbose);
}

// Where a name that is no level must not pass for Verbose (a stored setting, say).
TEST(LogNames, FindingALevelTellsAnUnknownName) {
    EXPECT_EQ(Log::findLogLevel(string_t(u"s")), LogLevel::Silent);
    EXPECT_EQ(Log::findLogLevel(string_t(u"VERBOSE")), LogLevel::Verbose);
    for (const char16_t* name : {u"q", u"", u"trace", u"Info ", u"\u0130"})
        EXPECT_EQ(Log::findLogLevel(string_t(name)), std::nullopt) << string_t(name).toUtf8();
}

TEST(LogNames, CategoriesByNameIgnoringAsciiCase) {
    const std::pair<const char16_t*, LogType> cases[] = {
        {u"General", LogType::General}, {u"app", LogType::App},           {u"RUNTIME", LogType::Runtime},
        {u"clslib", LogType::ClsLib},   {u"Compiler", LogType::Compiler}, {u"ref", LogType::Ref},
        {u"Event", LogType::Event},     {u"dbglog", LogType::DbgLog},     {u"Assertion", LogType::Assertion},
        {u"IDE", LogType::Ide},         {u"Other", LogType::Other},
        // The archive category has no name; unknown texts give Other.
        {u"Archive", LogType::Other},   {u"Arc", LogType::Other},         {u"", LogType::Other},
        {u"Comp", LogType::Other},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(Log::logTypeFromName(string_t(name)), type) << string_t(name).toUtf8();
}

TEST(LogNames, OnlyAsciiLettersFoldCase) {
    // U+0130 (capital I with dot) and the Kelvin sign must not match "i" or "k"-names.
    EXPECT_EQ(Log::logLevelFromName(string_t(u"\u0130")), LogLevel::Verbose);
    EXPECT_EQ(Log::logLevelFromName(string_t(u"\u0130nfo")), LogLevel::Verbose);
    EXPECT_EQ(Log::logTypeFromName(string_t(u"\u0130de")), LogType::Other);
}

} // namespace

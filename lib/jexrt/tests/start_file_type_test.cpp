#include "settings_support.h"

#include <jexrt/runtime/app_context.h>

#include <gtest/gtest.h>

using namespace jex;

namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new test::SettingsWorld);

TEST(StartFileTypeTest, FileNamesAreClassifiedByTheirLastSuffixInAnyCase) {
    struct Row {
        const char* url;
        SourceFileType type;
    };
    const Row rows[] = {
        {"file:///apps/App.JEX", SourceFileType::Jex},
        {"file:///apps/a.Jex60", SourceFileType::Jex},
        {"https://h/b.VESK", SourceFileType::Jex},
        {"https://h/x.jxe", SourceFileType::Jex},
        {"https://h/x.jxe60", SourceFileType::Jex},
        {"https://h/x.vesk60", SourceFileType::Jex},
        {"https://h/x.jexext", SourceFileType::Jex},
        {"file:///c.jexkqc", SourceFileType::JexCompat},
        {"file:///d.JEX50", SourceFileType::NorvaneV},
        {"file:///d.jexkqv", SourceFileType::NorvaneV},
        {"file:///e.qdp", SourceFileType::DesignerProject},
        {"file:///e.QDP", SourceFileType::DesignerProject},
        {"file:///f.txt", SourceFileType::Other},
        {"file:///archive.tar.vesk", SourceFileType::Jex},
        {"file:///main.jex.txt", SourceFileType::Other},
        {"file:///README", SourceFileType::Other},
        {"file:///ends.with.", SourceFileType::Other},
        {"file:///folder/", SourceFileType::Other},
        {"https://h/main.jex?a=1&b=x.qdp", SourceFileType::Jex},
        {"https://h/main.jex#frag.qdp", SourceFileType::Jex},
        {"https://h/na%6De.jex", SourceFileType::Jex},
        {"https://h/", SourceFileType::Other},
        {"", SourceFileType::Other},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AppContext::determinateFileType(QUrl(QString::fromUtf8(r.url))), r.type) << r.url;
}

TEST(StartFileTypeTest, SuffixesAloneAreComparedWithoutTheDot) {
    EXPECT_EQ(AppContext::determinateFileType(QStringLiteral("JexKqc")), SourceFileType::JexCompat);
    EXPECT_EQ(AppContext::determinateFileType(QStringLiteral(".jex")), SourceFileType::Other);
    EXPECT_EQ(AppContext::determinateFileType(QString()), SourceFileType::Other);
}

TEST(StartFileTypeTest, TheDefaultStartPageIsTheLoginPage) {
    EXPECT_EQ(AppContext::defaultLoginJEX(), QUrl(QStringLiteral("assets:/internal/rt/home/login.jex")));
}

} // namespace

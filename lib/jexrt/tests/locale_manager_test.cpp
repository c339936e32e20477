#include "context_support.h"
#include "support/files.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/types/codepage.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextCodec>
#include <QUrl>

#include <memory>
#include <optional>

namespace jex {
namespace {

using test::ContextWorld;
using test::ShellActor;
using test::TestActor;

// This program needs only the application context, not the class-model fixtures.
const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

symbol_t sym(const char* text) {
    return symbol_t(string_t(QString::fromUtf8(text)));
}

TEST(LocaleManagerCodecTest, CharsetNamesFindTheirCodecs) {
    QTextCodec* const cp932 = codecForCodePage(932);
    ASSERT_NE(cp932, nullptr);
    struct Case {
        const char* name;
        bool unicodeIsUtf16;
        QTextCodec* expected;
    };
    const Case cases[] = {
        {"UTF-8", false, QTextCodec::codecForName("UTF-8")},
        {"utf8", false, QTextCodec::codecForName("UTF-8")},
        {"uTf-8", true, QTextCodec::codecForName("UTF-8")},
        {"UTF-16LE", false, QTextCodec::codecForName("UTF-16")},
        {"utf-16", false, QTextCodec::codecForName("UTF-16")},
        {"Unicode", true, QTextCodec::codecForName("UTF-16")},
        {"Unicode", false, QTextCodec::codecForName("Unicode")},
        {"UTF-16BE", false, QTextCodec::codecForName("UTF-16BE")},
        {"Shift_JIS", false, cp932},
        {"Shift-JIS", false, cp932},
        {"shiftjis", false, cp932},
        {"SJIS", false, cp932},
        {"cp932", false, cp932},
        {"windows-31j", false, cp932},
        {"ISO-8859-1", false, QTextCodec::codecForName("ISO-8859-1")},
        {"latin1", false, QTextCodec::codecForName("ISO-8859-1")},
        {"EucJP", false, QTextCodec::codecForName("EUC-JP")},
        {"JIS", false, QTextCodec::codecForName("ISO-2022-JP")},
        {"windows-1252", false, QTextCodec::codecForName("windows-1252")},
        {"no-such-charset", true, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleManager::findTextCodec(sym(c.name), c.unicodeIsUtf16), c.expected)
            << c.name << (c.unicodeIsUtf16 ? " (Unicode is UTF-16)" : "");
}

TEST(LocaleManagerCodecTest, ShiftJisIsTheWindowsCodePage) {
    QTextCodec* codec = LocaleManager::findTextCodec(sym("Shift-JIS"), false);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->fromUnicode(QStringLiteral("日本")), QByteArray("\x93\xfa\x96\x7b"));
    // The ASCII control codes map to themselves, as on Windows.
    const QByteArray controls("\x1a\x1c\x7f", 3);
    EXPECT_EQ(codec->toUnicode(controls), QString::fromLatin1(controls));
}

// A console actor whose context is booted with the default locale the test chooses.
class LocaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mTemp.isValid()); }
    void TearDown() override {
        mScope.reset();
        mActor.reset();
        ContextWorld::app().setDefaultLocale(mSavedLocale);
    }

    LocaleManager& boot(const char* localeName) {
        ContextWorld::app().setDefaultLocale(QLocale(QString::fromLatin1(localeName)));
        mActor = std::make_unique<ShellActor>();
        mScope.emplace(mActor->context().enter());
        mActor->context().setup();
        return mActor->context().localeManager();
    }

    // A folder of resource files, as a base URL.
    QUrl folder(const QString& name, const test::Tree& files) {
        const QString path = mTemp.filePath(name);
        test::writeTree(path, files);
        QDir().mkpath(path);
        return QUrl::fromLocalFile(path + QLatin1Char('/'));
    }

    static QByteArray xml(const char* body) { return QByteArray("<?xml version=\"1.0\"?><res>") + body + "</res>"; }

    QTemporaryDir mTemp;
    QLocale mSavedLocale = ContextWorld::app().defaultLocale();
    std::unique_ptr<TestActor> mActor;
    std::optional<ActorContextScope> mScope;
};

TEST_F(LocaleManagerTest, TheLocaleIsTheApplicationDefault) {
    LocaleManager& manager = boot("ja_JP");
    EXPECT_EQ(manager.locale().name(), QStringLiteral("ja_JP"));
}

TEST_F(LocaleManagerTest, ResourceFilesAreTriedFromTheMostSpecific) {
    struct Case {
        const char* locale;
        test::Tree files;
        const char* expected;
    };
    const Case cases[] = {
        {"ja_JP",
         {{"resource.ja_JP.xml", xml("<w>ja_JP</w>")}, {"resource.ja.xml", xml("<w>ja</w>")},
          {"resource.xml", xml("<w>plain</w>")}},
         "ja_JP"},
        {"ja_JP", {{"resource.ja.xml", xml("<w>ja</w>")}, {"resource.xml", xml("<w>plain</w>")}}, "ja"},
        {"ja_JP", {{"resource.xml", xml("<w>plain</w>")}, {"resource.zh-CN.xml", xml("<w>zh-CN</w>")}}, "plain"},
        {"zh_CN",
         {{"resource.zh-CN.xml", xml("<w>zh-CN</w>")}, {"resource.zh.xml", xml("<w>zh</w>")},
          {"resource.xml", xml("<w>plain</w>")}},
         "zh-CN"},
        {"zh_CN", {{"resource.zh_CN.xml", xml("<w>zh_CN</w>")}, {"resource.zh-CN.xml", xml("<w>zh-CN</w>")}}, "zh_CN"},
        {"zh_TW", {{"resource.zh-CN.xml", xml("<w>zh-CN</w>")}, {"resource.xml", xml("<w>plain</w>")}}, "plain"},
    };
    int n = 0;
    for (const Case& c : cases) {
        LocaleManager& manager = boot(c.locale);
        manager.prepareExtResConstant(folder(QString::number(n++), c.files));
        bool found = false;
        EXPECT_EQ(manager.findExtResConst(sym("$$w"), &found).q_str(), QString::fromLatin1(c.expected)) << c.locale;
        EXPECT_TRUE(found);
        TearDown();
    }
}

TEST_F(LocaleManagerTest, ElementsBecomeDottedConstants) {
    LocaleManager& manager = boot("en_US");
    manager.prepareExtResConstant(folder(QStringLiteral("a"), {{"resource.xml", xml("<title lang=\"x\">Hello</title>"
                                                                                    "<menu><open>Open</open>"
                                                                                    "<close>Close<deep>er</deep></close></menu>"
                                                                                    "<title>Again</title>")}}));
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"$$title", "Again"},        {"$$menu", "OpenCloseer"}, {"$$MENU.Open", "Open"},
        {"$$menu.close", "Closeer"}, {"$$menu.close.deep", "er"},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(manager.findExtResConst(sym(c.name), &found).q_str(), QString::fromUtf8(c.value)) << c.name;
        EXPECT_TRUE(found) << c.name;
    }
    bool found = true;
    EXPECT_TRUE(manager.findExtResConst(sym("$$missing"), &found).empty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(manager.findExtResConst(sym("title")).empty()) << "names carry the $$";
    EXPECT_EQ(manager.findExtResConst(sym("$$title"), nullptr).q_str(), QStringLiteral("Again"));

    manager.dispose();
    EXPECT_TRUE(manager.findExtResConst(sym("$$title")).empty());
}

TEST_F(LocaleManagerTest, EachFolderIsLoadedOnceAndLaterFoldersWin) {
    LocaleManager& manager = boot("en_US");
    const QUrl first = folder(QStringLiteral("one"), {{"resource.xml", xml("<a>1</a><b>1</b>")}});
    manager.prepareExtResConstant(first);
    test::writeTree(mTemp.filePath(QStringLiteral("one")), {{"resource.xml", xml("<a>changed</a>")}});
    manager.prepareExtResConstant(first);
    EXPECT_EQ(manager.findExtResConst(sym("$$a")).q_str(), QStringLiteral("1")) << "not loaded again";

    manager.prepareExtResConstant(folder(QStringLiteral("two"), {{"resource.xml", xml("<a>2</a>")}}));
    EXPECT_EQ(manager.findExtResConst(sym("$$a")).q_str(), QStringLiteral("2"));
    EXPECT_EQ(manager.findExtResConst(sym("$$b")).q_str(), QStringLiteral("1"));
}

TEST_F(LocaleManagerTest, AMissingFileIsReportedOnceWithTheFirstChoice) {
    test::LogRecorder log;
    LocaleManager& manager = boot("ja_JP");
    const QUrl base = folder(QStringLiteral("empty"), {});
    manager.prepareExtResConstant(base);
    const QString expected = QStringLiteral("LocaleManager : external resource file  '") +
                             base.resolved(QUrl(QStringLiteral("resource.ja_JP.xml"))).toString() +
                             QStringLiteral("' is not found");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, expected).size(), 1u);

    // Made later, it is still not tried: the folder was tried once.
    test::writeTree(mTemp.filePath(QStringLiteral("empty")), {{"resource.xml", xml("<a>1</a>")}});
    manager.prepareExtResConstant(base);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, expected).size(), 1u);
    EXPECT_TRUE(manager.findExtResConst(sym("$$a")).empty());
}

TEST_F(LocaleManagerTest, MalformedFilesAddNothing) {
    test::LogRecorder log;
    LocaleManager& manager = boot("en_US");
    const QUrl bad = folder(QStringLiteral("bad"), {{"resource.xml", "<res><a>1</a>"}});
    manager.prepareExtResConstant(bad);
    const QString expected = QStringLiteral("LocaleManager : external resource file '") +
                             bad.resolved(QUrl(QStringLiteral("resource.en_US.xml"))).toString() +
                             QStringLiteral("' is illegal XML format");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, expected).size(), 1u);
    EXPECT_TRUE(manager.findExtResConst(sym("$$a")).empty());

    manager.prepareExtResConstant(folder(QStringLiteral("noroot"), {{"resource.xml", "<?xml version=\"1.0\"?>"}}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("noroot")).size(), 1u)
        << "a document without root is no XML to Qt";
}

TEST_F(LocaleManagerTest, DeeplyNestedElementsAreNamedByTheirPath) {
    LocaleManager& manager = boot("en_US");
    QByteArray body;
    constexpr int kDepth = 2000;
    for (int i = 0; i < kDepth; ++i)
        body += "<e>";
    body += "x";
    for (int i = 0; i < kDepth; ++i)
        body += "</e>";
    manager.prepareExtResConstant(folder(QStringLiteral("deep"), {{"resource.xml", xml(body.constData())}}));
    EXPECT_EQ(manager.findExtResConst(sym("$$e.e.e")).q_str(), QStringLiteral("x"));
}

TEST_F(LocaleManagerTest, OnlyGetIsServedAndOnlyLocalSources) {
    boot("en_US");
    ResourceLoader& loader = mActor->context().resourceLoader();
    const QUrl file = QUrl::fromLocalFile(mTemp.filePath(QStringLiteral("x.txt")));
    test::writeTree(mTemp.path(), {{"x.txt", "body"}});
    EXPECT_EQ(loader.load(file, loader::Verb::Get).statusCode(), 200);
    EXPECT_EQ(QByteArray(loader.load(file, loader::Verb::Get).body()), QByteArray("body"));
    EXPECT_EQ(loader.load(QUrl::fromLocalFile(mTemp.filePath(QStringLiteral("none"))), loader::Verb::Get).statusCode(),
              404);
    EXPECT_THROW(loader.load(file, loader::Verb::Post), jex_exception);
    EXPECT_THROW(loader.load(QUrl(QStringLiteral("https://example.invalid/a")), loader::Verb::Get), jex_exception);
    EXPECT_EQ(ResourceLoader::resolveUrl(QUrl(QStringLiteral("b/c")), QUrl(QStringLiteral("file:///a/x"))),
              QUrl(QStringLiteral("file:///a/b/c")));
    EXPECT_EQ(ResourceLoader::resolveUrl(file, QUrl(QStringLiteral("file:///a/x"))), file);
}

} // namespace
} // namespace jex

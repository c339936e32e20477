// The cache settings dialog over a real response cache: the rows it lists, the total in
// kilobytes, and the deletion of the chosen entries. What it says of a file put aside is
// checked where files are put aside (cache_broken_file_test.cpp): the note stays for the run.

#include "context_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/widgets/cache_settings_dialog.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

qname_t key(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

class CacheDialog : public ::testing::Test {
protected:
    void SetUp() override {
        mScope.emplace(mActor.context().enter());
        mActor.context().setup();
        ASSERT_TRUE(mActor.context().property().set(ContextProperty::Level::Script, key(u"app.cache.mode"),
                                                    Primitive::Integer(3)));
        ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
        ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_size"), Primitive::Integer(0)));
        clear();
    }
    void TearDown() override {
        clear();
        mActor.context().dispose();
        mScope.reset();
    }
    static void clear() {
        for (const auto& item : CacheManager::queryAllCacheList(true))
            CacheManager::eraseCache(item->cacheId);
    }
    // A stored response of that many bytes.
    bool store(const QString& url, int bytes) {
        loader::Response r(loader::Request(QUrl(url)), 200, binary_t(QByteArray(bytes, 'x')));
        r.setHeader(symbol_t(string_t(u"Last-Modified")),
                    string_t(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC).toString(Qt::RFC2822Date)));
        return mActor.context().service<CacheManager>().addCache(r);
    }
    static QStringList urls(QTableWidget* table) {
        QStringList result;
        for (int row = 0; row < table->rowCount(); ++row)
            result << table->item(row, 3)->text();
        return result;
    }

    ShellActor mActor;
    std::optional<ActorContextScope> mScope;
};

TEST_F(CacheDialog, ListsEveryEntryAndTheTotalInWholeKilobytes) {
    {
        CacheSettingsDialog empty;
        EXPECT_EQ(empty.findChild<QTableWidget*>()->rowCount(), 0);
        EXPECT_EQ(empty.findChild<QLabel*>(QStringLiteral("cacheTotalSize"))->text(),
                  QStringLiteral("Total CacheSize : 0 [kB]"));
    }
    struct Case {
        int second;
        const char* total;
    };
    ASSERT_TRUE(store(QStringLiteral("http://a.test/one.jex"), 2000));
    const Case cases[] = {{47, "Total CacheSize : 1 [kB]"}, {48, "Total CacheSize : 2 [kB]"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(store(QStringLiteral("http://a.test/two.jex"), c.second));
        CacheSettingsDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cache Settings"));
        EXPECT_EQ(dialog.size(), QSize(608, 352));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("cacheTotalSize"))->text(), QString::fromLatin1(c.total))
            << 2000 + c.second << " bytes";
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("cacheList"));
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(urls(table), (QStringList{"http://a.test/one.jex", "http://a.test/two.jex"}));
        EXPECT_TRUE(table->isColumnHidden(0));
        EXPECT_EQ(table->item(0, 2)->text(), QLocale::system().toString(2000));
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("last mod"));
        EXPECT_FALSE(QUuid(table->item(0, 0)->text()).isNull());
    }
}

// The date and the size of an entry are shown whole, and a name of characters beyond Latin-1
// as written.
TEST_F(CacheDialog, ShowsEachColumnWholeAndNamesAsWritten) {
    const QString name = QStringLiteral("http://a.test/\u65e5\u672c/\U0001F600.jex");
    ASSERT_TRUE(store(name, 1234567));
    CacheSettingsDialog dialog;
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("cacheList"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(urls(table), QStringList{name});
    for (int column : {1, 2}) {
        const QTableWidgetItem* item = table->item(0, column);
        const int needed = table->fontMetrics().horizontalAdvance(item->text());
        EXPECT_GE(table->columnWidth(column), needed) << item->text().toStdString();
    }
}

TEST_F(CacheDialog, DeletesTheSelectedEntriesThroughTheirHiddenIds) {
    for (const char* url : {"http://a.test/1.jex", "http://a.test/2.jex", "http://a.test/3.jex"})
        ASSERT_TRUE(store(QString::fromLatin1(url), 10));
    CacheSettingsDialog dialog;
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("cacheList"));
    auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("deleteButton"));
    ASSERT_TRUE(table && remove);
    EXPECT_EQ(remove->text(), QStringLiteral("delete selected cache"));
    remove->click();
    EXPECT_EQ(table->rowCount(), 3) << "nothing selected: nothing erased";

    table->selectRow(1);
    remove->click();
    EXPECT_EQ(urls(table), (QStringList{"http://a.test/1.jex", "http://a.test/3.jex"}));
    EXPECT_EQ(CacheManager::queryAllCacheList(true).size(), 2u);

    dialog.findChild<QPushButton*>(QStringLiteral("selectAllButton"))->click();
    remove->click();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(CacheManager::queryAllCacheList(true).empty());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("cacheTotalSize"))->text(),
              QStringLiteral("Total CacheSize : 0 [kB]"));
}

} // namespace
} // namespace jex::test

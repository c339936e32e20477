// The response cache with 10,000 stored rows: finding a URL, missing one, and storing a
// response (which replaces its URL's row and commits).

#include "bench_actor.h"

#include <jexrt/runtime/cache_database.h>
#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/loader_response.h>

#include <benchmark/benchmark.h>

#include <QDateTime>

namespace {

using namespace jex;

constexpr int kRows = 10000;

// Fills the table in one transaction through the cache's own insert statement.
struct CacheFill {
    static void fill() {
        QSqlDatabase db = cache_database::getDatabase();
        db.transaction();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < kRows; ++i) {
            CacheItem item;
            item.cacheId = QUuid::createUuid();
            item.url = QUrl(QStringLiteral("http://bench.example/app/%1/file.jex").arg(i));
            item.cachedTime = now;
            item.lastModTime = now;
            item.body = QByteArray(4096, char('a' + i % 26));
            item.size = 4096;
            cache_database::sqlInsertCache(db, item);
        }
        db.commit();
    }
};

struct World : bench::BenchWorld {
    World() {
        context().property().set(ContextProperty::Level::Script, qname_t::fromString(string_t(u"app.cache.mode")),
                                 Primitive::Integer(1));
        for (const auto& item : CacheManager::queryAllCacheList(true))
            CacheManager::eraseCache(item->cacheId);
        CacheFill::fill();
    }
    CacheManager& cache() { return context().service<CacheManager>(); }
};

World& world() {
    static World* instance = new World();
    return *instance;
}

QUrl rowUrl(int i) {
    return QUrl(QStringLiteral("http://bench.example/app/%1/file.jex").arg(i));
}

void BM_CacheLookup(benchmark::State& state) {
    CacheManager& cache = world().cache();
    int i = 0;
    for (auto _ : state) {
        auto item = cache.findCache(rowUrl(i));
        if (!item)
            state.SkipWithError("row missing");
        benchmark::DoNotOptimize(item);
        i = (i + 7919) % kRows;
    }
}
BENCHMARK(BM_CacheLookup);

void BM_CacheLookupMiss(benchmark::State& state) {
    CacheManager& cache = world().cache();
    const QUrl missing(QStringLiteral("http://bench.example/none.jex"));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.findCache(missing));
}
BENCHMARK(BM_CacheLookupMiss);

void BM_CacheInsert(benchmark::State& state) {
    CacheManager& cache = world().cache();
    const string_t modified(QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date));
    int i = 0;
    for (auto _ : state) {
        loader::Response response(loader::Request(rowUrl(i)), 200, binary_t(QByteArray(4096, 'r')));
        response.setHeader(symbol_t(string_t(u"Last-Modified")), modified);
        if (!cache.addCache(response))
            state.SkipWithError("not stored");
        i = (i + 7919) % kRows;
    }
}
BENCHMARK(BM_CacheInsert);

} // namespace

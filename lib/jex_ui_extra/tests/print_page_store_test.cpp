// The page store of printable documents: whatever is set, inserted, erased and resized reads
// back as a plain list of pages would, copies keep the pages they were given, and pages of a
// megabyte each are held out of memory but for the last.

#include <jex_ui_extra/objects/print_page_store.h>

#include "support/address_sanitizer.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <vector>

namespace jex::test {
namespace {

using objects::printing::PrintPageStore;

QByteArray pageBytes(int n, int size = 64) {
    QByteArray bytes = QByteArray::number(n).rightJustified(8, '0');
    bytes.append(QByteArray(size, char('a' + n % 26)));
    return bytes;
}

void expectPages(const PrintPageStore& store, const std::vector<QByteArray>& pages) {
    ASSERT_EQ(store.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(*store.at(i), pages[i]) << "page " << i + 1;
}

struct Steps {
    const char* name;
    std::function<void(PrintPageStore&, std::vector<QByteArray>&)> run;
};

class PageStoreSteps : public ::testing::TestWithParam<Steps> {};

TEST_P(PageStoreSteps, ReadBackAsAListOfPages) {
    PrintPageStore store;
    std::vector<QByteArray> pages;
    GetParam().run(store, pages);
    expectPages(store, pages);
}

void fill(PrintPageStore& store, std::vector<QByteArray>& pages, int count) {
    store.resize(std::size_t(count));
    pages.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        store.set(std::size_t(i), binary_t(pageBytes(i)));
        pages[std::size_t(i)] = pageBytes(i);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PageStoreSteps,
    ::testing::Values(
        Steps{"PagesInOrder", [](PrintPageStore& s, std::vector<QByteArray>& p) { fill(s, p, 5); }},
        Steps{"OverwrittenPages",
              [](PrintPageStore& s, std::vector<QByteArray>& p) {
                  fill(s, p, 5);
                  for (int i : {2, 2, 0, 4}) {
                      s.set(std::size_t(i), binary_t(pageBytes(100 + i)));
                      p[std::size_t(i)] = pageBytes(100 + i);
                  }
              }},
        Steps{"PagesOutOfOrderAndEmptyOnes",
              [](PrintPageStore& s, std::vector<QByteArray>& p) {
                  s.resize(6);
                  p.resize(6);
                  for (int i : {5, 1, 3}) {
                      s.set(std::size_t(i), binary_t(pageBytes(i)));
                      p[std::size_t(i)] = pageBytes(i);
                  }
                  s.set(3, binary_t());
                  p[3] = QByteArray();
              }},
        Steps{"InsertedAndErased",
              [](PrintPageStore& s, std::vector<QByteArray>& p) {
                  fill(s, p, 4);
                  s.insert(1, binary_t(pageBytes(50)));
                  p.insert(p.begin() + 1, pageBytes(50));
                  s.insert(5, binary_t(pageBytes(51)));
                  p.insert(p.end(), pageBytes(51));
                  s.erase(0);
                  p.erase(p.begin());
                  s.erase(4);
                  p.erase(p.begin() + 4);
              }},
        Steps{"ShrunkAndGrown",
              [](PrintPageStore& s, std::vector<QByteArray>& p) {
                  fill(s, p, 5);
                  s.resize(2);
                  p.resize(2);
                  s.resize(4);
                  p.resize(4);
                  s.set(3, binary_t(pageBytes(9)));
                  p[3] = pageBytes(9);
              }}),
    [](const ::testing::TestParamInfo<Steps>& info) { return std::string(info.param.name); });

TEST(PageStore, ACopyKeepsThePagesItWasGiven) {
    PrintPageStore store;
    std::vector<QByteArray> pages;
    fill(store, pages, 4);
    PrintPageStore copy = store;
    store.set(1, binary_t(pageBytes(70)));
    store.set(3, binary_t(pageBytes(71)));
    copy.set(0, binary_t(pageBytes(72)));
    expectPages(store, {pages[0], pageBytes(70), pages[2], pageBytes(71)});
    expectPages(copy, {pageBytes(72), pages[1], pages[2], pages[3]});
}

// The resident memory of this process in kilobytes, as the kernel counts it.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

TEST(PageStore, PagesBeforeTheLastAreNotHeldInMemory) {
    constexpr int kPages = 256;
    constexpr int kSize = 1 << 20;
    const long before = residentKb();
    ASSERT_GT(before, 0);
    PrintPageStore store;
    store.resize(kPages);
    for (int i = 0; i < kPages; ++i)
        store.set(std::size_t(i), binary_t(pageBytes(i, kSize)));
    // A quarter of a gigabyte of pages; the store holds the last one, and the file's pages sit in the
    // kernel's cache, not in the process.
    if (!kAddressSanitizer) {
        EXPECT_LT(residentKb() - before, 64 * 1024);
    }
    for (int i : {0, 1, 128, 254, 255})
        EXPECT_EQ(*store.at(std::size_t(i)), pageBytes(i, kSize)) << "page " << i + 1;
}

} // namespace
} // namespace jex::test

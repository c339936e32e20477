// Packing and extracting a project in memory: 10,000 small script-like files and one large
// mixed file (text and incompressible runs), with and without a password. Reported as MB/s of
// plain body bytes. The large file is 20 MB, not 100 MB: the format fixes deflate at level 9,
// which runs at about 5-15 MB/s here, so 100 MB would take half a minute per iteration.

#include <jex/archive/archive.h>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace {

using jex::binary_t;
using jex::string_t;
using jex::VirtualPath;
using jex::archive::Archive;
using jex::archive::Entry;

constexpr int kSmallFiles = 10000;
constexpr int kLargeFileBytes = 20 << 20;

// A small deterministic generator, so every run packs the same bytes.
struct Generator {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

// Text that compresses like source code: words, identifiers, numbers, line breaks.
void appendText(QByteArray& out, Generator& g, int bytes) {
    static const char* const words[] = {"function", "var", "return", "if", "else", "for", "while", "print",
                                        "this",     "new", "class",  "=",  "+",    "(",   ")",     "{",
                                        "}",        ";",   "value",  "i",  "count", "name", "\"text\""};
    const int end = out.size() + bytes;
    while (out.size() < end) {
        const std::uint32_t r = g.next();
        if (r % 17 == 0)
            out += QByteArray::number(r % 1000);
        else
            out += words[r % (sizeof words / sizeof *words)];
        out += (r % 7 == 0) ? '\n' : ' ';
    }
    out.truncate(end);
}

void appendNoise(QByteArray& out, Generator& g, int bytes) {
    for (int i = 0; i < bytes; i += 4) {
        const std::uint32_t r = g.next();
        out.append(reinterpret_cast<const char*>(&r), std::min(4, bytes - i));
    }
}

struct Project {
    std::shared_ptr<Archive> archive;
    std::int64_t plainBytes = 0;
};

enum Content { SmallFiles = 0, LargeFile = 1 };

Project makeProject(Content content, const string_t& password) {
    Generator g{12345};
    Project p{Archive::create(password)};
    for (int i = 0; content == SmallFiles && i < kSmallFiles; ++i) {
        QByteArray body;
        appendText(body, g, 200 + static_cast<int>(g.next() % 3800));
        const QString path = QString("/src/m%1/f%2.jex").arg(i / 100).arg(i);
        p.plainBytes += body.size();
        p.archive->addEntry(Entry::create(VirtualPath(string_t(path)), binary_t(std::move(body))));
    }
    if (content == SmallFiles)
        return p;
    QByteArray large;
    large.reserve(kLargeFileBytes);
    // Three parts text to one part noise, in 64 KiB runs: like a data file with embedded images.
    for (int run = 0; large.size() < kLargeFileBytes; ++run) {
        const int n = std::min(64 << 10, kLargeFileBytes - large.size());
        if (run % 4 == 3)
            appendNoise(large, g, n);
        else
            appendText(large, g, n);
    }
    p.plainBytes += large.size();
    p.archive->addEntry(Entry::create(VirtualPath(string_t(u"/data/large.bin")), binary_t(std::move(large))));
    return p;
}

// Made once per kind, on first use.
const Project& project(const benchmark::State& state) {
    static const Project projects[2][2] = {
        {makeProject(SmallFiles, string_t()), makeProject(SmallFiles, string_t(u"bench password"))},
        {makeProject(LargeFile, string_t()), makeProject(LargeFile, string_t(u"bench password"))},
    };
    return projects[state.range(0)][state.range(1)];
}

void BM_ArchivePack(benchmark::State& state) {
    const Project& p = project(state);
    std::size_t packed = 0;
    for (auto _ : state) {
        const binary_t bytes = p.archive->saveToBinary();
        packed = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * p.plainBytes);
    state.counters["packed_MB"] = static_cast<double>(packed) / (1 << 20);
}

void BM_ArchiveExtract(benchmark::State& state) {
    const Project& p = project(state);
    const binary_t bytes = p.archive->saveToBinary();
    for (auto _ : state) {
        auto loaded = Archive::loadFromBinary(bytes);
        benchmark::DoNotOptimize(loaded.get());
        if (loaded->getEntryList().size() != p.archive->getEntryList().size())
            state.SkipWithError("entries lost");
    }
    state.SetBytesProcessed(state.iterations() * p.plainBytes);
}

// large: 0 the 10,000 small files, 1 the large file; password: 0 none, 1 enciphered.
BENCHMARK(BM_ArchivePack)
    ->ArgNames({"large", "password"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ArchiveExtract)
    ->ArgNames({"large", "password"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

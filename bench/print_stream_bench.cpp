// The print-stream decoder fed in pieces: one large page chunk arriving in small pieces must
// cost about what the whole stream in one piece costs (the tail grows in place).
#include <printwell/print_stream_decoder.h>

#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

QByteArray chunk(quint32 type, const QByteArray& payload, quint32 reserved1 = 0)
{
    QByteArray header(24, '\0');
    const quint32 words[] = {reserved1, quint32(payload.size()), quint32(payload.size()), 0, type, 0};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<quint32>(words[i], header.data() + 4 * i);
    return header + payload;
}

// Pages of the given size, each with one image of the same size.
QByteArray stream(int pages, int pageBytes)
{
    QByteArray s = chunk(1, "[printstream]\r\nversion=3.0\r\ndatatype=svg\r\n", 1);
    const QByteArray svg = "<svg>" + QByteArray(pageBytes, ' ') + "</svg>";
    const QByteArray png(pageBytes, 'p');
    for (int i = 0; i < pages; ++i)
        s += chunk(7, png) + chunk(4, svg);
    return s + QByteArray(24, '\0');
}

void BM_PrintStreamDecode(benchmark::State& state)
{
    const QByteArray s = stream(8, 1 << 20);
    const qsizetype piece = state.range(0);
    for (auto _ : state) {
        PrintStreamDecoder d;
        d.setStallTimeout(0); // no event loop here
        for (qsizetype pos = 0; pos < s.size(); pos += piece)
            d.load(QByteArray::fromRawData(s.constData() + pos, int(qMin(piece, s.size() - pos))));
        benchmark::DoNotOptimize(d.pageCount());
    }
    state.SetBytesProcessed(state.iterations() * s.size());
}
BENCHMARK(BM_PrintStreamDecode)->Arg(1 << 10)->Arg(16 << 10)->Arg(1 << 30)->Unit(benchmark::kMillisecond);

} // namespace

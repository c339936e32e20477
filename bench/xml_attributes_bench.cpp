// Reading an element of many attributes into a document, with namespaces (as XmlDocument's
// parse and the sheet XML read it) and without: the time grows with the count, not with its
// square.

#include <jex_core/xml_bounded_reader.h>

#include <benchmark/benchmark.h>

#include <QDomDocument>

namespace {

void XmlManyAttributes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool namespaces = state.range(1) != 0;
    QByteArray text = "<e";
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"v\"";
    text += "/>";
    for (auto _ : state) {
        QDomDocument document;
        jex::objects::core::xml::ParseFailure failure;
        benchmark::DoNotOptimize(jex::objects::core::xml::parseBounded(document, text, !namespaces, failure));
    }
    state.SetComplexityN(count);
}
BENCHMARK(XmlManyAttributes)->ArgsProduct({{10000, 40000, 200000}, {1, 0}})->Unit(benchmark::kMillisecond);

} // namespace

// The compatibility matcher's stepwise search over a long native text of code page 932:
// "Find", then "Start" and "End" as byte offsets, for every match. The cost per match must not
// grow with the text. Peer: python3's re.finditer with m.start() and m.end() over the same bytes.

#include "bench_actor.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/qname.h>

#include <benchmark/benchmark.h>

#include <QLocale>

#include <cstdlib>
#include <string>

namespace jex::bench {
namespace {

BenchWorld& compatWorld() {
    static BenchWorld* world = [] {
        // Native texts are code page 932 bytes of a Japanese actor.
        ::setenv("JEX_ANSI_CODEPAGE", "932", 1);
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        auto* made = new BenchWorld(false, {string_t(u"jex_core")}, nullptr, true);
        made->context().engine().importFromPlugin(string_t(u"jex_compat"), symbol_t());
        return made;
    }();
    return *world;
}

// `count` pieces of ten bytes, each with one digit: three two-byte characters, three letters
// and the digit.
std::string nativeInput(std::int64_t count) {
    std::string piece = "\x82\xa0\x82\xa2\x82\xa4xyz7";
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

void BM_CompatRegexFindStartEnd(benchmark::State& state) {
    ActorContext& context = compatWorld().context();
    const std::string input = nativeInput(state.range(0));
    const Method::Accessor compile = IJEXObject::staticMethod(
        context, qname_t::fromString(string_t(u"JEX::Compatible::V51::System::RegexPattern")), symbol_t(string_t(u"Compile")), -1);
    std::vector<Variant> patternArgs;
    patternArgs.emplace_back(Primitive::NativeString("[0-9]"));
    const Variant pattern = compile.invoke(std::move(patternArgs), false);
    const symbol_t find(string_t(u"Find"));
    const symbol_t start(string_t(u"Start"));
    const symbol_t end(string_t(u"End"));
    std::int64_t matches = 0;
    for (auto _ : state) {
        std::vector<Variant> matcherArgs;
        matcherArgs.emplace_back(Primitive::NativeString(input));
        const Variant matcher = pattern.object()->method(symbol_t(string_t(u"Matcher")), -1).invoke(std::move(matcherArgs), false);
        IJEXObject* m = matcher.object();
        std::int64_t last = 0;
        while (m->method(find, -1).invoke({}, false).toBoolean()) {
            last += m->method(start, -1).invoke({}, false).toInteger();
            last += m->method(end, -1).invoke({}, false).toInteger();
            ++matches;
        }
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(matches);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompatRegexFindStartEnd)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace jex::bench

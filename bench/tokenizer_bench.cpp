#include <jexc/common/tokenizer.h>

#include <benchmark/benchmark.h>

#include <string>

using jex::string_t;
using namespace jex::compiler::common;

namespace {

// A script of about 5 MB made of a mix of what real scripts hold: declarations, control flow,
// names (some Japanese), every kind of numeral, strings with escapes, comments and custom
// literals. Made once and shared by the benchmarks.
const SourceHolder& generatedScript() {
    static const SourceHolder holder = [] {
        static const char16_t* const kBlock[] = {
            u"// compute the totals of one sheet\n",
            u"function total(rows, factor) {\n",
            u"    var sum = 0, 件数 = 0;\n",
            u"    for (var i = 0; i < rows.length; ++i) {\n",
            u"        if (rows[i].price >= 1.5f && rows[i].qty != null) {\n",
            u"            sum += rows[i].price * rows[i].qty * factor / 100.0;\n",
            u"            件数++;\n",
            u"        } else if (rows[i].flag == TRUE || $global.limit > 0x7FFF) {\n",
            u"            throw new Error(\"bad row \\\"\" + i + \"\\\"\\n\\t\\u00e9\");\n",
            u"        }\n",
            u"    }\n",
            u"    /* the result is rounded\n       to four places */\n",
            u"    return { total: sum, count: 件数, ratio: 1e-3 * sum };\n",
            u"}\n",
            u"var doc = XML <<- <row a=\"1\"><cell>text</cell></row> ->>;\n",
            u"table << { 1, 2, 3 }\n",
            u"@export class Sheet extends Base { property name = 'sheet'; }\n",
        };
        constexpr std::size_t kTarget = 5u * 1024 * 1024;
        std::u16string text;
        text.reserve(kTarget + 1024);
        while (text.size() < kTarget) {
            for (const char16_t* line : kBlock)
                text += line;
        }
        return SourceHolder(QUrl(), string_t(text));
    }();
    return holder;
}

// The script's size as a file of one byte per character, which it is apart from its few
// Japanese names.
void setThroughput(benchmark::State& state, const SourceHolder& holder) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(holder.code().size()));
}

} // namespace

// As the lexers call it: comments and line breaks left out.
static void BM_TokenizeScript(benchmark::State& state) {
    const SourceHolder& holder = generatedScript();
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<Token> tokens =
            Tokenizer::tokenize(holder, Tokenizer::Option(0), DEFAULT_MEANINGLESS_TOKEN_SET);
        count = tokens.size();
        benchmark::DoNotOptimize(tokens.data());
    }
    state.counters["tokens"] = static_cast<double>(count);
    setThroughput(state, holder);
}
BENCHMARK(BM_TokenizeScript)->Unit(benchmark::kMillisecond);

// With line-break tokens kept, as the settings language reads its text.
static void BM_TokenizeScriptWithLineBreaks(benchmark::State& state) {
    const SourceHolder& holder = generatedScript();
    const std::unordered_set<TokenType> commentsOnly{TokenType::Comment};
    for (auto _ : state) {
        const std::vector<Token> tokens = Tokenizer::tokenize(holder, Tokenizer::Option(0), commentsOnly);
        benchmark::DoNotOptimize(tokens.data());
    }
    setThroughput(state, holder);
}
BENCHMARK(BM_TokenizeScriptWithLineBreaks)->Unit(benchmark::kMillisecond);

// Building the holder's line index is the other pass over every character.
static void BM_SourceHolderLineIndex(benchmark::State& state) {
    const SourceHolder& holder = generatedScript();
    for (auto _ : state) {
        SourceHolder copy(holder.url(), string_t(holder.code()));
        benchmark::DoNotOptimize(copy.totalLines());
    }
    setThroughput(state, holder);
}
BENCHMARK(BM_SourceHolderLineIndex)->Unit(benchmark::kMillisecond);

// Text work of the core library's value classes, called through the member accessor as a
// script's boxed call reaches it: Date.toString with a format text, String.split of a 1 KB
// text, and the width conversions (halfp, fullp) of a 10 MB String.

#include "core_class_world.h"

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/date_object.h>
#include <jex_core/objects/object.h>
#include <jex_core/objects/primitive_object.h>
#include <jex_core/objects/string_object.h>

#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTimeZone>

#include <cstdint>
#include <vector>

namespace {

using namespace jex;
using objects::core::DateObject;
using objects::core::StringObject;

using World = bench::CoreClassWorld<objects::core::Object, objects::core::PrimitiveObject, DateObject, StringObject,
                                    objects::core::ArrayObject>;

void BM_DateToStringFormat(benchmark::State& state) {
    World& w = World::get();
    const QDateTime when(QDate(2026, 12, 17), QTime(16, 5, 9, 250), QTimeZone::utc());
    const Reference::Local<IJEXObject> date = w.context().makeDateObject(date_t(when));
    const Method::Accessor toString = date->method(symbol_t(u"toString"), -1);
    const Variant format(Primitive::String(u"YYYY/MM/DD HH24:MI:SS.F"));
    for (auto _ : state)
        benchmark::DoNotOptimize(toString.invoke({format}, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DateToStringFormat)->Iterations(1'000'000);

// 1 KB of comma-separated words: 128 pieces of 7 letters.
string_t splitText() {
    string_t text;
    for (int i = 0; text.size() < 1024; ++i) {
        text += string_t(u"word");
        text += static_cast<char16_t>(u'a' + i % 26);
        text += static_cast<char16_t>(u'a' + i / 26 % 26);
        text += static_cast<char16_t>(u'0' + i % 10);
        text += u',';
    }
    text.resize(1024);
    return text;
}

void BM_StringSplit1K(benchmark::State& state) {
    World& w = World::get();
    const Reference::Local<IJEXObject> text = w.context().makeStringObject(splitText());
    const Method::Accessor split = text->method(symbol_t(u"split"), -1);
    const Variant separator(Primitive::String(u","));
    ReferenceManager& manager = w.context().referenceManager();
    std::int64_t made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(split.invoke({separator}, false));
        // Each result array waits for a collection, which nothing in this loop would start:
        // without one, the run's 100,000 arrays of a thousand strings take tens of gigabytes.
        if (++made % 1000 == 0) {
            state.PauseTiming();
            manager.fullGC(false);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringSplit1K)->Iterations(100'000);

constexpr std::size_t kWidthUnits = 5 * 1024 * 1024; // 10 MB of UTF-16

// Full-width letters, digits, katakana with and without marks, hiragana and kanji.
string_t fullWidthText() {
    const string_t pattern(u"ＡＢＣ１２３アイウガギパピあいうがぱ漢字　ー。");
    string_t text;
    text.reserve(kWidthUnits);
    while (text.size() < kWidthUnits)
        text += pattern;
    text.resize(kWidthUnits);
    return text;
}

// Half-width letters, digits and katakana, some followed by their marks.
string_t halfWidthText() {
    const string_t pattern(u"ABCabc123 ｱｲｳｶﾞｷﾞﾊﾟﾋﾟｰ｡!?");
    string_t text;
    text.reserve(kWidthUnits);
    while (text.size() < kWidthUnits)
        text += pattern;
    text.resize(kWidthUnits);
    return text;
}

// 0: halfp (to half-width), 1: fullp (to full-width); both joining or splitting the marks.
// The member converts the object's value in place, so each round starts from the same text.
void BM_StringWidth10MB(benchmark::State& state) {
    World& w = World::get();
    const bool toHalf = state.range(0) == 0;
    const string_t source = toHalf ? fullWidthText() : halfWidthText();
    const Reference::Local<IJEXObject> text = w.context().makeStringObject(string_t());
    const Method::Accessor convert = text->method(symbol_t(toHalf ? u"halfp" : u"fullp"), -1);
    const Variant flag(Primitive::Boolean(true));
    state.SetLabel(toHalf ? "halfp" : "fullp");
    for (auto _ : state) {
        state.PauseTiming();
        text->property(symbol_t(u"value"), -1).set(Variant(Primitive::String(source)), false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(convert.invoke({flag}, false));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kWidthUnits * sizeof(char16_t)));
}
BENCHMARK(BM_StringWidth10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

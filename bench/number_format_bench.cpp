// Number texts of the core library: the number format language through NumberObject::format
// (as display code calls it), and Number.toString called through the member accessor as a
// script's boxed call reaches it: plain, in radix 16 and through a format text.

#include "core_class_world.h"

#include <jex_core/objects/number_object.h>
#include <jex_core/objects/object.h>
#include <jex_core/objects/primitive_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/variant.h>

#include <benchmark/benchmark.h>

#include <QLocale>

#include <cstddef>
#include <vector>

namespace {

using namespace jex;
using objects::core::NumberObject;

using World = bench::CoreClassWorld<objects::core::Object, objects::core::PrimitiveObject, NumberObject>;

const double kValues[] = {0.0, 1234.5, -0.25, 98765432.125, 1e20, -7.0, 3.14159265358979, 255.5};
constexpr std::size_t kValueCount = sizeof kValues / sizeof kValues[0];

const char16_t* const kFormats[] = {u"MI999,999,999,999,990.999999999999999", u"S9,990.00", u"\"Total \"9,990", u"@"};

void BM_NumberFormat(benchmark::State& state) {
    World& w = World::get();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const string_t format(kFormats[state.range(0)]);
    state.SetLabel(format.toStdString());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            NumberObject::format(w.context(), locale, format, kValues[i], -1, true, false, false, 0, false));
        i = (i + 1) % kValueCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberFormat)->DenseRange(0, 3);

// 0: no argument, 1: radix 16, 2: a format text.
void BM_NumberToString(benchmark::State& state) {
    World& w = World::get();
    std::vector<Reference::Local<IJEXObject>> numbers;
    for (double value : kValues)
        numbers.push_back(w.classOf<NumberObject>().instantiation({Variant(Primitive::Number(value))}, symbol_t(), symbol_t(), false));
    std::vector<Method::Accessor> toString;
    for (const Reference::Local<IJEXObject>& number : numbers)
        toString.push_back(number->method(symbol_t(u"toString"), -1));
    const Variant argument = state.range(0) == 1   ? Variant(Primitive::Integer(16))
                             : state.range(0) == 2 ? Variant(Primitive::String(u"9,999,990.00"))
                                                   : Variant();
    std::size_t i = 0;
    for (auto _ : state) {
        std::vector<Variant> args;
        if (!argument.isVoid())
            args.push_back(argument);
        benchmark::DoNotOptimize(toString[i].invoke(std::move(args), false));
        i = (i + 1) % kValueCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberToString)->DenseRange(0, 2);

} // namespace

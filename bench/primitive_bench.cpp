#include <jex/types/primitive.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

using jex::Primitive;

namespace {

// Operand pairs the interpreter meets, scalar ones first: the arithmetic instructions run
// through these operators on every step of a script loop. Texts and bytes hold digits, so
// that every pair divides.
struct OperandPair {
    const char* name;
    Primitive a, b;
};

const std::vector<OperandPair>& operandPairs() {
    static const std::vector<OperandPair> pairs = {
        {"integer,integer", Primitive::Integer(123456), Primitive::Integer(789)},
        {"integer,number", Primitive::Integer(123456), Primitive::Number(2.5)},
        {"number,number", Primitive::Number(1234.5), Primitive::Number(0.25)},
        {"boolean,integer", Primitive::True(), Primitive::Integer(41)},
        {"null,integer", Primitive::Null(), Primitive::Integer(41)},
        {"fixed,fixed", Primitive::Fixed(jex::fixed_t::fromNumber(12.5)), Primitive::Fixed(jex::fixed_t::fromInteger(3))},
        {"integer,fixed", Primitive::Integer(7), Primitive::Fixed(jex::fixed_t::fromNumber(1.25))},
        {"date,number", Primitive::Date(jex::date_t::fromNumber(45000.5)), Primitive::Number(1.5)},
        {"string,string", Primitive::String(u"1234.5"), Primitive::String(u"16")},
        {"string,integer", Primitive::String(u"1234"), Primitive::Integer(5)},
        {"native_string,native_string", Primitive::NativeString("84"), Primitive::NativeString("2")},
        {"binary,binary", Primitive::Binary("36", 2), Primitive::Binary("4", 1)},
    };
    return pairs;
}

template <class Op>
void runOverPair(benchmark::State& state, Op op) {
    const OperandPair& pair = operandPairs()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(pair.name);
    const Primitive a = pair.a, b = pair.b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(op(a, b));
    }
}

void operandPairArgs(benchmark::internal::Benchmark* b) {
    b->DenseRange(0, static_cast<int>(operandPairs().size()) - 1);
}

void BM_PrimitiveAdd(benchmark::State& state) {
    runOverPair(state, [](const Primitive& a, const Primitive& b) { return a + b; });
}
BENCHMARK(BM_PrimitiveAdd)->Apply(operandPairArgs);

void BM_PrimitiveSubtract(benchmark::State& state) {
    runOverPair(state, [](const Primitive& a, const Primitive& b) { return a - b; });
}
BENCHMARK(BM_PrimitiveSubtract)->Apply(operandPairArgs);

void BM_PrimitiveMultiply(benchmark::State& state) {
    runOverPair(state, [](const Primitive& a, const Primitive& b) { return a * b; });
}
BENCHMARK(BM_PrimitiveMultiply)->Apply(operandPairArgs);

void BM_PrimitiveDivide(benchmark::State& state) {
    runOverPair(state, [](const Primitive& a, const Primitive& b) { return a / b; });
}
BENCHMARK(BM_PrimitiveDivide)->Apply(operandPairArgs);

// The interpreter's form: the left operand is a register that the result replaces.
void BM_PrimitiveAddAssign(benchmark::State& state) {
    runOverPair(state, [](const Primitive& a, const Primitive& b) {
        Primitive left = a;
        left += b;
        return left;
    });
}
BENCHMARK(BM_PrimitiveAddAssign)->Apply(operandPairArgs);

void BM_PrimitiveEqual(benchmark::State& state) {
    runOverPair(state, [](const Primitive& a, const Primitive& b) { return a == b; });
}
BENCHMARK(BM_PrimitiveEqual)->Apply(operandPairArgs);

void BM_PrimitiveCompare(benchmark::State& state) {
    runOverPair(state, [](const Primitive& a, const Primitive& b) { return a.compare(b); });
}
BENCHMARK(BM_PrimitiveCompare)->Apply(operandPairArgs);

// A counting loop as scripts write it: i = i + 1 until a bound.
void BM_PrimitiveIntegerLoop(benchmark::State& state) {
    const Primitive one = Primitive::Integer(1), bound = Primitive::Integer(1000);
    for (auto _ : state) {
        Primitive i = Primitive::Integer(0);
        while (i < bound)
            i += one;
        benchmark::DoNotOptimize(i);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PrimitiveIntegerLoop);

} // namespace

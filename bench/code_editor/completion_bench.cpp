// The completion list after "." over 300 classes of 30 members each, with the object's class
// ten levels deep in the chain of super classes, and the list offered without context.

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>

#include <benchmark/benchmark.h>

#include <QDomDocument>

namespace {

using namespace jex;

struct Classes {
    Classes() : apis(new QsciAPIsJEX(&lexer)) {
        for (int c = 0; c < 300; ++c) {
            QSciAPIsJEXClassInfo info(QStringLiteral("JEX::Common::Bench::Class%1").arg(c));
            if (c % 10 != 0)
                info.addSuperClass(QStringLiteral("JEX::Common::Bench::Class%1").arg(c - 1));
            for (int m = 0; m < 10; ++m) {
                info.addMemberProp(QStringLiteral("prop%1_%2").arg(c).arg(m), QStringLiteral("integer"), true);
                info.addMemberMethod(QStringLiteral("method%1_%2").arg(c).arg(m),
                                     {{QStringLiteral("void (int)"), QStringLiteral("void method(integer value)")}},
                                     true);
                info.addConstant(QStringLiteral("CONST%1_%2").arg(c).arg(m), QString::number(m));
            }
            info.addEvent(QStringLiteral("Change%1").arg(c));
            apis->addClassInfo(info);
        }
        apis->completeBaseClasses();
        outline.setContent(QStringLiteral("<object name=\"root\"><object name=\"Form1\" "
                                          "class=\"JEX::Common::Bench::Class9\"><object name=\"Item\" "
                                          "class=\"JEX::Common::Bench::Class19\"/></object></object>"));
        apis->setDocumentElement(outline.documentElement());
        apis->setObjectPath(QStringLiteral("//.Form1"));
    }
    QsciLexerJEX lexer;
    QsciAPIsJEX* apis;
    QDomDocument outline;
};

void BM_CompletionAfterDot300Classes(benchmark::State& state) {
    Classes classes;
    QStringList list;
    for (auto _ : state) {
        classes.apis->updateAutoCompletionList({QStringLiteral("Item"), QString()}, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["entries"] = list.size();
}
BENCHMARK(BM_CompletionAfterDot300Classes)->Unit(benchmark::kMicrosecond);

void BM_CompletionWithoutContext300Classes(benchmark::State& state) {
    Classes classes;
    QStringList list;
    for (auto _ : state) {
        classes.apis->updateAutoCompletionList({}, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["entries"] = list.size();
}
BENCHMARK(BM_CompletionWithoutContext300Classes)->Unit(benchmark::kMicrosecond);

} // namespace

#include <jex/logging/callstack.h>
#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <cstdint>
#include <limits>
#include <thread>

#include <ucontext.h>

using jex::CppCallStack;

namespace {

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

QString printed(const std::vector<void*>& stack, std::size_t max = kAll) {
    QString out;
    QTextStream s(&out);
    CppCallStack::printStackTrace(s, stack, max);
    s.flush();
    return out;
}

// The frame lines between the framing lines.
QStringList frameLines(const QString& text) {
    QStringList lines = text.split('\n');
    EXPECT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), "Stack Trace :");
    EXPECT_EQ(lines.at(lines.size() - 2), "Stack Trace End");
    EXPECT_EQ(lines.last(), "");
    return lines.mid(1, lines.size() - 3);
}

// An address inside a function, as a return address would be.
template <class F>
void* inside(F* f) {
    return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(f)) + 1;
}

[[gnu::noinline]] std::vector<void*> captureHere() {
    auto v = CppCallStack::getStackTrace(0);
    asm volatile("");  // keeps the call from becoming a tail call
    return v;
}

[[gnu::noinline]] std::vector<void*> captureThroughLog() {
    auto v = jex::Log::getStackTrace(0);
    asm volatile("");
    return v;
}

[[gnu::noinline]] std::size_t recurse(int depth, std::vector<void*>* out) {
    if (depth == 0) {
        *out = CppCallStack::getStackTrace(0);
        return out->size();
    }
    const std::size_t n = recurse(depth - 1, out);
    asm volatile("");
    return n;
}

[[gnu::noinline]] std::size_t sizeAtDepth(int depth) {
    if (depth == 0)
        return CppCallStack::getStackSize();
    const std::size_t n = sizeAtDepth(depth - 1);
    asm volatile("");
    return n;
}

// ---------------------------------------------------------------- capture

TEST(CallStack, CaptureSkipsInnermostFrames) {
    const auto all = CppCallStack::getStackTrace(0);
    const auto skipped = CppCallStack::getStackTrace(2);
    ASSERT_GE(all.size(), 4u);
    ASSERT_EQ(skipped.size() + 2, all.size());
    // The frames outside this function are the same for both captures.
    EXPECT_TRUE(std::equal(skipped.begin() + 1, skipped.end(), all.begin() + 3));
    EXPECT_TRUE(CppCallStack::getStackTrace(100000).empty());
}

TEST(CallStack, CaptureHoldsAtMost256Frames) {
    std::vector<void*> deep;
    recurse(400, &deep);
    EXPECT_EQ(deep.size(), 256u);
    EXPECT_EQ(deep.capacity(), 256u);
}

// ---------------------------------------------------------------- stack size

TEST(CallStack, StackSizeGrowsWithDepthAfterBottomIsSet) {
    std::size_t withoutBottom = 1, shallow = 0, deeper = 0;
    std::thread([&] {
        withoutBottom = CppCallStack::getStackSize();
        CppCallStack::setStackBottom();
        shallow = sizeAtDepth(3);
        deeper = sizeAtDepth(30);
    }).join();
    EXPECT_EQ(withoutBottom, 0u);
    EXPECT_GT(shallow, 0u);
    EXPECT_GT(deeper, shallow);
    // The bottom is per thread: a new thread starts without one.
    std::thread([&] { withoutBottom = CppCallStack::getStackSize(); }).join();
    EXPECT_EQ(withoutBottom, 0u);
}

// ---------------------------------------------------------------- printing

TEST(CallStack, MaximumZeroPrintsOnlyTheFraming) {
    EXPECT_EQ(printed(captureHere(), 0), "Stack Trace :\nStack Trace End\n");
    EXPECT_EQ(printed({}), "Stack Trace :\nStack Trace End\n");
}

TEST(CallStack, PrintingStartsAtTheCallerAndStopsAtMain) {
    const auto stack = captureHere();
    const QStringList lines = frameLines(printed(stack));
    ASSERT_GE(lines.size(), 2);
    // Frame 0 of the vector is CppCallStack::getStackTrace itself and is skipped.
    EXPECT_EQ(lines.first(), QStringLiteral("%1 : (anonymous namespace)::captureHere() -- jexbase_callstack_test")
                                 .arg(stack.size() - 2));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("%1 : main -- ").arg(lines.last().section(' ', 0, 0))))
        << lines.last().toStdString();
    // Numbers count down and every line has the fixed shape.
    const QRegularExpression shape("^([0-9]+) : .+ -- \\S+$");
    long previous = long(stack.size());
    for (const QString& line : lines) {
        const auto m = shape.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const long number = m.captured(1).toLong();
        EXPECT_LT(number, previous);
        previous = number;
    }
}

TEST(CallStack, LoggingFacilityFramesAreLeftOut) {
    const auto stack = captureThroughLog();
    const QStringList lines = frameLines(printed(stack));
    ASSERT_FALSE(lines.isEmpty());
    // CppCallStack::getStackTrace and Log::getStackTrace are frames 0 and 1.
    EXPECT_EQ(lines.first(),
              QStringLiteral("%1 : (anonymous namespace)::captureThroughLog() -- jexbase_callstack_test")
                  .arg(stack.size() - 3));
}

TEST(CallStack, MaximumCountsFramesFromTheInnermost) {
    const auto stack = captureHere();
    const QStringList lines = frameLines(printed(stack, 2));
    // Of the two innermost frames only captureHere survives, numbered 2 - 1 - 1.
    EXPECT_EQ(lines, QStringList{"0 : (anonymous namespace)::captureHere() -- jexbase_callstack_test"});
}

TEST(CallStack, FiltersAndUnknownAddresses) {
    void* test = inside(&captureHere);
    void* inQt = inside(&qVersion);
    void* inLog = inside(&jex::Log::flush);
    void* nowhere = reinterpret_cast<void*>(std::uintptr_t(16));
    // Leading frames in no module with no name are dropped; later ones print as "? -- ???".
    const std::vector<void*> stack{nowhere, inQt, inLog, test, nowhere, test};
    EXPECT_EQ(frameLines(printed(stack)),
              (QStringList{"2 : (anonymous namespace)::captureHere() -- jexbase_callstack_test", "1 : ? -- ???",
                           "0 : (anonymous namespace)::captureHere() -- jexbase_callstack_test"}));
}

TEST(CallStack, StopsAfterMainEvenWithFramesBeyond) {
    void* test = inside(&captureHere);
    void* mainFrame = nullptr;
    for (void* a : captureHere())
        if (printed({a}).contains(" : main -- "))
            mainFrame = a;
    ASSERT_NE(mainFrame, nullptr);
    EXPECT_EQ(frameLines(printed({test, mainFrame, test})),
              (QStringList{"2 : (anonymous namespace)::captureHere() -- jexbase_callstack_test",
                           "1 : main -- jexbase_callstack_test"}));
}

TEST(CallStack, SymbolsStillResolveAfterUpdate) {
    CppCallStack::updateDebugSymbols();
    EXPECT_EQ(frameLines(printed({inside(&captureHere)})),
              QStringList{"0 : (anonymous namespace)::captureHere() -- jexbase_callstack_test"});
    CppCallStack::updateDebugSymbols();
    EXPECT_EQ(frameLines(printed({inside(&jex::Log::flush), inside(&captureHere)})),
              QStringList{"0 : (anonymous namespace)::captureHere() -- jexbase_callstack_test"});
}

// ---------------------------------------------------------------- from a processor context

std::vector<void*> gSignalStack;
void* gSignalPc = nullptr;

void onSignal(int, siginfo_t*, void* context) {
    gSignalPc = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    gSignalStack = CppCallStack::getStackTraceSEH(nullptr, context);
}

[[gnu::noinline]] void raiseHere() {
    std::raise(SIGUSR1);
    asm volatile("");
}

TEST(CallStack, StackFromSignalContextStartsAtInterruptedCode) {
    struct sigaction sa {};
    struct sigaction old {};
    sa.sa_sigaction = &onSignal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
    raiseHere();
    sigaction(SIGUSR1, &old, nullptr);

    ASSERT_FALSE(gSignalStack.empty());
    EXPECT_EQ(gSignalStack.front(), gSignalPc);
    EXPECT_TRUE(printed(gSignalStack).contains(" : (anonymous namespace)::raiseHere() -- jexbase_callstack_test\n"));
    EXPECT_FALSE(printed(gSignalStack).contains("onSignal"));
}

TEST(CallStack, StackWithoutContextIsTheCurrentOne) {
    const auto stack = CppCallStack::getStackTraceSEH(nullptr, nullptr);
    ASSERT_FALSE(stack.empty());
    EXPECT_TRUE(frameLines(printed(stack)).first().contains("CallStack_StackWithoutContextIsTheCurrentOne_Test"));
}

} // namespace

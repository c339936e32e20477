#include "context_support.h"

#include <cstdlib>

namespace jex::test {

TestActor::TestActor(AppContext& app, Looper& looper, ContextMode mode, ContextOptions options,
                     const ActorAddress& group, ApiVersion apiVersion, const std::vector<string_t>& classLibraries)
    : Actor(app, (looper.aquire(), looper), group, ActorAddress::create()),
      mContext(std::make_unique<ActorContext>(app, *this, apiVersion, mode, options, classLibraries)) {}

TestActor::~TestActor() {
    mContext.reset();
}

ActorState TestActor::state() const {
    return ActorState::Running;
}
const ActorContext& TestActor::context() const {
    return *mContext;
}
ActorContext& TestActor::context() {
    return *mContext;
}
const Shell& TestActor::shell() const {
    std::abort();
}
Shell& TestActor::shell() {
    std::abort();
}
void TestActor::post(const ActorAddress& sender, Parcel&& parcel, std::int32_t delayMs) {
    posted.push_back({sender, parcel.header(), delayMs, std::move(parcel)});
}
bool TestActor::isFinishing() const {
    return mFinish->load();
}
Actor::FinishFlag TestActor::finishFlag() const {
    return mFinish;
}
void TestActor::start() {
    ADD_FAILURE() << "not started in these tests";
}
void TestActor::stop() {
    ADD_FAILURE() << "not stopped in these tests";
}
void TestActor::dispatch(const ActorAddress&, Parcel&&) {
    ADD_FAILURE() << "no dispatch in these tests";
}

void ContextWorld::SetUp() {
    // One application context per program: a second registration would leak the first.
    ASSERT_EQ(sApp, nullptr) << "the context world is registered twice";
    mQt.SetUp();
    mSettings.SetUp();
    sApp = new AppContext();
}

void ContextWorld::TearDown() {
    delete sApp;
    sApp = nullptr;
    mQt.TearDown();
}

ShellActor::ShellActor(ContextOptions options, ApiVersion apiVersion, const std::vector<string_t>& classLibraries)
    : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, options, ActorAddress(),
                apiVersion, classLibraries) {
    ownShell.signalRepaintsTo(&slowRoad());
}
// The shell outlives the actor, whose byte its timer then no longer raises.
ShellActor::~ShellActor() {
    ownShell.signalRepaintsTo(nullptr);
}
Shell& ShellActor::shell() {
    return ownShell;
}
const Shell& ShellActor::shell() const {
    return ownShell;
}

WindowShellActor::WindowShellActor(const std::vector<string_t>& classLibraries, ApiVersion apiVersion,
                                   ContextOptions options)
    : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Window, options,
                ActorAddress(), apiVersion, classLibraries) {
    ownShell.signalRepaintsTo(&slowRoad());
}
WindowShellActor::~WindowShellActor() {
    ownShell.signalRepaintsTo(nullptr);
}
Shell& WindowShellActor::shell() {
    return ownShell;
}
const Shell& WindowShellActor::shell() const {
    return ownShell;
}

} // namespace jex::test

// The property value observer as a service: keys, notification, change handlers, removal
// and the dependency dump.

#include "reflect_support.h"

#include <jexrt/runtime/actor.h>

#include <QString>
#include <QTextStream>

#include <utility>

namespace jex::test {
namespace {

using PropertyObserver = ReflectWorld;
using Key = reflect::Key;

void write(const Reference::Local<IJEXObject>& object, const char16_t* name, long long value) {
    object->property(sym(name), -1).set(Variant(Primitive::Integer(value)), false);
}

TEST_F(PropertyObserver, EveryActorHasOne) {
    EXPECT_EQ(&context().pvo(), &context().service<PropertyValueObserver>());
    EXPECT_EQ(observer().reflectCount(), 0u);
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
}

TEST_F(PropertyObserver, KeysCompareByHandleAndName) {
    const Key ax(a, sym(u"x"));
    EXPECT_EQ(ax, Key(a.get(), sym(u"X"))) << "names compare without case";
    EXPECT_EQ(ax.hash(), Key(a, sym(u"X")).hash());
    EXPECT_NE(ax, Key(b, sym(u"x")));
    EXPECT_NE(ax, Key(a, sym(u"y")));
    EXPECT_EQ(ax, Key(a, sym(u"<default>"))) << "the default property stands for its name";
    EXPECT_EQ(ax.hash(), sym(u"x").hash() + a.handleId().id() * 10709u);

    EXPECT_TRUE(Key().empty());
    EXPECT_TRUE(Key(Reference::Local<IJEXObject>(), sym(u"x")).empty());
    const Key unresolved = Key::makeUnresolved();
    EXPECT_TRUE(unresolved.isUnresolved());
    EXPECT_TRUE(unresolved.empty());
    EXPECT_EQ(unresolved, Key()) << "the unresolved flag takes no part in equality";
    EXPECT_FALSE(ax.isUnresolved());
    EXPECT_EQ(ax.fix().get(), a.get());
}

TEST_F(PropertyObserver, KeyOnAnArrayHolderIsTheKeyOnItsPrototype) {
    const Reference::Local<TreeArrayHolder> holder = Reference::Local<TreeArrayHolder>::make(context(), cellClass);
    const Reference::Local<TreeObject> prototype = Reference::Local<TreeObject>::make(context(), cellClass);
    holder->setPrototype(prototype);
    const Key onHolder(Reference::Local<IJEXObject>(holder), sym(u"length"));
    EXPECT_EQ(onHolder, Key(Reference::Local<IJEXObject>(prototype), sym(u"length")));
    EXPECT_EQ(onHolder.id().id(), prototype.handleId().id());
}

TEST_F(PropertyObserver, KeyTextNamesObjectPropertyAndState) {
    EXPECT_EQ(str(Key(a, sym(u"y")).makePathName(false)), str(a->makePathName(false)) + ".y");
    EXPECT_EQ(str(Key::makeUnresolved().makePathName(false)), "[0].(unresolved)");

    Handle::Id gone;
    {
        Reference::Local<IJEXObject> cell(Reference::Local<CellObject>::make(context(), *cellClass, symbol_t()));
        gone = cell.handleId();
        const Key key(cell, sym(u"x"));
        cell.reset();
        context().referenceManager().fastGC(true, ReferenceManager::Deadline::max());
        EXPECT_FALSE(key.fix());
        EXPECT_EQ(str(key.makePathName(false)), "[" + std::to_string(gone.id()) + "].x");
    }
}

TEST_F(PropertyObserver, MonitoringRefusesWhatCannotBeObserved) {
    EXPECT_TRUE(Key(a, sym(u"x")).checkForMonitoring(false));
    EXPECT_TRUE(a->isMonitorable());
    EXPECT_TRUE(Key().checkForMonitoring(true)) << "nothing to observe, nothing to refuse";

    EXPECT_FALSE(Key(b, sym(u"nothing")).checkForMonitoring(false));
    EXPECT_FALSE(Key(b, sym(u"v")).checkForMonitoring(false));
    try {
        Key(b, sym(u"nothing")).checkForMonitoring(true);
        ADD_FAILURE() << "an unknown property was accepted";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonObservableObject(e)) << e.what();
    }
    try {
        Key(b, sym(u"v")).checkForMonitoring(true);
        ADD_FAILURE() << "a volatile property was accepted";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_PropertyAccess_NonObservableProperty(e)) << e.what();
    }
}

TEST_F(PropertyObserver, NotifyRecordsTheKeyAndPostsOneMessagePerCall) {
    const std::size_t before = posted().size();
    observer().notify(Key(a, sym(u"x")));
    observer().notify(Key(a, sym(u"x")));
    EXPECT_EQ(observer().pendingKeys().size(), 1u);
    ASSERT_EQ(posted().size(), before + 2);
    EXPECT_EQ(posted().back().header, Actor::PH_RT_ReserveReflect);
    EXPECT_EQ(posted().back().delayMs, 0);
    EXPECT_EQ(posted().back().sender, context().address());
    observer().reflect();
    EXPECT_TRUE(observer().pendingKeys().empty());
}

TEST_F(PropertyObserver, WritesNotifyOnlyMonitorableObjects) {
    write(a, u"y", 1);
    EXPECT_TRUE(observer().pendingKeys().empty());
    ASSERT_TRUE(a->setMonitorable());
    write(a, u"y", 2);
    EXPECT_EQ(observer().pendingKeys().count(Key(a, sym(u"y"))), 1u);
}

TEST_F(PropertyObserver, ChangeHandlerSeesOldAndNewValueOncePerChange) {
    write(a, u"x", 1);
    std::vector<std::pair<long long, long long>> seen;
    const auto id = observer().addChangeHandler(
        Key(a, sym(u"x")), [&seen](ActorContext&, const Reference::Local<IJEXObject>&, const Variant& old,
                                   const Variant& now) { seen.emplace_back(old.toInteger(), now.toInteger()); });
    ASSERT_NE(id.id(), 0u);
    EXPECT_TRUE(observer().isChangeHandlerTarget(Key(a, sym(u"x"))));

    write(a, u"x", 5);
    write(a, u"x", 6);
    EXPECT_TRUE(seen.empty()) << "notifying runs nothing";
    observer().reflect();
    EXPECT_EQ(seen, (std::vector<std::pair<long long, long long>>{{1, 6}}));

    write(a, u"x", 6); // the same value again
    observer().reflect();
    EXPECT_EQ(seen.size(), 1u);

    observer().removeObserver(id);
    write(a, u"x", 7);
    observer().reflect();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
}

TEST_F(PropertyObserver, ChangeHandlerIsRefusedWhereNothingCanBeObserved) {
    const auto handler = [](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant&) {};
    EXPECT_EQ(observer().addChangeHandler(Key(b, sym(u"v")), handler).id(), 0u);
    EXPECT_EQ(observer().addChangeHandler(Key(b, sym(u"nothing")), handler).id(), 0u);
    EXPECT_EQ(observer().addChangeHandler(Key(), handler).id(), 0u);
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
}

TEST_F(PropertyObserver, RemovalByObjectTakesHandlersAndRulesTargetingIt) {
    const auto handler = [](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant&) {};
    observer().addChangeHandler(Key(a, sym(u"x")), handler);
    observer().addChangeHandler(Key(a, sym(u"y")), handler);
    observer().addChangeHandler(Key(b, sym(u"x")), handler);
    observer().removeObserver(a.handleId());
    EXPECT_EQ(observer().changeHandlerCount(), 1u);
    EXPECT_TRUE(observer().isChangeHandlerTarget(Key(b, sym(u"x"))));
    observer().removeChangeHandler(Key(b, sym(u"x")));
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
}

TEST_F(PropertyObserver, HandlerOfADeadObjectGoesAtItsNextRun) {
    Reference::Local<IJEXObject> cell(Reference::Local<CellObject>::make(context(), *cellClass, symbol_t()));
    const Key key(cell, sym(u"x"));
    int calls = 0;
    observer().addChangeHandler(key, [&calls](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&,
                                              const Variant&) { ++calls; });
    cell.reset();
    context().referenceManager().fastGC(true, ReferenceManager::Deadline::max());
    observer().notify(key);
    observer().reflect();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
}

TEST_F(PropertyObserver, HandlerWritingAnotherObservedPropertyRunsInTheSamePass) {
    int chained = 0;
    observer().addChangeHandler(Key(a, sym(u"x")),
                                [this](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&,
                                       const Variant& now) { write(b, u"y", now.toInteger() * 2); });
    observer().addChangeHandler(Key(b, sym(u"y")), [&chained](ActorContext&, const Reference::Local<IJEXObject>&,
                                                              const Variant&, const Variant&) { ++chained; });
    write(a, u"x", 4);
    observer().reflect();
    EXPECT_EQ(value(b, "y").toInteger(), 8);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(observer().pendingKeys().empty());
}

TEST_F(PropertyObserver, HandlersThatNeverSettleAreStopped) {
    // Each run writes a new value, which notifies the same key again.
    observer().addChangeHandler(Key(a, sym(u"x")),
                                [this](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&,
                                       const Variant& now) { write(a, u"x", now.toInteger() + 1); });
    write(a, u"x", 1);
    try {
        observer().reflect();
        ADD_FAILURE() << "the pass did not end";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_Script_LoopedReflection(e)) << e.what();
    }
    EXPECT_TRUE(observer().pendingKeys().empty());
    // The flag of the running pass is cleared: a new pass runs.
    observer().removeObserver(a.handleId());
    int calls = 0;
    observer().addChangeHandler(Key(b, sym(u"z")), [&calls](ActorContext&, const Reference::Local<IJEXObject>&,
                                                            const Variant&, const Variant&) { ++calls; });
    write(b, u"z", 1);
    observer().reflect();
    EXPECT_EQ(calls, 1);
}

TEST_F(PropertyObserver, DumpOfNoRulesIsEmptyAndDisposeEmptiesEverything) {
    QString text;
    QTextStream stream(&text);
    observer().dumpReflectDependency(stream, true);
    stream.flush();
    EXPECT_TRUE(text.isEmpty());

    observer().addChangeHandler(
        Key(a, sym(u"x")), [](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&, const Variant&) {});
    observer().notify(Key(a, sym(u"x")));
    observer().dispose();
    EXPECT_EQ(observer().changeHandlerCount(), 0u);
    EXPECT_TRUE(observer().pendingKeys().empty());
    observer().dispose();
}

TEST_F(PropertyObserver, RuleWithEmptyExecutableOrScopeIsNotRegistered) {
    EXPECT_EQ(observer()
                  .addReflect(Key(a, sym(u"x")), nullptr, jex5::code_section_id_t(1), jex5::code_section_id_t(2), root,
                              namespace_t())
                  .id(),
              0u);
    const auto unit = compileScript(QStringLiteral("a.x &= b.y;"));
    EXPECT_EQ(observer()
                  .addReflect(Key(a, sym(u"x")), unit, jex5::code_section_id_t(1), jex5::code_section_id_t(2),
                              Reference::Local<IJEXObject>(), namespace_t())
                  .id(),
              0u);
    EXPECT_EQ(observer().reflectCount(), 0u);
}

} // namespace
} // namespace jex::test

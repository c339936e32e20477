// Single sends from native code, one after another, as widgets send on every input: each
// handler sees the event of its own send (name, sender, arguments), an event a handler keeps
// stays as its send left it, and once the sends are over no event is left to count.

#include "core_script_support.h"
#include "support/log_capture.h"

#include <jex_core/objects/event_object.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/interfaces/event_series.h>
#include <jexrt/interfaces/listed_event.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/reference_manager_impl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

class EventSendReuse : public CoreScript {
protected:
    EventSendReuse() {
        run("namespace T { class Seen {\n"
            "  static property kept { get { return v; } set(x) { v = x; } var v = null; }\n"
            "  static property sink { get { return s; } set(x) { s = x; } var s = null; }\n"
            "  static function show(e) {\n"
            "    if (e.eventName == \"Tock\") sink.report(e.eventName, e.from.name, e.row, e.column);\n"
            "    else sink.report(e.eventName, e.from.name, e.row);\n"
            "  }\n"
            "} }\n"
            "T::Seen.sink = out;\n"
            "JEX::Common::Core::Object a;\n"
            "JEX::Common::Core::Object b;\n"
            "a { function OnTick(e) { T::Seen.show(e); } function OnTock(e) { T::Seen.show(e); } }\n"
            "b { function OnTick(e) { T::Seen.show(e); } }\n");
    }

    // What the handler reported for the send.
    std::vector<std::string> send(const char16_t* sender, const char16_t* event, IJEXObject::EventArguments&& arguments) {
        lines.clear();
        IJEXObject::sendEvent(context().rootObject()->getChild(sym(sender)), sym(event), std::move(arguments), nullptr);
        return lines;
    }
    // The same with the arguments listed, named by records made once, as a source names them.
    std::vector<std::string> sendListed(const char16_t* sender, const char16_t* event, EventArgumentList arguments) {
        lines.clear();
        sendListedEvent(context().rootObject()->getChild(sym(sender)), sym(event), arguments);
        return lines;
    }
    static const symbol_t& rowName() {
        static const symbol_t name(sym(u"row"));
        return name;
    }
    static const symbol_t& columnName() {
        static const symbol_t name(sym(u"column"));
        return name;
    }
    static Variant integer(std::int64_t value) { return Variant(Primitive::Integer(value)); }
    static IJEXObject::EventArguments row(std::int64_t r) { return {{sym(u"row"), Variant(Primitive::Integer(r))}}; }
    static IJEXObject::EventArguments rowAndColumn(std::int64_t r, std::int64_t c) {
        return {{sym(u"row"), Variant(Primitive::Integer(r))}, {sym(u"column"), Variant(Primitive::Integer(c))}};
    }
};

TEST_F(EventSendReuse, EachHandlerSeesItsOwnSendsNameSenderAndArguments) {
    struct Step {
        const char16_t* sender;
        const char16_t* event;
        IJEXObject::EventArguments arguments;
        std::string shown;
    };
    const Step steps[] = {
        {u"a", u"Tick", row(1), "\"Tick\" \"a\" 1"},
        {u"a", u"Tick", row(2), "\"Tick\" \"a\" 2"},
        {u"b", u"Tick", row(3), "\"Tick\" \"b\" 3"},
        {u"a", u"Tock", rowAndColumn(4, 5), "\"Tock\" \"a\" 4 5"},
        {u"a", u"Tock", rowAndColumn(6, 7), "\"Tock\" \"a\" 6 7"},
        {u"a", u"Tick", row(8), "\"Tick\" \"a\" 8"},
        {u"b", u"Tick", rowAndColumn(9, 10), "\"Tick\" \"b\" 9"},
        {u"a", u"Tick", row(11), "\"Tick\" \"a\" 11"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        EXPECT_EQ(send(step.sender, step.event, IJEXObject::EventArguments(step.arguments)),
                  std::vector<std::string>({step.shown}));
    }
}

TEST_F(EventSendReuse, AnEventAHandlerKeepsStaysAsItsSendLeftIt) {
    run("a { function OnTick(e) { if (T::Seen.kept != null) T::Seen.show(T::Seen.kept); T::Seen.kept = e; } }\n");
    EXPECT_TRUE(send(u"a", u"Tick", row(1)).empty());
    EXPECT_EQ(send(u"a", u"Tick", row(2)), std::vector<std::string>({"\"Tick\" \"a\" 1"}));
    EXPECT_EQ(send(u"b", u"Tick", row(3)), std::vector<std::string>({"\"Tick\" \"b\" 3"}));
    EXPECT_EQ(send(u"a", u"Tick", row(4)), std::vector<std::string>({"\"Tick\" \"a\" 2"}));
}

// The event of a send holds no reference of its own to the sender while the send runs; one a
// handler keeps holds its sender from the send's end on, also once nothing else does.
TEST_F(EventSendReuse, AKeptEventKeepsItsSenderWhenNothingElseDoes) {
    run("a { function OnTick(e) { T::Seen.kept = e; } }\n");
    EXPECT_TRUE(send(u"a", u"Tick", row(1)).empty());
    const Handle::Id sender = context().rootObject()->getChild(sym(u"a")).handleId();
    ASSERT_TRUE(context().rootObject()->removeChild(sym(u"a")));
    context().referenceManager().fullGC(false);
    EXPECT_TRUE(context().referenceManager().isValidHandle(sender));
    EXPECT_EQ(evaluate("T::Seen.kept.from.name"), "\"a\"");
    EXPECT_EQ(evaluate("T::Seen.kept.row"), "1");
    run("T::Seen.kept = null;\n");
    context().referenceManager().fullGC(false);
    EXPECT_FALSE(context().referenceManager().isValidHandle(sender));
}

// Sends that the spare event serves change nothing the collector looks at: no object is made
// or let go of, and the sender is lent, not referenced, so the safe point finds no work.
TEST_F(EventSendReuse, SendsServedByTheSpareGiveTheCollectorNoWork) {
    run("JEX::Common::Core::Object q;\n"
        "q { function OnTick(e) { } }\n");
    ReferenceManager& references = context().referenceManager();
    for (std::int64_t r = 0; r < 2; ++r)
        send(u"q", u"Tick", row(r));
    references.fastRecentGC();
    ASSERT_EQ(references.fastRecentGC(), ReferenceManager::GarbageCollectionResult::NotCollected);
    references.lowerSafePointWork();
    for (std::int64_t r = 2; r < 5; ++r)
        send(u"q", u"Tick", row(r));
    EXPECT_FALSE(references.safePointWorkWaits());
}

// A handler of the sender's parent that takes the sender out of the tree, changes it and puts
// it elsewhere: the sender is held through its send (which lends it to the event), so the change
// is no change of a temporary object and stays with the object. A new object's change still is.
TEST_F(EventSendReuse, ASenderItsHandlerUnlinksIsNoTemporaryObjectForTheSend) {
    struct Case {
        const char* change;
        const char* warned; // the one warning's text after the class's name, or none
    };
    const Case cases[] = {
        {"e.from.v = e.row;", nullptr},
        {"e.from.v++; e.from.v += e.row - 1;", nullptr},
        {"e.from.bump(e.row);", nullptr},
        {"e.from.v = e.row; new T::Moved().v = 1;", "'クラス)の'v'プロパティを変更しました。変更結果は反映されません。"},
        {"e.from.v = e.row; new T::Moved().bump(1);", "'クラス)の'bump'メソッドを呼び出しました。実行結果は反映されません。"},
    };
    run("namespace T { class Moved {\n"
        "  property v { get { return k; } set(x) { k = x; } var k = 0; }\n"
        "  function bump(n) { v = v + n; }\n"
        "  static property to { get { return t; } set(x) { t = x; } var t = null; }\n"
        "} }\n"
        "JEX::Common::Core::Object box;\n"
        "JEX::Common::Core::Object there;\n"
        "T::Moved.to = there;\n");
    int unit = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string name = "m" + std::to_string(unit++);
        run("box { T::Moved " + name + "; }\n"
            "box { function OnTick(e) { e.from.delete(); " + c.change + " T::Moved.to.append(e.from, \"" + name +
            "\"); } }\n");
        const Reference::Local<IJEXObject> sender =
            context().rootObject()->getChild(sym(u"box"))->getChild(symbol_t(string_t(QString::fromStdString(name))));
        ASSERT_TRUE(sender);
        LogRecorder log;
        Log::setLogLevel(LogLevel::Warning);
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(sender), sym(u"Tick"), row(5), nullptr);
        EXPECT_EQ(evaluate("there." + name + ".v"), "5");
        EXPECT_EQ(evaluate("box." + name), "null");
        std::vector<std::string> warnings;
        for (const QString& line : log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("一時オブジェクト")))
            warnings.push_back(line.left(line.indexOf(QLatin1Char('@'))).toStdString());
        if (c.warned)
            EXPECT_EQ(warnings, std::vector<std::string>{std::string("一時オブジェクト('T::Moved") + c.warned});
        else
            EXPECT_EQ(warnings, std::vector<std::string>{});
    }
}

TEST_F(EventSendReuse, NoEventIsLeftToCountAfterTheSends) {
    // The first send makes what every later one finds made (the event class's own object).
    send(u"a", u"Tick", row(0));
    ReferenceManager& references = context().referenceManager();
    references.fullGC(false);
    const std::uint64_t handles = references.getHandleCount();
    for (std::int64_t r = 1; r <= 3; ++r)
        send(u"a", u"Tick", row(r));
    references.fullGC(false);
    EXPECT_EQ(references.getHandleCount(), handles);
    for (const auto& [name, count] : references.getSortedInstanceCountByClassName())
        EXPECT_NE(name.str(), string_t(u"JEX::Common::Core::Event")) << count;
    EXPECT_EQ(evaluate("Application._getObjectCount(\"JEX::Common::Core::Event\")"), "0");
}

// Listed arguments reach handlers by name as mapped ones do, in sends that the spare event of
// mapped or listed sends of other names served before.
TEST_F(EventSendReuse, ListedArgumentsReachTheHandlerAsMappedOnesDo) {
    const symbol_t reason = sym(u"reason");
    EXPECT_EQ(send(u"a", u"Tock", {{sym(u"row"), integer(1)}, {sym(u"column"), integer(2)}, {reason, integer(3)}}),
              std::vector<std::string>({"\"Tock\" \"a\" 1 2"}));
    EXPECT_EQ(sendListed(u"a", u"Tock", {{rowName(), integer(4)}, {columnName(), integer(5)}}),
              std::vector<std::string>({"\"Tock\" \"a\" 4 5"}));
    EXPECT_EQ(sendListed(u"b", u"Tick", {{rowName(), integer(6)}}), std::vector<std::string>({"\"Tick\" \"b\" 6"}));
    EXPECT_EQ(sendListed(u"a", u"Tock", {{columnName(), integer(7)}, {rowName(), integer(8)}}),
              std::vector<std::string>({"\"Tock\" \"a\" 8 7"}));
    EXPECT_EQ(send(u"a", u"Tock", rowAndColumn(9, 10)), std::vector<std::string>({"\"Tock\" \"a\" 9 10"}));
    // Names spelt otherwise than the spare's are the same arguments.
    EXPECT_EQ(sendListed(u"a", u"Tock", {{sym(u"ROW"), integer(11)}, {sym(u"Column"), integer(12)}}),
              std::vector<std::string>({"\"Tock\" \"a\" 11 12"}));
}

// The event a handler keeps has exactly the listed arguments, in their order, whatever the
// spare event it may have been made from had.
TEST_F(EventSendReuse, AKeptListedEventHasItsArgumentsInTheirOrder) {
    run("a { function OnTock(e) { T::Seen.kept = e; } }\n");
    const symbol_t reason = sym(u"reason");
    const struct {
        const char* what;
        IJEXObject::EventArguments before; // a mapped send before the listed one
        bool columnFirst;
    } cases[] = {
        {"after a send of more arguments", {{sym(u"row"), integer(1)}, {sym(u"column"), integer(1)}, {reason, integer(1)}},
         false},
        {"after a send of fewer", {{sym(u"row"), integer(1)}}, true},
        {"after a send of the same names", {{sym(u"row"), integer(1)}, {sym(u"column"), integer(1)}}, true},
        {"after a send of the same names, listed the other way", {{sym(u"row"), integer(1)}, {sym(u"column"), integer(1)}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run("T::Seen.kept = null;\n");
        send(u"b", u"Tick", IJEXObject::EventArguments(c.before));
        if (c.columnFirst)
            sendListed(u"a", u"Tock", {{columnName(), integer(2)}, {rowName(), integer(3)}});
        else
            sendListed(u"a", u"Tock", {{rowName(), integer(3)}, {columnName(), integer(2)}});
        ASSERT_EQ(run("out.report(T::Seen.kept.row, T::Seen.kept.column, T::Seen.kept);\n").size(), 1u);
        EXPECT_EQ(values[0][0].toString().q_str().toStdString(), "3");
        EXPECT_EQ(values[0][1].toString().q_str().toStdString(), "2");
        const auto* event = dynamic_cast<const objects::core::EventObject*>(values[0][2].object());
        ASSERT_NE(event, nullptr);
        const objects::core::EventArgumentTable& arguments = event->eventArguments();
        ASSERT_EQ(arguments.size(), 2u);
        EXPECT_EQ(str(arguments.name(0).str()), c.columnFirst ? "column" : "row");
        EXPECT_EQ(str(arguments.name(1).str()), c.columnFirst ? "row" : "column");
    }
}

// A listed argument is read-only also where the spare event's argument of that name was
// writable (an in-out argument of an earlier send).
TEST_F(EventSendReuse, AListedArgumentIsReadOnlyAfterAWritableOneOfItsName) {
    run("JEX::Common::Core::Object c;\n"
        "c { function OnTack(e) {\n"
        "  try { e.row = e.row + 1; T::Seen.sink.report(\"wrote\", e.row); }\n"
        "  catch (x) { T::Seen.sink.report(\"refused\", e.row); } } }\n");
    // Named by the same record as the listed argument, which the spare event then holds.
    IJEXObject::EventArguments inOut{{rowName(), integer(1)}};
    lines.clear();
    IJEXObject::sendEvent(context().rootObject()->getChild(sym(u"c")), sym(u"Tack"), {}, &inOut);
    EXPECT_EQ(lines, std::vector<std::string>({"\"wrote\" 2"}));
    EXPECT_EQ(sendListed(u"c", u"Tack", {{rowName(), integer(3)}}), std::vector<std::string>({"\"refused\" 3"}));
    EXPECT_EQ(sendListed(u"c", u"Tack", {{rowName(), integer(4)}}), std::vector<std::string>({"\"refused\" 4"}));
}

// Mapped and listed sends of the same two names, in turn, are all served by the spare event:
// the list gives them in the order the map does.
TEST_F(EventSendReuse, MappedAndListedSendsOfTheSameNamesShareTheSpare) {
    run("JEX::Common::Core::Object q;\n"
        "q { function OnTock(e) { } }\n");
    ReferenceManager& references = context().referenceManager();
    const auto both = [this](std::int64_t r) {
        send(u"q", u"Tock", rowAndColumn(r, r));
        sendListed(u"q", u"Tock", {{columnName(), integer(r)}, {rowName(), integer(r)}});
    };
    both(0);
    references.fastRecentGC();
    ASSERT_EQ(references.fastRecentGC(), ReferenceManager::GarbageCollectionResult::NotCollected);
    references.lowerSafePointWork();
    for (std::int64_t r = 1; r < 4; ++r)
        both(r);
    EXPECT_FALSE(references.safePointWorkWaits());
}


// An argument's value of another kind than the last one's takes its place in the event sent
// again (the spare event of single sends, mapped or listed, and a series' last event): each
// handler reads its send's own values, and once a single send is over no event holds an object
// it was given.
TEST_F(EventSendReuse, AValueOfAnotherKindTakesTheLastOnesPlace) {
    run("JEX::Common::Core::Object q;\n"
        "q { function OnTock(e) { T::Seen.sink.report(e.row, e.column); } }\n");
    // An object that nothing but the test's value holds.
    const auto object = [this]() {
        run("out.report(new JEX::Common::Core::Object());\n");
        Variant made = values.at(0).at(0);
        values.clear();
        return made;
    };
    const auto text = [](const char16_t* value) { return Variant(Primitive::String(value)); };
    enum class Road { Listed, Mapped, InTurn, Series };
    for (const Road road : {Road::Listed, Road::Mapped, Road::InTurn, Road::Series}) {
        SCOPED_TRACE(int(road));
        const Reference::Local<IJEXObject> q = context().rootObject()->getChild(sym(u"q"));
        std::optional<EventSeries> series;
        if (road == Road::Series)
            series.emplace(q, sym(u"Tock"));
        std::vector<std::vector<Variant>> steps = {
            {object(), integer(1)},  {integer(2), text(u"two")},   {text(u"three"), object()},
            {object(), object()},    {integer(6), integer(7)},      {object(), Variant(Reference::Local<IJEXObject>())},
            {integer(9), integer(10)},
        };
        for (std::size_t at = 0; at < steps.size(); ++at) {
            SCOPED_TRACE(at);
            std::vector<Variant> sent = std::move(steps[at]);
            std::vector<Handle::Id> given;
            for (const Variant& value : sent)
                if (value.object() != nullptr)
                    given.push_back(value.object()->handleId());
            values.clear();
            const bool listed = road == Road::Listed || (road == Road::InTurn && at % 2 == 0);
            if (road == Road::Series) {
                series->send({{columnName(), sent[1]}, {rowName(), sent[0]}});
            } else if (listed) {
                sendListedEvent(Reference::Local<IJEXObject>(q), sym(u"Tock"), {{columnName(), sent[1]}, {rowName(), sent[0]}});
            } else {
                IJEXObject::EventArguments arguments;
                arguments.emplace(columnName(), sent[1]);
                arguments.emplace(rowName(), sent[0]);
                IJEXObject::sendEvent(Reference::Local<IJEXObject>(q), sym(u"Tock"), std::move(arguments), nullptr);
            }
            ASSERT_EQ(values.size(), 1u);
            ASSERT_EQ(values[0].size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) {
                const Variant& read = values[0][i];
                ASSERT_EQ(read.isReference(), sent[i].isReference()) << i;
                if (sent[i].isReference())
                    EXPECT_EQ(read.object(), sent[i].object()) << i;
                else
                    EXPECT_EQ(str(read.toString()), str(sent[i].toString())) << i;
            }
            if (road == Road::Series)
                continue;
            values.clear();
            sent.clear();
            context().referenceManager().fullGC(false);
            for (const Handle::Id& id : given)
                EXPECT_FALSE(context().referenceManager().isValidHandle(id));
        }
    }
}

// A handler's assignment of another kind to a writable argument that held an object: the
// event it keeps reads the new value and holds the object no longer.
TEST_F(EventSendReuse, AWritableArgumentAssignedAPrimitiveLetsItsObjectGo) {
    run("JEX::Common::Core::Object w;\n"
        "w { function OnTack(e) { e.row = 5; T::Seen.kept = e; } }\n"
        "out.report(new JEX::Common::Core::Object());\n");
    Variant given = values.at(0).at(0);
    values.clear();
    const Handle::Id id = given.object()->handleId();
    IJEXObject::EventArguments inOut{{rowName(), std::move(given)}};
    IJEXObject::sendEvent(context().rootObject()->getChild(sym(u"w")), sym(u"Tack"), {}, &inOut);
    ASSERT_EQ(inOut.size(), 1u);
    EXPECT_EQ(str(inOut.begin()->second.toString()), "5");
    inOut.clear();
    context().referenceManager().fullGC(false);
    EXPECT_FALSE(context().referenceManager().isValidHandle(id));
    EXPECT_EQ(evaluate("T::Seen.kept.row"), "5");
}

} // namespace
} // namespace jex::test

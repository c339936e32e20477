// A series of events sent from one object, as a recalculation sends "Change" for each changed
// cell: an event that nothing kept after its handlers is sent again as the next one, and an
// event that a handler kept (in a variable, an array, a closure) or changed stays as it was
// while the series goes on with a new object.

#include <jex_core/objects/event_object.h>

#include "core_script_support.h"

#include <jexrt/interfaces/event_series.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reference_manager.h>

#include <optional>

namespace jex::test {
namespace {

// The sender's "Tick" handler answers row * 100 + column, the values it read. At row
// `keepAt` it keeps the event the way `mode` says: 1 in a variable, 2 in an array, 3 in a
// closure, 4 not at all but with a child of its own; 0 keeps nothing. `readKept` reads the
// kept event's row and column back as row * 100 + column.
const char* const kSender =
    "namespace S {\n"
    "  class Sender extends JEX::Common::Core::Object {\n"
    "    property mode { get { return m; } set(v) { m = v; } var m = 0; }\n"
    "    property keepAt { get { return at; } set(v) { at = v; } var at = -1; }\n"
    "    property kept { get { return k; } set(v) { k = v; } var k = null; }\n"
    "    property list { get { return l; } set(v) { l = v; } var l = []; }\n"
    "    property reader { get { return c; } set(v) { c = v; } var c = null; }\n"
    "    function OnTick(e) {\n"
    "      if (e.row == keepAt) {\n"
    "        if (mode == 1) kept = e;\n"
    "        if (mode == 2) list.push(e);\n"
    "        if (mode == 3) reader = lambda [e]() { return e.row * 100 + e.column; };\n"
    "        if (mode == 4) e.append(new JEX::Common::Core::Object(), \"mark\");\n"
    "      }\n"
    "      return e.row * 100 + e.column;\n"
    "    }\n"
    "    function readKept() {\n"
    "      if (mode == 1) return kept.row * 100 + kept.column;\n"
    "      if (mode == 2) return list[0].row * 100 + list[0].column;\n"
    "      var read = reader;\n"
    "      return read();\n"
    "    }\n"
    "  }\n"
    "}\n"
    "S::Sender sender;\n";

class EventSeriesTest : public CoreScript {
protected:
    EventSeriesTest() {
        run(kSender);
        sender = context().rootObject()->getChild(sym(u"sender"));
        // Sees each event before the script handler: which object it is, and whether it came
        // with a child a handler gave an earlier event.
        context().engine().addEventHook(sender, sym(u"Tick"),
                                        [this](const Reference::Local<IJEXObject>&,
                                               const Reference::Local<IJEXObject>& event, EventModel) {
                                            seen.push_back(event.handleId());
                                            marked.push_back(bool(event->getChild(sym(u"mark"))));
                                            return std::optional<Variant>();
                                        });
    }

    void set(const char16_t* name, std::int64_t value) {
        sender->property(sym(name), -1).set(Variant(Primitive::Integer(value)), false);
    }

    // Sends rows 0 to 4, column 10 * row, in one series; what each handler call answered.
    std::vector<std::int64_t> sendRows() {
        std::vector<std::int64_t> answers;
        EventSeries series(sender, sym(u"Tick"));
        EXPECT_TRUE(series.heard());
        const symbol_t row = sym(u"row");
        const symbol_t column = sym(u"column");
        for (std::int64_t r = 0; r < 5; ++r) {
            const IJEXObject::EventResult sent =
                series.send({{row, Variant(Primitive::Integer(r))}, {column, Variant(Primitive::Integer(10 * r))}});
            EXPECT_TRUE(sent.first);
            answers.push_back(sent.second.toInteger());
            // What a recalculation does between sends: the recent objects that nothing holds go.
            context().referenceManager().fullGC(false);
        }
        return answers;
    }

    Reference::Local<IJEXObject> sender;
    std::vector<Handle::Id> seen;
    std::vector<bool> marked;
};

const std::vector<std::int64_t> kAnswers = {0, 110, 220, 330, 440};

TEST_F(EventSeriesTest, AnEventNothingKeptIsSentAgainWithTheNextValues) {
    EXPECT_EQ(sendRows(), kAnswers);
    ASSERT_EQ(seen.size(), 5u);
    for (const Handle::Id& id : seen)
        EXPECT_EQ(id, seen[0]) << "one object for the whole series";
}

TEST_F(EventSeriesTest, AKeptOrChangedEventStaysItsOwnAndTheSeriesGoesOnWithANewOne) {
    struct Case {
        const char* how;
        std::int64_t mode;
    };
    for (const Case& c : {Case{"in a variable", 1}, Case{"in an array", 2}, Case{"in a closure", 3},
                          Case{"changed, not kept", 4}}) {
        SCOPED_TRACE(c.how);
        seen.clear();
        marked.clear();
        set(u"mode", c.mode);
        set(u"keepAt", 2);
        EXPECT_EQ(sendRows(), kAnswers) << "each handler call reads its own event";
        ASSERT_EQ(seen.size(), 5u);
        EXPECT_EQ(seen[1], seen[0]);
        EXPECT_EQ(seen[2], seen[0]);
        EXPECT_NE(seen[3], seen[2]) << "the kept or changed event is not sent again";
        EXPECT_EQ(seen[4], seen[3]);
        EXPECT_EQ(marked, std::vector<bool>(5, false)) << "no event comes with what a handler gave an earlier one";
        if (c.mode != 4) {
            context().referenceManager().fullGC(false);
            const Variant kept = sender->method(sym(u"readKept"), -1).invoke({}, true);
            EXPECT_EQ(kept.toInteger(), 220) << "the kept event keeps its values";
        }
    }
}

// A handler a script block gives an object is a script function linked under it: one that a
// block replaces, or that goes, between the sends of a series is found as a single send finds it.
TEST(EventSeriesHandlers, AScriptFunctionHandlerReplacedOrRemovedBetweenSendsIsFoundAnew) {
    class Blocks : public CoreScript {
    public:
        void TestBody() override {}
        using CoreScript::context;
        using CoreScript::run;
    } script;
    script.run("JEX::Common::Core::Object plain;\n"
               "plain { function OnTick(e) { return e.row; } }\n");
    const Reference::Local<IJEXObject> plain = script.context().rootObject()->getChild(sym(u"plain"));
    ASSERT_TRUE(plain);
    struct Step {
        const char* what;
        std::string block;
        bool remove;
        bool handled;
        std::int64_t answer;
    };
    const Step steps[] = {
        {"the first handler", "", false, true, 1},
        {"replaced by a block", "plain { function OnTick(e) { return e.row + 1000; } }\n", false, true, 1002},
        {"removed", "", true, false, 0},
        {"given again", "plain { function OnTick(e) { return e.row + 2000; } }\n", false, true, 2004},
    };
    EventSeries series(plain, sym(u"Tick"));
    ASSERT_TRUE(series.heard());
    std::int64_t row = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (!step.block.empty())
            script.run(step.block);
        if (step.remove)
            plain->removeChild(sym(u"OnTick"));
        const IJEXObject::EventResult sent = series.send({{sym(u"row"), Variant(Primitive::Integer(++row))}});
        EXPECT_EQ(sent.first, step.handled);
        if (step.handled) {
            EXPECT_EQ(sent.second.toInteger(), step.answer);
        }
    }
}

} // namespace
} // namespace jex::test

// The previous generation's flexible-grid wrappers over a jex_ui FlexView: cell wrappers of
// every kind forwarding by name with colour indices, row wrappers moving the jex_ui row and
// wrapping its cells, clones sharing what they wrap, and unbound wrappers refusing with a
// script error.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const std::string kGrid = kExtension4Groups +
                          "import \"plugin://jex_compat/Extension4/FlexView/Stage2\";\n"
                          "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                          "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                          "    FlexRecord rec {\n"
                          "      FlexHeader h { width = 40; }\n"
                          "      FlexCheckBox c { width = 40; }\n"
                          "      FlexTextBox t { width = 60; }\n"
                          "      FlexIndentLabel k { width = 60; }\n"
                          "    }\n"
                          "  }\n"
                          "}\n"
                          "f.v.insertRow(3);\n";

// The source with "@" written out as the namespace of the wrappers.
std::string expanded(std::string source) {
    return writtenOut(std::move(source), "@", "JEX::Compatible::V51::Extension4::");
}

class FlexWrappers : public CompatWindowScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(FlexWrappers, Report) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    EXPECT_EQ(shortenedErrors(run(expanded(GetParam().source))), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FlexWrappers,
    ::testing::Values(
        // Reads and writes go to the jex_ui cell at once, both ways.
        ScriptCase{"reads and writes reach the cell at once", "var w = new @FlexCell(f.v.getRow(1).t); w.Value = \"x\"; w.Data = \"d\"; w.ToolTip = \"tip\";"
             " var c = f.v.getRow(1).t; out.report(c.value, c.data, c.toolTip); c.value = \"y\"; out.report(w.Value);\n",
             {"\"x\" \"d\" \"tip\"", "\"y\""}},
        // Colour indices go to the cell as the table's values: 116 is the last one taken (its
        // colour is also number 1's, the lowest number read back), 0 stores 0, and a value
        // not in the table reads 0.
        ScriptCase{"colour numbers are stored as the table's values", "var w = new @FlexCell(f.v.getRow(0).t); var table = JEX::Compatible::V51::Global.colorTable;"
             " w.BgColor = 116; out.report(w.BgColor, table[115].value == table[0].value, table[0].value != null);"
             " w.FgColor = 0; out.report(w.FgColor); f.v.getRow(0).t.fgColor = 0xFF123457; out.report(w.FgColor);\n",
             {"1 true true", "0", "0"}},
        // 117 and -1 are out of range, naming the wrapper and the property; the cell keeps its colour.
        ScriptCase{"colour numbers past 116 or below 0 are out of range", "var w = new @FlexCell(f.v.getRow(0).t); w.BgColor = 3;"
             " try { w.BgColor = 117; } catch (e) { out.report(e.Code); }"
             " try { w.BgColor = -1; } catch (e) { out.report(e.Code); } out.report(w.BgColor);\n",
             {"146", "146", "3"}},
        // The kinds' own properties and those they inherit forward by name.
        ScriptCase{"the kinds forward their own and inherited properties", "var w = new @FlexTreeHeaderCell(f.v.getRow(0).h); w.Icon = 4; out.report(w.Icon, f.v.getRow(0).h.icon);\n"
             "var k = new @FlexIndentLabelCell(f.v.getRow(0).k); k.Folding = true; k.Key = \"K\";"
             " out.report(f.v.getRow(0).k.folding, f.v.getRow(0).k.key);\n"
             "var b = new @FlexCheckButtonCell(f.v.getRow(2).c); b.Selected = true; out.report(f.v.getRow(2).c.selected);\n",
             {"4 4", "true \"K\"", "true"}},
        // A kind bound to a cell of another kind: a missing property reads void (false as the
        // declared type) and refuses a write with the property-access error.
        ScriptCase{"a kind on another kind's cell forwards by name", "var w = new @FlexTextBoxCell(f.v.getRow(0).h); out.report(w.Editable);"
             " try { w.Editable = true; } catch (e) { out.report(e.Code); }\n",
             {"false", "22"}},
        // An object that is no cell leaves the wrapper unbound; every property then raises a
        // script error and the actor goes on.
        ScriptCase{"an unbound wrapper refuses every property", "var w = new @FlexCell(f); try { out.report(w.Value); } catch (e) { out.report(e.Code); }"
             " var u = new @FlexLabelCell(); try { u.Icon = 1; } catch (e) { out.report(e.Code); } out.report(2);\n",
             {"20", "20", "2"}},
        // A cell object whose row cursor has moved past the last row stands for no cell.
        ScriptCase{"a cell past the last row is gone", "var j = f.v.getRow(2); var w = new @FlexCell(j.t); j.moveNext();"
             " try { out.report(w.Value); } catch (e) { out.report(e.Code); }\n",
             {"20"}}));

INSTANTIATE_TEST_SUITE_P(
    Rows, FlexWrappers,
    ::testing::Values(
        // The children are wrappers of the cells' kinds, named like the cells.
        ScriptCase{"the children wrap the cells by kind and name", "var r = new @FlexRow(f.v.getRow(0)); out.report(r.h.className, r.c.className, r.t.className,"
             " r.k.className); r.t.Value = \"v\"; out.report(f.v.getRow(0).t.value);\n",
             {"FlexHeaderCell FlexCheckButtonCell FlexTextBoxCell FlexIndentLabelCell", "\"v\""}},
        // Past the last row and before the first, as the jex_ui row reports them.
        ScriptCase{"moves past either end", "var r = new @FlexRow(f.v.getRow(2)); out.report(r.MoveNext(), r.End, r.Position);"
             " var p = new @FlexRow(f.v.getRow(0)); out.report(p.MovePrev(), p.End, p.Position);\n",
             {"false true -901", "false true -900"}},
        // Each "GetColumn" wraps the jex_ui cell anew; no cell gives null.
        ScriptCase{"each GetColumn wraps the cell anew", "var r = new @FlexRow(f.v.getRow(1)); var a = r.GetColumn(1); var b = r.GetColumn(1);"
             " a.Value = \"q\"; out.report(b.Value, a.className, r.GetColumn(-1), r.GetColumn(9),"
             " r.GetHeaderColumn(0).className);\n",
             {"\"q\" FlexTextBoxCell null null FlexHeaderCell"}},
        // "InvalidState" is the negation of the jex_ui row's "isValid", on a row and on a stale one.
        ScriptCase{"InvalidState negates isValid", "var j = f.v.getRow(0); var r = new @FlexRow(j); out.report(r.InvalidState, j.isValid);"
             " f.v.clearRows(); out.report(r.InvalidState, j.isValid);\n",
             {"false true", "true false"}},
        // Unbound rows refuse with a script error.
        ScriptCase{"an unbound row refuses", "var r = new @FlexRow(); try { r.MoveNext(); } catch (e) { out.report(e.Code); }"
             " try { new @FlexRow(f); } catch (e) { out.report(e.Code); } out.report(3);\n",
             {"20", "23", "3"}}));

class FlexWrapperClones : public CompatWindowScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run(kGrid + "JEX::Common::Core::Object hold;\n"), std::vector<std::string>{});
    }

    // The wrapper the script appended to "hold" as "w", and a clone of it.
    Reference::Local<IJEXObject> wrapper() {
        return context().rootObject()->getChild(sym(u"hold"))->getChild(sym(u"w"));
    }
    Reference::Local<IJEXObject> cloneOfW() {
        const Reference::Local<IJEXObject> made = wrapper();
        EXPECT_TRUE(made);
        return made ? made->clone() : Reference::Local<IJEXObject>();
    }
};

// A clone shares the jex_ui object, never a copy: the cell's clone writes the same cell, the
// row's clone moves the same row.
TEST_F(FlexWrapperClones, ShareWhatTheyWrap) {
    ASSERT_EQ(run(expanded("var w = new @FlexCell(f.v.getRow(1).t); hold.append(w, \"w\");\n")),
              std::vector<std::string>{});
    cloneOfW()->property(sym(u"Value"), -1).set(Variant(Primitive::String(string_t(u"z"))), false);
    EXPECT_EQ(wrapper()->property(sym(u"Value"), -1).get().toQString(), QStringLiteral("z"));
    EXPECT_EQ(run("out.report(f.v.getRow(1).t.value);\n"), std::vector<std::string>{"\"z\""});
    ASSERT_EQ(run(expanded("var r = new @FlexRow(f.v.getRow(0)); hold.append(r, \"w\");\n")),
              std::vector<std::string>{});
    cloneOfW()->method(sym(u"MoveNext"), -1).invoke({}, false);
    EXPECT_EQ(wrapper()->property(sym(u"Position"), -1).get().toInteger(), 1);
}

} // namespace
} // namespace jex::test

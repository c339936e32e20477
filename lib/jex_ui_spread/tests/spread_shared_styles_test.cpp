// Styles stored once: equal values of separate style objects shared through one table, values
// that differ in any field kept apart, a write changing only the object written, the sheet's
// effective styles after line, cell and row style changes, files written the same with shared
// styles, and the position cache's use order against a plain list.

#include "spread_sheet_support.h"
#include "spread_test_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_cell_style_cache.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_style_table.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/class.h>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SharedStyles : public UiScript {
protected:
    SharedStyles() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(10);
        sheet.setMaxColumns(10);
    }

    Reference::Local<SpreadStyleObject> make(const std::function<void(SpreadStyle&)>& set) {
        const Reference::Local<SpreadStyleObject> style = Class::getClassFromSpec(context(), SpreadStyleObject::spec())
                                                              .instantiation({}, symbol_t(), symbol_t(), false)
                                                              .cast<SpreadStyleObject>();
        set(style->style());
        return style;
    }
    SpreadStyleObject::CStrongRef hold(const Reference::Local<SpreadStyleObject>& style) {
        return SpreadStyleObject::CStrongRef(*context().rootObject(), style);
    }
    static const SpreadStyle* valueOf(const Reference::Local<SpreadStyleObject>& style) {
        return &std::as_const(*style).style();
    }

    SpreadSheet sheet;
};

TEST_F(SharedStyles, EqualValuesOfSeparateObjectsAreStoredOnce) {
    const auto indent2 = [](SpreadStyle& s) { s.setIndent(2); };
    const Reference::Local<SpreadStyleObject> a = make(indent2);
    const Reference::Local<SpreadStyleObject> b = make(indent2);
    ASSERT_NE(valueOf(a), valueOf(b));
    EXPECT_EQ(a->sharedStyleId(), b->sharedStyleId());
    EXPECT_EQ(valueOf(a), valueOf(b)) << "both hold the table's value";

    // A write gives the written object a value of its own and a new number.
    a->style().setIndent(5);
    EXPECT_NE(valueOf(a), valueOf(b));
    EXPECT_EQ(valueOf(b)->indent, 2);
    EXPECT_NE(a->sharedStyleId(), b->sharedStyleId());
    // Equal again, shared again.
    a->style().setIndent(2);
    EXPECT_EQ(a->sharedStyleId(), b->sharedStyleId());
    EXPECT_EQ(valueOf(a), valueOf(b));
}

// Values the style order calls equal (it sees what layering and files see) still differ in
// what drawing or a later write reads, so they are not stored as one.
TEST_F(SharedStyles, ValuesDifferingInAnyFieldStayApart) {
    const std::vector<std::pair<const char*, std::function<void(SpreadStyle&)>>> cases = {
        {"a colour's alpha", [](SpreadStyle& s) { s.setFontColor(SpreadThemeColor(QColor(10, 20, 30, 40))); }},
        {"an unspecified field", [](SpreadStyle& s) { s.indent = 3; }},
        {"the font's explicitly set properties",
         [](SpreadStyle& s) {
             QFont font = s.font;
             font.setFamily(font.family());
             font.setPointSize(11);
             s.setFont(font);
         }},
        {"a negative zero", [](SpreadStyle& s) { s.setMaximum(Primitive::Number(-0.0)); }},
        {"an integer for a number", [](SpreadStyle& s) { s.setMaximum(Primitive::Integer(1)); }},
    };
    const std::vector<std::function<void(SpreadStyle&)>> counterparts = {
        [](SpreadStyle& s) { s.setFontColor(SpreadThemeColor(QColor(10, 20, 30, 255))); },
        [](SpreadStyle&) {},
        [](SpreadStyle& s) {
            QFont font = s.font;
            font.setPointSize(11);
            s.setFont(font);
        },
        [](SpreadStyle& s) { s.setMaximum(Primitive::Number(0.0)); },
        [](SpreadStyle& s) { s.setMaximum(Primitive::Number(1.0)); },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const Reference::Local<SpreadStyleObject> a = make(cases[i].second);
        const Reference::Local<SpreadStyleObject> b = make(counterparts[i]);
        EXPECT_TRUE(*valueOf(a) == *valueOf(b)) << "the style order sees no difference";
        EXPECT_FALSE(valueOf(a)->identical(*valueOf(b)));
        EXPECT_NE(a->sharedStyleId(), b->sharedStyleId());
        EXPECT_NE(valueOf(a), valueOf(b));
    }
}

TEST_F(SharedStyles, AClonedObjectWrittenLeavesItsSourceAlone) {
    const Reference::Local<SpreadStyleObject> a = make([](SpreadStyle& s) { s.setNumberFormat(u"0.0"); });
    const std::uint32_t id = a->sharedStyleId();
    const Reference::Local<SpreadStyleObject> b = a->clone().cast<SpreadStyleObject>();
    EXPECT_EQ(b->sharedStyleId(), id);
    b->style().setNumberFormat(u"0.00");
    EXPECT_EQ(valueOf(a)->numberFormat, u"0.0");
    EXPECT_EQ(a->sharedStyleId(), id);
    EXPECT_NE(b->sharedStyleId(), id);
}

// Two cells whose separate objects hold equal styles: one written, the other keeps its look.
TEST_F(SharedStyles, TwoCellsWithEqualStylesOneChanged) {
    const auto format = [](SpreadStyle& s) { s.setNumberFormat(u"0.0"); };
    const Reference::Local<SpreadStyleObject> first = make(format);
    const Reference::Local<SpreadStyleObject> second = make(format);
    sheet.setCellStyle(2, 2, hold(first));
    sheet.setCellStyle(2, 5, hold(second));
    EXPECT_EQ(&sheet.cellStyle(2, 2), &sheet.cellStyle(2, 5)) << "one combination for both";
    EXPECT_EQ(sheet.cellStyle(2, 5).numberFormat, u"0.0");

    first->style().setNumberFormat(u"0.00");
    sheet.invalidateCellStyleCache(2, 2);
    EXPECT_EQ(sheet.cellStyle(2, 2).numberFormat, u"0.00");
    EXPECT_EQ(sheet.cellStyle(2, 5).numberFormat, u"0.0");
    sheet.invalidateCellStyleCache(-1, -1);
    EXPECT_EQ(sheet.cellStyle(2, 5).numberFormat, u"0.0");
    EXPECT_EQ(valueOf(second)->numberFormat, u"0.0");
}

// The row's layer reaches cells without a style of their own fully and the others only where
// their own style is silent; a second row with an equal style object is not touched.
TEST_F(SharedStyles, ARowStyleChangedUnderCellsWithAndWithoutTheirOwn) {
    const auto rowLook = [](SpreadStyle& s) {
        s.setHorizontalAlignment(2);
        s.setNumberFormat(u"0");
    };
    const Reference::Local<SpreadStyleObject> row3 = make(rowLook);
    sheet.editRow(3)->setStyle(hold(row3));
    sheet.editRow(5)->setStyle(hold(make(rowLook)));
    const auto ownLook = [](SpreadStyle& s) { s.setHorizontalAlignment(3); };
    sheet.setCellStyle(3, 1, hold(make(ownLook)));
    sheet.setCellStyle(3, 3, hold(make(ownLook)));
    sheet.setCellStyle(5, 1, hold(make(ownLook)));
    for (std::int64_t r = 0; r < 10; ++r) {
        for (std::int64_t c = 0; c < 10; ++c)
            sheet.cellStyle(r, c);
    }

    row3->style().setNumberFormat(u"0.00");
    sheet.invalidateCellStyleCache(3, -1);
    const std::vector<std::tuple<std::int64_t, std::int64_t, int, const char16_t*>> expected = {
        {3, 1, 3, u"0.00"}, {3, 2, 2, u"0.00"}, {3, 3, 3, u"0.00"}, {3, 9, 2, u"0.00"},
        {5, 1, 3, u"0"},    {5, 2, 2, u"0"},    {4, 1, 0, u""},     {2, 2, 0, u""},
    };
    for (const auto& [r, c, align, format] : expected) {
        SCOPED_TRACE("cell " + std::to_string(r) + ", " + std::to_string(c));
        EXPECT_EQ(sheet.cellStyle(r, c).horizontalAlignment, align);
        EXPECT_EQ(sheet.cellStyle(r, c).numberFormat, string_t(format));
    }
}

// Lines inserted and deleted move the layers; no cached style of the old places survives.
TEST_F(SharedStyles, InsertedAndDeletedLinesLeaveNoStaleStyle) {
    sheet.editRow(4)->setStyle(hold(make([](SpreadStyle& s) { s.setHorizontalAlignment(2); })));
    sheet.editColumn(6)->setStyle(hold(make([](SpreadStyle& s) { s.setVerticalAlignment(3); })));
    // A strong top border also draws the bottom edge of the cell above.
    sheet.setCellStyle(5, 5, hold(make([](SpreadStyle& s) { s.setTopBorderIndex(5); })));
    const auto walk = [this] {
        for (std::int64_t r = 0; r < sheet.maxRows(); ++r) {
            for (std::int64_t c = 0; c < sheet.maxColumns(); ++c)
                sheet.cellStyle(r, c);
        }
    };
    const auto check = [this](std::int64_t styledRow, std::int64_t styledColumn, std::int64_t borderRow,
                              std::int64_t borderColumn) {
        for (std::int64_t r = 0; r < sheet.maxRows(); ++r) {
            for (std::int64_t c = 0; c < sheet.maxColumns(); ++c) {
                SCOPED_TRACE("cell " + std::to_string(r) + ", " + std::to_string(c));
                const SpreadStyle& style = sheet.cellStyle(r, c);
                EXPECT_EQ(style.horizontalAlignment, r == styledRow ? 2 : 0);
                EXPECT_EQ(style.verticalAlignment, c == styledColumn ? 3 : 0);
                EXPECT_EQ(style.topBorderIndex, r == borderRow && c == borderColumn ? 5 : 0);
                EXPECT_EQ(style.bottomBorderIndex, r == borderRow - 1 && c == borderColumn ? 5 : 0);
            }
        }
    };
    std::set<SpreadIndex> dependents;
    walk();
    check(4, 6, 5, 5);
    ASSERT_TRUE(sheet.insertRows(2, 2, dependents, UNDOPUSH_NONE));
    check(6, 6, 7, 5);
    walk();
    ASSERT_TRUE(sheet.deleteRows(1, 3, dependents, UNDOPUSH_NONE));
    check(3, 6, 4, 5);
    walk();
    ASSERT_TRUE(sheet.insertColumns(0, 1, dependents, UNDOPUSH_NONE));
    check(3, 7, 4, 6);
    walk();
    ASSERT_TRUE(sheet.deleteColumns(5, 1, dependents, UNDOPUSH_NONE));
    check(3, 6, 4, 5);
    walk();
    ASSERT_TRUE(sheet.deleteRows(4, 1, dependents, UNDOPUSH_NONE));
    check(3, 6, -10, -10);
}

// Sharing changes no file: a sheet of equal styles in separate objects is written the same
// before and after its styles were shared, and read back it is written again byte for byte.
TEST_F(SharedStyles, ASheetWithSharedStylesIsWrittenAndReadBackTheSame) {
    SpreadSheet styled = sized(6, 5);
    for (std::int64_t r = 0; r < 6; ++r) {
        styled.editRow(r)->setStyle(hold(make([r](SpreadStyle& s) { s.setHorizontalAlignment(r % 2 + 1); })));
        for (std::int64_t c = 0; c < 5; ++c) {
            styled.cell(r, c)->setValue(Primitive::Integer(r * 10 + c));
            if ((r + c) % 2 == 0) {
                styled.setCellStyle(r, c, hold(make([](SpreadStyle& s) {
                    s.setNumberFormat(u"#,##0.0");
                    s.setFontColor(SpreadThemeColor(QColor(200, 0, 0, 128)));
                })));
            }
        }
    }
    QByteArray before;
    styled.saveXml(SpreadRange(), before);
    std::vector<QString> textsBefore;
    for (std::int64_t r = 0; r < 6; ++r) {
        for (std::int64_t c = 0; c < 5; ++c)
            textsBefore.push_back(styled.text(r, c, context()).q_str());
    }
    for (std::int64_t r = 0; r < 6; ++r) {
        for (std::int64_t c = 0; c < 5; ++c)
            styled.cellStyle(r, c);
    }
    EXPECT_EQ(valueOf(styled.cellRef(0, 0)->style()), valueOf(styled.cellRef(1, 1)->style()));
    QByteArray after;
    styled.saveXml(SpreadRange(), after);
    EXPECT_EQ(after, before);

    SpreadSheet loaded = sized(1, 1);
    ASSERT_TRUE(loaded.loadXml(*context().rootObject(), SpreadRange(), before));
    EXPECT_NE(loaded.cellRef(0, 0)->style().handleId(), loaded.cellRef(1, 1)->style().handleId())
        << "each cell has its own style object";
    std::size_t i = 0;
    for (std::int64_t r = 0; r < 6; ++r) {
        for (std::int64_t c = 0; c < 5; ++c, ++i) {
            EXPECT_EQ(loaded.cellStyle(r, c).numberFormat, styled.cellStyle(r, c).numberFormat);
            EXPECT_EQ(loaded.text(r, c, context()).q_str(), textsBefore[i]);
        }
    }
    QByteArray again;
    loaded.saveXml(SpreadRange(), again);
    EXPECT_EQ(again, before);
    // Written through one of the loaded cells, the style reaches that cell alone.
    loaded.cellRef(0, 0)->style()->style().setNumberFormat(u"0");
    loaded.invalidateCellStyleCache(-1, -1);
    EXPECT_EQ(loaded.cellStyle(0, 0).numberFormat, u"0");
    EXPECT_EQ(loaded.cellStyle(1, 1).numberFormat, u"#,##0.0");
}

// What a script sees: a cell's style written through that cell changes that cell only, though
// its neighbour's object held an equal, shared value.
TEST_F(SharedStyles, AScriptWritingOneCellsStyleChangesThatCellOnly) {
    run("Spread s { width = 300; height = 200; maxRows = 4; maxColumns = 4; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    run("var a = new SpreadStyle(); a.format = \"0.0\"; var b = new SpreadStyle(); b.format = \"0.0\";\n"
        "s.cell(1, 1).style = a; s.cell(1, 2).style = b; s.cell(1, 1).value = 1.5; s.cell(1, 2).value = 1.5;\n");
    EXPECT_EQ(&s->sheet().cellStyle(0, 0), &s->sheet().cellStyle(0, 1));
    EXPECT_EQ(run("s.cell(1, 1).style.format = \"0.00\";\n"
                  "out.report(s.cell(1, 1).style.format, s.cell(1, 2).style.format, s.cell(1, 1).text, "
                  "s.cell(1, 2).text);\n"),
              (std::vector<std::string>{"\"0.00\" \"0.0\" \"1.50\" \"1.5\""}));
    s->sheet().invalidateCellStyleCache(-1, -1);
    EXPECT_EQ(s->sheet().cellStyle(0, 0).numberFormat, u"0.00");
    EXPECT_EQ(s->sheet().cellStyle(0, 1).numberFormat, u"0.0");
}

// The position cache against a plain list kept in use order: the same styles found, the same
// ones dropped at the limit and by every kind of erase.
TEST(CellStyleCacheSlots, FollowAListInUseOrder) {
    constexpr std::int64_t kLimit = 50;
    SpreadCellStyleCache cache(kLimit);
    std::list<std::tuple<std::int64_t, std::int64_t, int>> model; // most recent first
    std::vector<QSharedDataPointer<SpreadStyle>> values;
    for (int i = 0; i < 8; ++i) {
        SpreadStyle style;
        style.setIndent(i);
        values.push_back(SpreadStyleTable::share(std::move(style)).value);
    }
    std::mt19937 random(7);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const auto modelFind = [&model](std::int64_t r, std::int64_t c) {
        for (auto it = model.begin(); it != model.end(); ++it) {
            if (std::get<0>(*it) == r && std::get<1>(*it) == c)
                return it;
        }
        return model.end();
    };
    for (int step = 0; step < 20000; ++step) {
        const std::int64_t r = pick(12), c = pick(9);
        const int op = pick(100);
        if (op < 45) {
            const SpreadStyle* found = cache.find(r, c);
            const auto it = modelFind(r, c);
            ASSERT_EQ(found != nullptr, it != model.end()) << "step " << step;
            if (found) {
                ASSERT_EQ(found->indent, std::get<2>(*it)) << "step " << step;
                model.splice(model.begin(), model, it);
            }
        } else if (op < 90) {
            const int v = pick(8);
            EXPECT_EQ(cache.store(r, c, values[std::size_t(v)]).indent, v);
            if (const auto it = modelFind(r, c); it != model.end())
                model.erase(it);
            if (std::int64_t(model.size()) >= kLimit)
                model.pop_back();
            model.emplace_front(r, c, v);
        } else {
            std::function<bool(std::int64_t, std::int64_t)> drop;
            if (op < 93) {
                cache.erase(r, c);
                drop = [r, c](std::int64_t a, std::int64_t b) { return a == r && b == c; };
            } else if (op < 96) {
                cache.eraseRow(r);
                drop = [r](std::int64_t a, std::int64_t) { return a == r; };
            } else if (op < 98) {
                cache.eraseColumn(c);
                drop = [c](std::int64_t, std::int64_t b) { return b == c; };
            } else if (op < 99) {
                cache.eraseIf([r](std::int64_t a, std::int64_t) { return a <= r; });
                drop = [r](std::int64_t a, std::int64_t) { return a <= r; };
            } else {
                cache.clear();
                drop = [](std::int64_t, std::int64_t) { return true; };
            }
            model.remove_if([&drop](const auto& e) { return drop(std::get<0>(e), std::get<1>(e)); });
        }
        ASSERT_EQ(cache.count(), std::int64_t(model.size())) << "step " << step;
    }
}

TEST(CellStyleCacheSlots, CombinationsAreFoundByTheirLayerNumbers) {
    SpreadCellStyleCache cache(4);
    SpreadCellStyleCache::LayerIds ids{};
    EXPECT_EQ(cache.combination(ids), nullptr);
    SpreadStyle style;
    style.setIndent(4);
    const QSharedDataPointer<SpreadStyle> value = SpreadStyleTable::share(std::move(style)).value;
    cache.storeCombination(ids, value);
    ASSERT_NE(cache.combination(ids), nullptr);
    EXPECT_EQ(cache.combination(ids)->constData(), value.constData());
    SpreadCellStyleCache::LayerIds other = ids;
    other[LAYER_AUTOMERGE] = 1;
    EXPECT_EQ(cache.combination(other), nullptr) << "every layer counts, the last one too";
    cache.clear();
    EXPECT_EQ(cache.combination(ids), nullptr);
}

} // namespace
} // namespace jex::test

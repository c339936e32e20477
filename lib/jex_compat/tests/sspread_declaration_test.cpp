// The spreadsheet control's declaration: its members, their declared types and access, the
// declaration order, the methods' argument counts and modifiers, and the class's own fields.

#include <jex_compat/objects/sspread_base_object.h>

#include <jexrt/runtime/class_spec.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>

namespace jex::test {
namespace {

using objects::compatible::SSpreadBaseObject;

std::string str(const symbol_t& s) {
    return s.str().toStdString();
}

// A type's text with its nullability, which the runtime's own text leaves out.
std::string typeText(const TypeInfo& type) {
    return type.toString().toStdString() + (type.isNullable() ? "?" : "");
}
std::string typeText(const char16_t* text) {
    return typeText(TypeInfo::fromStringLiteral(text, std::char_traits<char16_t>::length(text)));
}

TEST(SpreadDeclaration, HoldsEachPropertyWithItsDeclaredTypeAndAccess) {
    const ClassSpec& spec = SSpreadBaseObject::spec();
    const auto& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), 214u);
    // Read-write and read-only counts by declared type.
    const struct {
        const char16_t* type;
        std::size_t readWrite, readOnly;
    } counts[] = {{u"int", 45, 11}, {u"int?", 31, 1}, {u"bool", 43, 1}, {u"bool?", 21, 0}, {u"str", 21, 0},
                  {u"str?", 21, 0}, {u"num?", 9, 0},  {u"_prim", 6, 0}, {u"?", 4, 0}};
    for (const auto& c : counts) {
        std::size_t rw = 0, ro = 0;
        for (const PropertySpec& p : properties)
            if (typeText(p.type()) == typeText(c.type))
                (p.isWritable() ? rw : ro)++;
        EXPECT_EQ(rw, c.readWrite) << typeText(c.type);
        EXPECT_EQ(ro, c.readOnly) << typeText(c.type);
    }
    std::set<std::string> readOnly;
    for (const PropertySpec& p : properties) {
        EXPECT_TRUE(p.isReadable()) << str(p.name());
        EXPECT_TRUE(p.candidates().empty());
        if (!p.isWritable())
            readOnly.insert(str(p.name()));
    }
    EXPECT_EQ(readOnly, (std::set<std::string>{"ActiveCol", "ActiveRow", "DataColCnt", "DataRowCnt", "IsBlockSelected",
                                               "MaxTextCellHeight", "MaxTextCellWidth", "SelBlockCol", "SelBlockCol2",
                                               "SelBlockRow", "SelBlockRow2", "SelectionCount", "TypeComboBoxCount"}));
    // Alphabetical ignoring case, "Active" last.
    EXPECT_EQ(str(properties.front().name()), "ActiveCellHighlightStyle");
    EXPECT_EQ(str(properties[1].name()), "ActiveCol");
    EXPECT_EQ(str(properties[properties.size() - 2].name()), "Value");
    EXPECT_EQ(str(properties.back().name()), "Active");
    const auto at = [&](const char* name) {
        for (std::size_t i = 0; i < properties.size(); ++i)
            if (str(properties[i].name()) == name)
                return i;
        return properties.size();
    };
    EXPECT_LT(at("SelBlockRow2"), at("SelectBlockOptions"));
    EXPECT_LT(at("ScrollBars"), at("ScrollBarShowMax"));
}

TEST(SpreadDeclaration, HoldsEachMethodInOrderWithItsArgumentCounts) {
    const ClassSpec& spec = SSpreadBaseObject::spec();
    const auto& methods = spec.methods(false);
    ASSERT_EQ(methods.size(), 107u);
    EXPECT_EQ(str(methods[0].name()), "AddCellSpan");
    EXPECT_EQ(str(methods[94].name()), "TypeComboBoxRemoveItem");
    std::vector<std::string> tail;
    for (std::size_t i = 95; i < methods.size(); ++i)
        tail.push_back(str(methods[i].name()));
    EXPECT_EQ(tail, (std::vector<std::string>{"ColUserSortIndicator", "ColWidth", "MaxTextColWidth", "MaxTextRowHeight",
                                              "RowHeight", "SortKey", "SortKeyOrder", "TypeCheckPicture", "<<", ">>",
                                              "SetCursor", "ResetCursor"}));
    std::map<std::string, const MethodSpec*> byName;
    for (const MethodSpec& m : methods)
        byName[str(m.name())] = &m;
    const struct {
        const char* name;
        std::uint64_t min, max;
        std::size_t signatures;
    } args[] = {{"Sort", 5, 7, 1},          {"ExportToExcelEx", 3, 4, 2},   {"SaveExcel2007File", 3, 5, 1},
                {"ColWidth", 1, 1, 1},      {"ExportRangeToHTMLEx", 11, 11, 1}, {"SetCellBorder", 7, 7, 2},
                {"ClipboardCopy", 0, 0, 1}, {"LoadTextFile", 5, 5, 2},      {"<<", 1, 1, 1}};
    for (const auto& a : args) {
        ASSERT_TRUE(byName.count(a.name)) << a.name;
        EXPECT_EQ(byName[a.name]->minArgs(), a.min) << a.name;
        EXPECT_EQ(byName[a.name]->maxArgs(), a.max) << a.name;
        EXPECT_EQ(byName[a.name]->signatures().size(), a.signatures) << a.name;
    }
    for (const MethodSpec& m : methods) {
        const std::string name = str(m.name());
        const auto expected = name == "<<"   ? 0x40400u
                              : name == ">>" ? 0x40401u
                                             : 0u;
        EXPECT_EQ(std::uint32_t(m.modifiers()), expected) << name;
    }
}

TEST(SpreadDeclaration, IsOneHiddenPlaceableClassBuiltOnce) {
    const ClassSpec* first = nullptr;
    const ClassSpec* second = nullptr;
    std::thread a([&] { first = &SSpreadBaseObject::spec(); });
    std::thread b([&] { second = &SSpreadBaseObject::spec(); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    const ClassSpec& spec = *first;
    EXPECT_EQ(spec.name().str().toStdString(), "JEX::Compatible::V51::Extension5::SSpreadBase");
    EXPECT_EQ(spec.super().str().toStdString(), "JEX::Common::UI::FocusObject");
    ASSERT_EQ(spec.mixins().size(), 2u);
    EXPECT_EQ(spec.mixins()[0].str().toStdString(), "JEX::Compatible::V51::Standard::FocusObject");
    EXPECT_EQ(spec.mixins()[1].str().toStdString(), "JEX::Compatible::V51::System::GenericEventHookDropped");
    EXPECT_TRUE(spec.apiInfo().isHidden());
    EXPECT_TRUE(spec.isIdePlaceable());
    EXPECT_TRUE(spec.methods(true).empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.defaultPropertyName().empty());
}

} // namespace
} // namespace jex::test

// The design rules read from class metadata along the base chain, the path lookup of the
// designer, symbol checks and script string literals.

#include "designer_support.h"
#include "widgets_app_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/design_utils.h>

#include <QTabWidget>
#include <QWidget>

#include <cmath>

namespace jex::test {
namespace {

using Object = Reference::Local<IJEXObject>;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

using DesignUtilsTest = DesignerTest;

TEST_F(DesignUtilsTest, ClassesWithoutRulesAppendResizeAndArrayButNeitherMoveNorName) {
    const Class& plain = cls(SpecDraft(u"T::Plain").with(ClassFeature::Cloneable));
    const Object parent = child(root(), plain, u"form1");
    const Object object = child(parent, plain, u"a");
    EXPECT_TRUE(DesignUtils::isAppendable(parent, plain));
    EXPECT_TRUE(DesignUtils::isResizable(object));
    EXPECT_TRUE(DesignUtils::isArrayable(object));
    EXPECT_FALSE(DesignUtils::isMovable(object));
    EXPECT_FALSE(DesignUtils::isNamingAvailable(plain));
    EXPECT_FALSE(DesignUtils::isRubberbandAvailable(object));
    // Without a parent nothing moves, resizes or becomes an array.
    const Object orphan = make(plain, u"o");
    EXPECT_FALSE(DesignUtils::isResizable(orphan));
    EXPECT_FALSE(DesignUtils::isArrayable(orphan));
}

TEST_F(DesignUtilsTest, TheNearestClassOnTheChainDecides) {
    const Class& fixed = cls(SpecDraft(u"T::Fixed").meta(u"ide.move.allow", false).meta(u"ide.naming.allow", true));
    const Class& free = cls(SpecDraft(u"T::Free").base(u"T::Fixed").meta(u"ide.move.allow", true));
    const Class& again = cls(SpecDraft(u"T::Again").base(u"T::Free").meta(u"ide.move.allow", false));
    const Object parent = child(root(), fixed, u"form1");
    EXPECT_FALSE(DesignUtils::isMovable(child(parent, fixed, u"a")));
    EXPECT_TRUE(DesignUtils::isMovable(child(parent, free, u"b")));
    EXPECT_FALSE(DesignUtils::isMovable(child(parent, again, u"c")));
    // A key the derived class lacks is read from the base.
    EXPECT_TRUE(DesignUtils::isNamingAvailable(again));
}

TEST_F(DesignUtilsTest, AWrongValueTypeIsABrokenContract) {
    const Class& wrong = cls(SpecDraft(u"T::Wrong").meta(u"ide.move.allow", 1));
    const Object parent = child(root(), wrong, u"form1");
    EXPECT_THROW(DesignUtils::isMovable(child(parent, wrong, u"a")), std::bad_any_cast);
}

TEST_F(DesignUtilsTest, IntegersAreReadInEitherWidth) {
    const Class& narrow = cls(SpecDraft(u"T::Narrow").meta(u"ide.child.count", std::int32_t(2)));
    const Class& wide = cls(SpecDraft(u"T::Wide").meta(u"ide.child.count", std::int64_t(3)));
    EXPECT_EQ(DesignUtils::readRule<int>(narrow, u"ide.child.count", 0), 2);
    EXPECT_EQ(DesignUtils::readRule<long long>(narrow, u"ide.child.count", 0), 2);
    EXPECT_EQ(DesignUtils::readRule<int>(wide, u"ide.child.count", 0), 3);
    EXPECT_EQ(DesignUtils::readRule<long long>(wide, u"ide.child.count", 0), 3);
}

TEST_F(DesignUtilsTest, MaxCountLimitsTheLimitedClassesTogether) {
    const Class& form = cls(SpecDraft(u"T::Form"));
    const Class& other = cls(SpecDraft(u"T::Other"));
    struct Case {
        int limit;
        int existing;
        int added;
        bool appendable;
    };
    const Case cases[] = {{1, 1, 1, false}, {1, 0, 1, true}, {1, 0, 2, false}, {0, 3, 3, true}, {-1, 3, 3, true},
                          {2, 1, 1, true}};
    int n = 0;
    for (const Case& c : cases) {
        const std::u16string name = u"T::Frame" + std::u16string(1, char16_t(u'a' + n++));
        const Class& frame = cls(SpecDraft(name.c_str()).meta(u"ide.child.max.count", c.limit)
                                     .meta(u"ide.child.max.class", qn(u"T::Form")));
        const Object parent = child(root(), frame, name.c_str() + 3);
        for (int i = 0; i < c.existing; ++i)
            child(parent, form, std::u16string(u"f" + std::u16string(1, char16_t(u'0' + i))).c_str());
        const std::vector<const Class*> forms(std::size_t(c.added), &form);
        EXPECT_EQ(DesignUtils::isAppendable(parent, forms), c.appendable) << c.limit << " " << c.existing << " " << c.added;
        EXPECT_TRUE(DesignUtils::isAppendable(parent, std::vector<const Class*>{&other, &other}));
    }
}

TEST_F(DesignUtilsTest, ChildAllowRestrictsOnlyDisplayObjects) {
    cls(SpecDraft(u"JEX::Common::UI::DisplayObject"));
    const Class& button = cls(SpecDraft(u"T::Button").base(u"JEX::Common::UI::DisplayObject"));
    const Class& label = cls(SpecDraft(u"T::Label").base(u"JEX::Common::UI::DisplayObject"));
    const Class& timer = cls(SpecDraft(u"T::Timer"));
    const Class& box = cls(SpecDraft(u"T::Box").meta(u"ide.child.allow", qn(u"T::Button")));
    const Object parent = child(root(), box, u"box");
    EXPECT_TRUE(DesignUtils::isAppendable(parent, button));
    EXPECT_FALSE(DesignUtils::isAppendable(parent, label));
    EXPECT_TRUE(DesignUtils::isAppendable(parent, timer));
    // By names: every name must be registered.
    EXPECT_TRUE(DesignUtils::isAppendable(context(), parent, {qn(u"T::Button")}));
    EXPECT_FALSE(DesignUtils::isAppendable(context(), parent, {qn(u"T::Button"), qn(u"T::Missing")}));
}

TEST_F(DesignUtilsTest, AbstractHiddenAndRefusedClassesAreNeverAppended) {
    const Class& host = cls(SpecDraft(u"T::Host"));
    const Object parent = child(root(), host, u"host");
    SpecDraft hidden(u"T::Hidden");
    hidden.api = ApiInfo(ApiVersion(1), ApiVersion(ApiVersion::never), ApiVersion(ApiVersion::never),
                         ApiVersion(ApiVersion::never));
    const Class& h = cls(hidden);
    EXPECT_FALSE(DesignUtils::isAppendable(parent, h));
    EXPECT_FALSE(DesignUtils::isAppendable(h));
    EXPECT_FALSE(DesignUtils::isNamingAvailable(h));
    EXPECT_FALSE(DesignUtils::isAppendable(parent, cls(SpecDraft(u"T::Abstract").with(ClassFeature::Abstract))));
    EXPECT_FALSE(DesignUtils::isAppendable(parent, cls(SpecDraft(u"T::No").meta(u"ide.append.allow", false))));
    EXPECT_FALSE(DesignUtils::isAppendable(parent, cls(SpecDraft(u"T::Picky").meta(u"ide.parent.allow", qn(u"T::Else")))));
    EXPECT_TRUE(DesignUtils::isAppendable(parent, cls(SpecDraft(u"T::Fits").meta(u"ide.parent.allow", qn(u"T::Host")))));
}

TEST_F(DesignUtilsTest, MovingClassesUnderAParent) {
    const Class& still = cls(SpecDraft(u"T::Still").meta(u"ide.child.move.allow", false));
    const Class& mover = cls(SpecDraft(u"T::Mover").meta(u"ide.move.allow", true));
    const Object parent = child(root(), still, u"p");
    EXPECT_TRUE(DesignUtils::isMovable(parent, std::vector<const Class*>{}));
    EXPECT_FALSE(DesignUtils::isMovable(parent, std::vector<const Class*>{&mover}));
    const Object open = child(root(), mover, u"q");
    EXPECT_TRUE(DesignUtils::isMovable(open, std::vector<const Class*>{&mover}));
    EXPECT_FALSE(DesignUtils::isMovable(Object(), std::vector<const Class*>{}));
}

TEST_F(DesignUtilsTest, PathLookup) {
    LogRecorder log;
    // A path that names nothing is an answer, not a fault: debug detail, never a warning.
    const auto warnings = [&] { return log.find(LogLevel::Warning, LogType::Other, QStringLiteral("findObjectByPathName")); };
    const auto details = [&] { return log.find(LogLevel::Debug, LogType::Other, QStringLiteral("findObjectByPathName")); };
    const Class& plain = cls(SpecDraft(u"T::Plain"));
    const Object form = child(root(), plain, u"form1");
    const Object button = child(form, plain, u"ok");
    EXPECT_EQ(DesignUtils::findObjectByPathName(context(), string_t(u"root")).get(), root().get());
    EXPECT_EQ(DesignUtils::findObjectByPathName(context(), string_t(u"root.FORM1.ok")).get(), button.get());
    EXPECT_FALSE(DesignUtils::findObjectByPathName(context(), string_t(u"Root.form1")));
    EXPECT_TRUE(details().empty());
    // ".." anywhere is an empty segment that names no child.
    EXPECT_FALSE(DesignUtils::findObjectByPathName(context(), string_t(u"root..form1")));
    EXPECT_FALSE(DesignUtils::findObjectByPathName(context(), string_t(u"a..b")));
    ASSERT_EQ(details().size(), 1u);
    EXPECT_TRUE(details()[0].contains(QStringLiteral("findObjectByPathName: object not found, pathName=root..form1")));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(DesignUtilsTest, PathLookupIntoArrays) {
    const Class& plain = cls(SpecDraft(u"T::Plain"));
    const Object form = child(root(), plain, u"form1");
    const Reference::Local<TestHolder> holder = holderOf(plain, u"items");
    form->appendChild(holder, sym(u"items"), Handle::Id());
    const Object first = make(plain, u"items");
    holder->add(first);
    const auto find = [&](const char16_t* path) { return DesignUtils::findObjectByPathName(context(), string_t(path)); };
    EXPECT_EQ(find(u"root.form1.items[]").get(), static_cast<IJEXObject*>(holder.get()));
    EXPECT_EQ(find(u"root.form1.items[0]").get(), first.get());
    EXPECT_EQ(find(u"root.form1.items[x]").get(), first.get());
    EXPECT_FALSE(find(u"root.form1.items[1]"));
    EXPECT_EQ(DesignUtils::arraySize(first), 1);
    EXPECT_EQ(DesignUtils::arraySize(form), -1);
}

TEST_F(DesignUtilsTest, CommonClassIsTheNearestSharedBase) {
    const Class& base = cls(SpecDraft(u"T::Base"));
    const Class& left = cls(SpecDraft(u"T::Left").base(u"T::Base"));
    const Class& right = cls(SpecDraft(u"T::Right").base(u"T::Base"));
    EXPECT_EQ(DesignUtils::getCommonClass(std::vector<Object>{make(left), make(right)}), &base);
    EXPECT_EQ(DesignUtils::getCommonClass(std::vector<Object>{make(left)}), &left);
    EXPECT_EQ(DesignUtils::getCommonClass(std::vector<Object>{}), nullptr);
}

class DesignVisibilityTest : public DesignerTest {
protected:
    DesignVisibilityTest() : display(displayClass(SpecDraft(u"T::Display"))) {
        top.resize(200, 200);
        top.show();
    }
    Object shown(const Object& parent, const Class& c, const char16_t* name, QWidget* widget) {
        const Object object = child(parent, c, name);
        static_cast<ScaledObject&>(*object).shown = widget;
        object->_addRootDirectNodeFlag();
        return object;
    }

    const Class& display;
    QWidget top;
};

TEST_F(DesignVisibilityTest, ShownObjectsAndTheirDigits) {
    auto* panelWidget = new QWidget(&top);
    auto* buttonWidget = new QWidget(panelWidget);
    auto* labelWidget = new QWidget(panelWidget);
    const Object panel = shown(root(), display, u"panel", panelWidget);
    const Object button = shown(panel, display, u"button", buttonWidget);
    const Object label = shown(panel, display, u"label", labelWidget);
    for (QWidget* w : {panelWidget, buttonWidget, labelWidget})
        w->show();
    EXPECT_EQ(DesignUtils::getObjectWidget(button), buttonWidget);
    EXPECT_TRUE(DesignUtils::isDesignVisible(button));
    EXPECT_EQ(str(DesignUtils::getObjectHierarchicalVisibility(panel)), "111");
    labelWidget->hide();
    EXPECT_FALSE(DesignUtils::isDesignVisible(label));
    EXPECT_EQ(str(DesignUtils::getObjectHierarchicalVisibility(panel)), "110");
    // Objects without widget, name or editing are not shown and take no digit.
    const Object plain = child(panel, cls(SpecDraft(u"T::Plain")), u"plain");
    EXPECT_FALSE(DesignUtils::isDesignVisible(plain));
    EXPECT_EQ(DesignUtils::getObjectWidget(plain), nullptr);
    EXPECT_TRUE(DesignUtils::getObjectHierarchicalVisibility(plain).empty());
    const Object fixed = child(panel, display, u"fixed");
    static_cast<ScaledObject&>(*fixed).shown = new QWidget(panelWidget);
    EXPECT_FALSE(DesignUtils::isDesignVisible(fixed));
    EXPECT_EQ(str(DesignUtils::getObjectHierarchicalVisibility(panel)), "110");
}

TEST_F(DesignVisibilityTest, ATabPageShowsOnlyWhileSelected) {
    const Class& frame = displayClass(SpecDraft(u"JEX::Common::UI::TabFrame").property(u"value"));
    const Class& form = displayClass(SpecDraft(u"JEX::Common::UI::TabForm"));
    auto* tabs = new QTabWidget(&top);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("a"));
    tabs->addTab(second, QStringLiteral("b"));
    tabs->show();
    const Object tabFrame = shown(root(), frame, u"tabs", tabs);
    const Object page1 = shown(tabFrame, form, u"p1", first);
    const Object page2 = shown(tabFrame, form, u"p2", second);
    struct Case {
        long long value;
        int current;
        bool firstShown;
    };
    for (const Case& c : {Case{1, 0, false}, Case{0, 1, true}, Case{-1, 1, false}, Case{5, 0, true}}) {
        testObject(tabFrame).stored = Variant(Primitive::Integer(c.value));
        tabs->setCurrentIndex(c.current);
        // QTabWidget shows only the current page; the rule is read against the value.
        first->setVisible(true);
        second->setVisible(true);
        EXPECT_EQ(DesignUtils::isDesignVisible(page1), c.firstShown) << c.value;
        EXPECT_EQ(DesignUtils::isDesignVisible(page2), !c.firstShown) << c.value;
    }
}

TEST(DesignUtilsSymbolTest, OneIdentifierOnly) {
    EXPECT_TRUE(DesignUtils::isValidSymbol(sym(u"abc")));
    EXPECT_TRUE(DesignUtils::isValidSymbol(sym(u"_a1")));
    for (const char16_t* text : {u"if", u"function", u"a b", u"", u"1", u"a+b", u"# c"})
        EXPECT_FALSE(DesignUtils::isValidSymbol(sym(text))) << str(string_t(text));
}

TEST(DesignUtilsSymbolTest, StringLiterals) {
    const std::pair<std::u16string, const char*> cases[] = {
        {u"", R"("")"},
        {u"\x07", R"("\x07")"},
        {u"\x1f", R"("\x1f")"},
        {u"\r\n\t", R"("\r\n\t")"},
        {u"a\"b\\c", R"("a\"b\\c")"},
        {u"\u00e9 ", "\"\u00e9 \""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(DesignUtils::getStringJexFormula(string_t(c.first.c_str()))), c.second);
}

TEST(DesignUtilsScaleTest, NaNIsUnequalToItself) {
    ScaleFactor nan(std::nan(""), 1.0);
    EXPECT_NE(nan, nan);
    ScaleFactor s(2.0, 4.0);
    s /= ScaleFactor(2.0, 2.0);
    EXPECT_EQ(s, ScaleFactor(1.0, 2.0));
}

} // namespace
} // namespace jex::test

// The style class's members for native code: the accessor families, whether the class fits
// the data, re-typing by the cell type, applying one style onto another and the input mode.

#include "ui_script_support.h"

#include <jex_ui_spread/objects/spread_style_check_box_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/class.h>

#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadStyleMembers : public UiScript {
protected:
    SpreadStyleMembers() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    Reference::Local<SpreadStyleObject> plain() {
        return SpreadStyleObject::createObject(context(), constants::None, symbol_t());
    }
    static const SpreadStyle* data(const Reference::Local<SpreadStyleObject>& object) {
        return &std::as_const(*object).style();
    }
};

TEST_F(SpreadStyleMembers, AccessorsSetClearAndTest) {
    const Reference::Local<SpreadStyleObject> style = plain();
    EXPECT_EQ(style->dispLines(), 6);
    EXPECT_FALSE(style->isSpecifiedDispLines());
    style->setDispLines(9);
    EXPECT_TRUE(style->isSpecifiedDispLines());
    style->clearDispLines();
    EXPECT_FALSE(style->isSpecifiedDispLines());
    EXPECT_EQ(style->dispLines(), 9) << "clearing keeps the value";
    style->setTopBorderColor(QColor(Qt::red));
    EXPECT_EQ(style->topBorderColor(), QColor(Qt::red));
    style->setPicture(7);
    EXPECT_EQ(style->pictureSingle(), 7);
    style->setPictureDown(std::vector<std::int64_t>{});
    EXPECT_EQ(style->pictureDownSingle(), -1);
    style->setFont(QFont());
    EXPECT_FALSE(style->isSpecifiedFont()) << "a font with nothing set explicitly";
    style->setBgColor(QColor(0, 0, 0, 0));
    EXPECT_TRUE(style->isSpecifiedBgColor());
    EXPECT_EQ(style->patternType(), 0);
    style->clearPatternType();
    EXPECT_FALSE(style->isSpecifiedBgColor());
    EXPECT_FALSE(style->isSpecifiedCellType());
    EXPECT_FALSE(style->isSpecifiedSubType());
}

TEST_F(SpreadStyleMembers, CreateObjectPicksTheClassOfTheCellType) {
    const Reference::Local<SpreadStyleObject> none = plain();
    EXPECT_FALSE(none->isSpecifiedCellType());
    EXPECT_TRUE(none->cellTypeIsOk());
    EXPECT_EQ(none->createObject().get(), none.get());
    const Reference::Local<SpreadStyleObject> nine =
        SpreadStyleObject::createObject(context(), constants::CellType(9), symbol_t());
    EXPECT_EQ(nine->cellTypeOfType(), constants::None);
    EXPECT_EQ(nine->cellType(), 9);
    EXPECT_FALSE(nine->cellTypeIsOk());
    const Reference::Local<SpreadStyleObject> box =
        SpreadStyleObject::createObject(context(), constants::CheckBox, symbol_t(string_t(u"Big")));
    EXPECT_EQ(box->cellTypeOfType(), constants::CheckBox);
    EXPECT_TRUE(box->cellTypeIsOk());
}

// A plain object whose data names a check box becomes a check-box object sharing the data
// until either writes.
TEST_F(SpreadStyleMembers, ReTypingSharesTheDataUntilAWrite) {
    const Reference::Local<SpreadStyleObject> source = plain();
    source->style().setCellType(constants::CheckBox);
    source->setIndent(3);
    EXPECT_FALSE(source->cellTypeIsOk());
    const Reference::Local<SpreadStyleObject> retyped = source->createObject();
    ASSERT_TRUE(retyped);
    EXPECT_NE(retyped.get(), source.get());
    EXPECT_EQ(retyped->cellTypeOfType(), constants::CheckBox);
    EXPECT_TRUE(retyped->cellTypeIsOk());
    EXPECT_EQ(data(retyped), data(source));
    retyped->setIndent(4);
    EXPECT_EQ(source->indent(), 3);
}

TEST_F(SpreadStyleMembers, AssigningStyles) {
    const Reference::Local<SpreadStyleObject> a = plain();
    const Reference::Local<SpreadStyleObject> b = plain();
    a->setIndent(1);
    b->setIndent(2);
    b->setTextWrap(true);
    a->assignSpecified(b);
    EXPECT_EQ(data(a), data(b)) << "a superset is shared whole";
    const Reference::Local<SpreadStyleObject> c = plain();
    c->setRotation(5);
    c->setIndent(9);
    c->assignSpecified(b);
    EXPECT_EQ(c->indent(), 2);
    EXPECT_EQ(c->rotation(), 5);
    EXPECT_TRUE(c->textWrap());
    const Reference::Local<SpreadStyleObject> d = plain();
    d->setIndent(7);
    d->setTextWrap(false);
    const SpreadStyle* before = data(d);
    d->assignUnspecified(b);
    EXPECT_EQ(data(d), before) << "nothing to fill";
    d->assignUnspecified(c);
    EXPECT_EQ(d->indent(), 7);
    EXPECT_EQ(d->rotation(), 5);
    EXPECT_FALSE(d->textWrap());
}

TEST_F(SpreadStyleMembers, TheInputModeForScripts) {
    const Reference::Local<SpreadStyleObject> style = plain();
    style->setInputMode(3);
    EXPECT_EQ(style->inputModeVariant().toInteger(), 3);
    style->setInputMode(QRegularExpression(QStringLiteral("[a-z]+")));
    const Variant pattern = style->inputModeVariant();
    ASSERT_TRUE(pattern.isReference());
    EXPECT_NE(pattern.object(), nullptr);
    EXPECT_EQ(style->inputMode(), INPUTMODE_REGEX);
}

TEST_F(SpreadStyleMembers, TheValidatorTakesTheSpecialValue) {
    const Validator validator = SpreadStyleObject::IntegerRangeOrSpecialValueOrNull(0, 5, -1);
    EXPECT_TRUE(validator.isValidValue(context(), Variant(Primitive::Integer(-1))));
    EXPECT_TRUE(validator.isValidValue(context(), Variant(Primitive::Null())));
    EXPECT_TRUE(validator.isValidValue(context(), Variant(Primitive::Integer(5))));
    EXPECT_FALSE(validator.isValidValue(context(), Variant(Primitive::Integer(6))));
    EXPECT_FALSE(validator.isValidValue(context(), Variant(Primitive::Integer(-2))));
}

} // namespace
} // namespace jex::test

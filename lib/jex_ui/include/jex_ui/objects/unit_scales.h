#pragma once

// The base scales that a form or the root gives every visible object below it, and the
// script's members that set them: a change reaches the descendants at the owner's next sync.

#include <jex_ui/objects/container_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/scale_factor.h>

namespace jex::objects::ui {

class UnitScales {
public:
    // `announced` makes the first sync pass both scales on, changed or not.
    explicit UnitScales(bool announced = false) : mGeometryDirty(announced), mFontDirty(announced) {}

    const ScaleFactor& geometry() const { return mGeometry; }
    double font() const { return mFont; }

    // True when the scale changed, so that the owner asks for a sync.
    bool setGeometry(const ScaleFactor& scale) {
        if (scale == mGeometry)
            return false;
        mGeometry = scale;
        mGeometryDirty = true;
        return true;
    }
    bool setFont(double scale) {
        if (scale == mFont)
            return false;
        mFont = scale;
        mFontDirty = true;
        return true;
    }

    // The same scales, both passed on at the next sync (a clone's).
    UnitScales announcedCopy() const {
        UnitScales copy(true);
        copy.mGeometry = mGeometry;
        copy.mFont = mFont;
        return copy;
    }

    // At the owner's sync: every descendant's frame or font is applied again after a change.
    void sync(ContainerObject& owner) {
        if (mGeometryDirty) {
            mGeometryDirty = false;
            owner.invalidateDescendantGeometry();
        }
        if (mFontDirty) {
            mFontDirty = false;
            owner.invalidateDescendantFonts();
        }
    }

    // The members "<prefix>horizontalScale", "<prefix>verticalScale" and "<prefix>fontScale"
    // of the owner's class, from the API version given; they read the owner's `unitScales()`
    // and write through its `setUnitGeometryScale` and `setUnitFontScale`.
    template <typename Owner>
    static void registerMembers(Class& cls, const char16_t* prefix, int api) {
        const auto of = [](IJEXObject* o) -> Owner& { return *static_cast<Owner*>(o); };
        const auto number = [](double value) { return Variant(Primitive::Number(value)); };
        const auto name = [prefix](const char16_t* member) {
            return symbol_t(string_t(QString::fromUtf16(prefix) + QString::fromUtf16(member)));
        };
        cls.registerMemberProperty(
            name(u"horizontalScale"), api,
            [of, number](IJEXObject* o) { return number(of(o).unitScales().geometry().horizontal); },
            [of](IJEXObject* o, Variant&& v) {
                Owner& owner = of(o);
                owner.setUnitGeometryScale(ScaleFactor(v.toNumber(), owner.unitScales().geometry().vertical));
            },
            TypeInfo::Number(false), NodeType::Normal);
        cls.registerMemberProperty(
            name(u"verticalScale"), api,
            [of, number](IJEXObject* o) { return number(of(o).unitScales().geometry().vertical); },
            [of](IJEXObject* o, Variant&& v) {
                Owner& owner = of(o);
                owner.setUnitGeometryScale(ScaleFactor(owner.unitScales().geometry().horizontal, v.toNumber()));
            },
            TypeInfo::Number(false), NodeType::Normal);
        cls.registerMemberProperty(
            name(u"fontScale"), api, [of, number](IJEXObject* o) { return number(of(o).unitScales().font()); },
            [of](IJEXObject* o, Variant&& v) { of(o).setUnitFontScale(v.toNumber()); }, TypeInfo::Number(false),
            NodeType::Normal);
    }

private:
    ScaleFactor mGeometry;
    double mFont = 1.0;
    bool mGeometryDirty;
    bool mFontDirty;
};

} // namespace jex::objects::ui

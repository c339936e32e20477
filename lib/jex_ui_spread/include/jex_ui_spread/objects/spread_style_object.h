#pragma once

// The script class "JEX::Common::Spread::SpreadStyle": one cell style for scripts. It holds its
// style value copy-on-write, so clones share it until either side writes, and objects of equal
// styles share one value through SpreadStyleTable once a sheet takes or reads them; a property
// that the style does not specify reads null, and assigning null clears it.

#include <jex_ui_spread/extras/spread_style.h>
#include <jex_ui_spread/objects/spread_style_accessors.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/validator.h>

#include <QSharedDataPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace jex::objects::spread {

namespace constants {
enum CellType : std::uint8_t { Text = 0, Label = 1, ComboBox = 2, CheckBox = 3, Button = 4, None = 255 };
} // namespace constants

class SpreadStyleObject : public core::Object {
public:
    SpreadStyleObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SpreadStyleObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // How a cell, a line or a sheet owns its style object: one strong reference from the
    // script object that owns the sheet (the holder). A copy holds the same style object
    // through a new reference from the same holder; a move hands the reference over.
    class CStrongRef {
    public:
        CStrongRef() = default;
        CStrongRef(const IJEXObject& holder, const Reference::Local<SpreadStyleObject>& style);
        CStrongRef(const CStrongRef& other);
        CStrongRef(CStrongRef&& other) noexcept = default;
        CStrongRef& operator=(const CStrongRef& other);
        CStrongRef& operator=(CStrongRef&& other) noexcept = default;
        ~CStrongRef();

        void reset(Handle::Id holder, Handle::Id target);
        void reset() { mRecord.reset(); }
        bool empty() const { return !mRecord; }
        // Empty when there is no style object or it no longer exists.
        Reference::Local<SpreadStyleObject> get() const;
        // The style object without a reference of its own, null as get() is empty: for reading
        // while the holder keeps it (no script runs in between).
        const SpreadStyleObject* peek() const;
        // The holder becomes `holder`, which holds a clone of the style object of its own.
        void changeStrongHolder(const IJEXObject& holder);

    private:
        // Only a held style has a record, so an empty holder (most cells) is one pointer.
        struct Record {
            Handle::Id holder;
            Reference::Strong<SpreadStyleObject> style;
        };
        std::unique_ptr<Record> mRecord;
    };

    // The cell type the object's class stands for.
    virtual constants::CellType cellTypeOfType() const { return constants::None; }

    // The mutable form copies a shared value first (so a write changes this object alone) and
    // forgets the value's shared number; reading never copies.
    SpreadStyle& style() {
        mSharedId = 0;
        return *mStyle;
    }
    const SpreadStyle& style() const { return *mStyle.constData(); }
    // The number of the object's value in the table of shared styles (never 0). The object
    // then holds the table's copy, so objects of equal styles store their value once; a
    // reference to the value read before stays valid only until this is next asked.
    std::uint32_t sharedStyleId() const;

    JEX_SPREAD_STYLE_OBJECT_ACCESSORS
    constants::CellType cellType() const { return constants::CellType(style().cellType); }
    bool isSpecifiedCellType() const { return style().isSpecified(styleMask(STYLE_CELLTYPE)); }
    const symbol_t& styleSubType() const { return style().subType; }
    bool isSpecifiedSubType() const { return style().isSpecified(styleMask(STYLE_SUBTYPE)); }
    InputMode inputMode() const { return style().inputMode; }
    const QRegularExpression& inputModeRegex() const { return style().inputModeRegex; }
    void setInputMode(InputMode mode) { style().setInputMode(mode); }
    void setInputMode(const QRegularExpression& expression) { style().setInputMode(expression); }
    JEX_SPREAD_STYLE_TEST_AND_CLEAR(InputMode, STYLE_INPUTMODE)
    // The first picture id, -1 when there is none; a single id sets a list of one.
    std::int64_t pictureSingle() const { return style().picture.empty() ? -1 : style().picture.front(); }
    std::int64_t pictureDownSingle() const { return style().pictureDown.empty() ? -1 : style().pictureDown.front(); }
    void setPicture(std::int64_t id) { style().setPicture(std::vector<std::int64_t>{id}); }
    void setPictureDown(std::int64_t id) { style().setPictureDown(std::vector<std::int64_t>{id}); }
    // A solid background: the pattern's background colour and pattern type 1 (0 for fully
    // transparent black); specified only with both.
    QColor bgColor() const { return style().patternBgColor.color(); }
    void setBgColor(const QColor& color);
    void clearBgColor();
    bool isSpecifiedBgColor() const;

    // The class fits the data: its cell type and its sub-type (unspecified: none and empty).
    bool cellTypeIsOk() const;
    // A new object of the cell type's class with that sub-type; a type without a class of its
    // own gives the plain class holding the type.
    static Reference::Local<SpreadStyleObject> createObject(ActorContext& context, constants::CellType type,
                                                            const symbol_t& subType);
    // This object when its class fits its data, else an object of the fitting class sharing
    // this one's data.
    Reference::Local<SpreadStyleObject> createObject() const;
    // What a style property takes: the style object a value references, or none.
    static Reference::Local<SpreadStyleObject> referencedBy(const Variant& value);
    // What a style property reads: the object, or null for none.
    static Variant toVariant(const Reference::Local<SpreadStyleObject>& style);
    // Every property the other specifies overlays this style / fills what this one lacks.
    void assignSpecified(Reference::Local<SpreadStyleObject> other);
    void assignUnspecified(Reference::Local<SpreadStyleObject> other);
    // The input mode for scripts: a RegexPattern for an expression, else the mode number.
    Variant inputModeVariant() const;

    // Null or an integer in [minimum, maximum]; the second also takes the special value.
    static Validator IntegerRangeOrNull(std::int64_t minimum, std::int64_t maximum);
    static Validator IntegerRangeOrSpecialValueOrNull(std::int64_t minimum, std::int64_t maximum,
                                                      std::int64_t special);

    // The list and picture properties of the cell-type classes; a value that is no iterable
    // object (or, for pictures, not a single value where one is allowed) raises
    // MethodAccess_InvalidArgs naming this class and the member.
    Variant propList() const;
    void setPropList(const Variant& value);
    Variant propPicture() const;
    Variant propPictureDown() const;
    void setPropPicture(const Variant& value, bool allowSingle);
    void setPropPictureDown(const Variant& value, bool allowSingle);

    // Writes the style element only when the style specifies something.
    void saveToXmlNode(QXmlStreamWriter& writer, const QString& name) const;

protected:
    void onCloning(IJEXObject& target) const override;
    void setCellType(constants::CellType type) { style().setCellType(type); }
    void clearCellType() { style().clearSpecified(styleMask(STYLE_CELLTYPE)); }

    // The pieces the cell-type classes bind their properties with.
    static constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static std::unique_ptr<Class> makeClassOf(ActorContext& context, const ClassSpec& spec,
                                              Reference::Local<IJEXObject> (*make)(ActorContext&, const Class&,
                                                                                   const symbol_t&));
    static SpreadStyleObject& of(IJEXObject* object) { return *static_cast<SpreadStyleObject*>(object); }
    // A script property over the style: null unless every bit of the mask is specified;
    // assigning null clears them.
    using Getter = std::function<Variant(const SpreadStyleObject&)>;
    using Setter = std::function<void(SpreadStyleObject&, const Variant&)>;
    // since: the API version the property is declared with.
    static void bindProperty(Class& cls, const char16_t* name, std::uint64_t mask, Getter get, Setter set,
                             std::int64_t since = 1);
    // The plain kinds: a flag, a text, and an integer field of any width (8-bit fields read
    // back signed, as the script constants are small).
    static void bindBoolean(Class& cls, const char16_t* name, SpreadStyleBit bit, bool (*get)(const SpreadStyle&),
                            void (SpreadStyle::*set)(bool));
    static void bindString(Class& cls, const char16_t* name, SpreadStyleBit bit, string_t SpreadStyle::*field,
                           void (SpreadStyle::*set)(const string_t&));
    // "text" and "textPosition", the caption of the button and the check box.
    static void bindCaption(Class& cls);
    template <typename Field>
    static void bindInteger(Class& cls, const char16_t* name, SpreadStyleBit bit, Field SpreadStyle::*field,
                            void (SpreadStyle::*set)(std::int64_t), std::int64_t since = 1) {
        bindProperty(
            cls, name, styleMask(bit),
            [field](const SpreadStyleObject& self) {
                const Field value = self.style().*field;
                return Variant(Primitive::Integer(sizeof(Field) == 1 ? std::int64_t(std::int8_t(value))
                                                                     : std::int64_t(value)));
            },
            [set](SpreadStyleObject& self, const Variant& value) { (self.style().*set)(value.toInteger()); }, since);
    }

private:
    Variant pictureArray(const std::vector<std::int64_t>& ids) const;
    static std::vector<std::int64_t> pictureIds(const Variant& value, bool allowSingle, const char16_t* member);

    // Both change when the value is shared, which reading (a const object) may do.
    mutable QSharedDataPointer<SpreadStyle> mStyle;
    mutable std::uint32_t mSharedId = 0;

    JEX_CORE_CLASS_GLUE(SpreadStyleObject)
};

} // namespace jex::objects::spread

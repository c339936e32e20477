#pragma once

// The script class "JEX::Common::Spread::SpreadHeader": a handle on the row header or the
// column header band of one Spread object. It holds no settings of its own: every read goes to
// the band's settings in the sheet, every write changes them in place, asks for the band's
// refresh and empties the Spread's undo history. Scripts get one from the Spread's rowHeader
// and columnHeader properties only; it holds its Spread weakly.

#include <jex_ui_spread/extras/spread_line.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/reference.h>

#include <QColor>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::spread {

class SpreadHeader;
class SpreadObject;

class SpreadHeaderObject : public core::Object {
public:
    enum class Type : std::int64_t { Row = 1, Column = 2 };

    SpreadHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadHeaderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A new header object of the band, bound to the Spread.
    static Reference::Local<SpreadHeaderObject> make(const Reference::Local<SpreadObject>& spread, Type type);

    void setSpread(const Reference::Local<SpreadObject>& spread);
    // The Spread, or an empty reference once it is gone.
    Reference::Local<SpreadObject> spreadIfAlive() const { return mSpread.toLocal(); }
    Type type() const { return mType; }

    // The band's settings: the changing form asks for the band's refresh first.
    SpreadHeader& header();
    const SpreadHeader& header() const;

    std::int64_t autoText() const;
    void setAutoText(std::int64_t value);
    QColor bgColor() const;
    void setBgColor(const QColor& value);
    QColor fgColor() const;
    void setFgColor(const QColor& value);
    bool visible() const;
    void setVisible(bool value);
    // A column header's width and a row header's height always read 0 and ignore what is set.
    std::int64_t width() const;
    void setWidth(std::int64_t value);
    std::int64_t height() const;
    void setHeight(std::int64_t value);
    std::int64_t verticalAlign() const;
    void setVerticalAlign(std::int64_t value);

    Variant fncMerge(std::vector<Variant>&& args);
    Variant fncUnMerge(std::vector<Variant>&& args);
    Variant fncGetMergeIndex(std::vector<Variant>&& args) const;
    Variant fncGetMergeCount(std::vector<Variant>&& args) const;

private:
    // The live Spread; ObjectAccess_InvalidReference when it is gone or was never given.
    Reference::Local<SpreadObject> spread() const;
    void update();
    // The 1-based position argument checked against the band's line count; 0-based line.
    std::int64_t mergeLine(const Variant& position, const char16_t* method) const;

    Reference::Weak<SpreadObject> mSpread;
    Type mType = Type::Row;

    JEX_CORE_CLASS_GLUE(SpreadHeaderObject)
};

} // namespace jex::objects::spread

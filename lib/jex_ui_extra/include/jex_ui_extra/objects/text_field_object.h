#pragma once

// The script class "JEX::Common::Printing::TextField": the text cell of print forms. It shows
// its value, formatted by its declared type, in a label on the form and draws it into a
// page's SVG: background and border at the cell's size, then the text eight times enlarged
// between marker rectangles that the print form's conversion turns into a clip and a scale.

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <memory>

class QPainter;

namespace jex::objects::printing {

class TextFieldObject : public ui::DisplayObject {
public:
    TextFieldObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~TextFieldObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Draws the field at (x, y, width, height) of the painter's device coordinates;
    // suppressText leaves out the text. passThrough is the caller's own value.
    virtual void SvgRender(QPainter* painter, std::int64_t passThrough, std::int64_t x, std::int64_t y,
                           std::int64_t width, std::int64_t height, bool suppressText);

    // SvgRender with another text in the field's place (a row of the field's record array
    // that has no record of its own).
    void SvgRenderText(QPainter* painter, std::int64_t passThrough, std::int64_t x, std::int64_t y, std::int64_t width,
                       std::int64_t height, bool suppressText, const QString& text);
    // Whether the field is a text field that formats a number (a Number or Fixed one), which a
    // table copied in gives a number cell's stored value, not the text the cell shows.
    static bool readsNumber(const ui::DisplayObject* field);
    // What the field would show for a cell text.
    QString displayText(const string_t& text) const;

    // Records and regions put cell texts in as string values.
    void setValue(const string_t& text);
    const Primitive& value() const { return mValue; }
    void setTitle(const QString& title) override;
    void setWidth(std::int64_t width) override;

    QLabel* textLabel() const { return mTextLabel.data(); }

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    QString optionalStyle() const override;
    void updateFont() override;
    void updateValue();

    // The three rules that give a label of this name no border and the field's text colours.
    QString textRules(const QString& objectName) const;

private:
    std::int64_t horizontalAlign() const { return mHorizontalAlign; }
    std::int64_t verticalAlign() const { return mVerticalAlign; }
    void setHorizontalAlign(std::int64_t align);
    void setVerticalAlign(std::int64_t align);
    void setAlignment(Qt::Alignment keep, Qt::Alignment flag);
    void setValueVariant(const Variant& value);

    Primitive mValue;
    string_t mFormat;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mVerticalAlign = 0;
    QString mTextObjectName;
    QPointer<QLabel> mFrameLabel;
    QPointer<QLabel> mTextLabel;

    JEX_CORE_CLASS_GLUE(TextFieldObject)
};

} // namespace jex::objects::printing

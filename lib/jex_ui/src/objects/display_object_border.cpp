// The display object's border: the border kinds of the script constants (standard and
// previous-generation forms), the style-sheet fragment of a border at the object's scale,
// and the border setters.

#include <jex_ui/objects/display_object.h>

#include "base/ui_values.h"

#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

#include <QTextStream>

#include <array>

namespace jex::objects::ui {

namespace {

using Table = std::array<BorderInfo, 14>;

// Index = border kind + 1; in the previous generation's form line and padding make 2 pixels.
Table makeBorderTable(bool compat) {
    const QColor dark(Qt::darkGray), light(Qt::lightGray), white(Qt::white), black(Qt::black);
    Table table = {{
        {BorderStyle::NONE, 0, 0, QColor(), 0},    {BorderStyle::INSET, 2, 0, dark, 0},
        {BorderStyle::OUTSET, 2, 0, dark, 0},      {BorderStyle::GROOVE, 2, 0, light, 0},
        {BorderStyle::RIDGE, 2, 0, light, 0},      {BorderStyle::SOLID, 1, 0, dark, 0},
        {BorderStyle::GROOVE, 2, 0, white, 0},     {BorderStyle::GROOVE, 2, 0, dark, 0},
        {BorderStyle::RIDGE, 2, 0, dark, 0},       {BorderStyle::SOLID, 1, 0, black, 0},
        {BorderStyle::DASHED, 2, 0, black, 0},     {BorderStyle::DOTTED, 2, 0, black, 0},
        {BorderStyle::INSET, 1, 0, dark, 0},       {BorderStyle::OUTSET, 1, 0, dark, 0},
    }};
    if (compat)
        for (BorderInfo& entry : table)
            if (entry.width != 0)
                entry.padding = 2 - entry.width;
    return table;
}

const Table& borderTable(bool compat) {
    static const Table standard = makeBorderTable(false);
    static const Table previous = makeBorderTable(true);
    return compat ? previous : standard;
}

const char* styleWord(BorderStyle style) {
    static const char* const words[] = {"none",         "dotted", "dashed", "solid", "double", "dot-dash",
                                        "dot-dot-dash", "groove", "ridge",  "inset", "outset"};
    const auto index = std::int64_t(style);
    JEX_ASSERT_X(index >= 0 && index < 11, "a border style is one of the eleven styles");
    return words[index];
}

} // namespace

const BorderInfo& DisplayObject::borderTypeToBorderInfo(const ActorContext& context, std::int64_t type) {
    const Table& table = borderTable(context.isCompatMode());
    const std::int64_t index = type + 1;
    JEX_ASSERT_X(0 <= index && index < std::int64_t(table.size()),
                 "0 <= index && index < borderTypeToBorderInfoTable.size()");
    return table[std::size_t(index)];
}

std::int64_t DisplayObject::borderInfoToBorderType(const ActorContext& context, const BorderInfo& border) {
    const Table& table = borderTable(context.isCompatMode());
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == border)
            return std::int64_t(i) - 1;
    return -2;
}

QString DisplayObject::borderInfoToStyleSheet(const BorderInfo& border) const {
    const ScaleFactor scale = totalGeometryScale();
    const double m = std::min(scale.horizontal, scale.vertical);
    const double w = double(border.width), p = double(border.padding), r = double(border.radius);
    const double W = w * m, Wh = w * scale.horizontal, Wv = w * scale.vertical;
    const double P = p * m, Ph = p * scale.horizontal, Pv = p * scale.vertical;
    const double R = r * m;
    QString text;
    QTextStream s(&text);
    s << "border: " << number(W) << "px " << styleWord(border.style) << ' ' << border.color.name(QColor::HexArgb)
      << "; padding: " << number(P) << "px; ";
    if (Wh != W)
        s << "border-left-width: " << number(Wh) << "px; border-right-width: " << number(Wh) << "px; ";
    if (Wv != W)
        s << "border-top-width: " << number(Wv) << "px; border-bottom-width: " << number(Wv) << "px; ";
    if (Ph != P)
        s << "padding-left: " << number(Ph) << "px; padding-right: " << number(Ph) << "px; ";
    if (Pv != P)
        s << "padding-top: " << number(Pv) << "px; padding-bottom: " << number(Pv) << "px; ";
    if (R > 0)
        s << "border-radius: " << number(R) << "px; ";
    s.flush();
    return text;
}

void DisplayObject::setBorder(const BorderInfo& border) {
    mBorder = border;
    mBorderStyle = borderInfoToStyleSheet(border);
    if (mInactiveBgColorStyle.isEmpty())
        setInactiveBgColor(QBrush(QColor::fromRgba(0)));
    updateStyleSheet();
}

void DisplayObject::setBorder(std::int64_t type) {
    if (type == kBorderStandard) {
        mBorderStyle.clear();
        updateStyleSheet();
        return;
    }
    setBorder(borderTypeToBorderInfo(context(), type));
}

} // namespace jex::objects::ui

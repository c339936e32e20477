// The compatibility sheet's look and its compatibility properties: the setters and what each
// carries into the library sheet, header colours and style sheets, the row header's computed
// width, scroll bars, frozen columns and the selection colour that follows the focus.

#include <jex_compat/globals.h>
#include <jex_compat/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/display_interface.h>
#include <jexrt/runtime/property.h>

#include <QApplication>
#include <QHeaderView>

#include <cmath>
#include <limits>

namespace jex::objects::compatible {

using core::sym;

namespace {

QColor indexedColor(ActorContext& context, std::int64_t index, const QColor& fallback) {
    return index > 0 ? QColor::fromRgb(QRgb(colorTableValue(context, index))) : fallback;
}

QString backgroundText(const QColor& color) {
    if (color.isValid() && color.rgba() != 0)
        return QStringLiteral("background-color: ") + color.name(QColor::HexArgb) + QStringLiteral(";");
    return QStringLiteral("background-color: #F0F0F0;");
}

const QString kBorders = QStringLiteral("border-top: 1px solid #FFFFFF; border-left: 1px solid #FFFFFF; "
                                        "border-right: 1px solid #BDBDBD; border-bottom: 1px solid #BDBDBD; ");

// The library's scroll-bar value for HScroll × 3 + VScroll.
constexpr std::int64_t kScrollValues[9] = {0, 8, 12, 16, 1, 4, 18, 2, 6};

} // namespace

void SpreadObject::checkRange(std::int64_t value, std::int64_t low, std::int64_t high,
                              const char16_t* property) const {
    if (value < low || value > high)
        throw exceptions::SYS::PropertyAccess_OutOfRange(cls().name(), symbol_t(string_t(property)));
}

void SpreadObject::notifyIfChanged(bool notify, bool changed, const char16_t* property) {
    if (notify && changed && !isBeforeFirstSync())
        notifyChange(symbol_t(string_t(property)));
}

bool SpreadObject::compatShowLabel() const {
    return sheet().columnHeader().visible();
}

bool SpreadObject::compatShowNumber() const {
    return sheet().rowHeader().visible();
}

void SpreadObject::setCompatCursorColor(std::int64_t value, bool notify) {
    const bool changed = value != mCursorColor;
    mCursorColor = value;
    notifyIfChanged(notify, changed, u"CursorColor");
    setCursorColor(value);
    setSelectedFgColor(value == 0 ? QColor(Qt::white) : QColor(Qt::black));
    regSyncUpdate();
}

void SpreadObject::setCompatHorizontalAlign(std::int64_t value, bool notify) {
    const bool changed = value != mHorizontalAlign;
    mHorizontalAlign = value;
    notifyIfChanged(notify, changed, u"HorizontalAlign");
}

void SpreadObject::setCompatHScroll(std::int64_t value, bool notify) {
    const bool changed = value != mHScroll;
    mHScroll = value;
    notifyIfChanged(notify, changed, u"HScroll");
    compatUpdateScrollBar();
}

void SpreadObject::setCompatVScroll(std::int64_t value, bool notify) {
    const bool changed = value != mVScroll;
    mVScroll = value;
    notifyIfChanged(notify, changed, u"VScroll");
    compatUpdateScrollBar();
}

void SpreadObject::setCompatLabelColor(std::int64_t value, bool notify) {
    const bool changed = value != mLabelColor;
    mLabelColor = value;
    notifyIfChanged(notify, changed, u"LabelColor");
    sheet().columnHeader().setFgColor(indexedColor(context(), value, Qt::black));
    if (!isBeforeFirstSync())
        regSyncUpdateColumnHeader();
}

void SpreadObject::setCompatLabelBgColor(std::int64_t value, bool notify) {
    const bool changed = value != mLabelBgColor;
    mLabelBgColor = value;
    notifyIfChanged(notify, changed, u"LabelBgColor");
    sheet().columnHeader().setBgColor(indexedColor(context(), value, Qt::white));
    // The corner button takes the column header's background.
    updateStyleSheet();
    if (!isBeforeFirstSync())
        regSyncUpdateColumnHeader();
}

void SpreadObject::setCompatNumberColor(std::int64_t value, bool notify) {
    const bool changed = value != mNumberColor;
    mNumberColor = value;
    notifyIfChanged(notify, changed, u"NumberColor");
    sheet().rowHeader().setFgColor(indexedColor(context(), value, Qt::black));
    if (!isBeforeFirstSync())
        regSyncUpdateRowHeader();
}

void SpreadObject::setCompatNumberBgColor(std::int64_t value, bool notify) {
    const bool changed = value != mNumberBgColor;
    mNumberBgColor = value;
    notifyIfChanged(notify, changed, u"NumberBgColor");
    sheet().rowHeader().setBgColor(indexedColor(context(), value, Qt::white));
    if (!isBeforeFirstSync())
        regSyncUpdateRowHeader();
}

void SpreadObject::setCompatLockColumns(std::int64_t value, bool notify) {
    checkRange(value, 0, std::numeric_limits<std::int64_t>::max(), u"LockColumns");
    const bool changed = value != mLockColumns;
    mLockColumns = value;
    notifyIfChanged(notify, changed, u"LockColumns");
    if (!isBeforeFirstSync())
        compatUpdateLockColumns();
}

void SpreadObject::setCompatRowLabelMode(std::int64_t value, bool notify) {
    checkRange(value, 0, 1, u"RowLabelMode");
    const bool changed = value != mRowLabelMode;
    mRowLabelMode = value;
    notifyIfChanged(notify, changed, u"RowLabelMode");
    if (!isBeforeFirstSync())
        compatRebuildRowHeader();
}

void SpreadObject::setCompatRowLabelWidth(std::int64_t value, bool) {
    checkRange(value, 0, 32767, u"RowLabelWidth");
    mRowLabelWidth = value;
    sheet().rowHeader().setWidth(value);
    setRowHeaderWidth(value);
}

void SpreadObject::setCompatSelectionMode(std::int64_t value, bool notify) {
    checkRange(value, 0, 2, u"SelectionMode");
    const bool changed = value != mSelectionMode;
    mSelectionMode = value;
    notifyIfChanged(notify, changed, u"SelectionMode");
    setOperationMode(value == 0 ? 6 : value == 1 ? 7 : 3);
}

void SpreadObject::setCompatShowLabel(bool value, bool notify) {
    const bool changed = value != compatShowLabel();
    sheet().columnHeader().setVisible(value);
    notifyIfChanged(notify, changed, u"ShowLabel");
    regSyncUpdateColumnHeader();
}

void SpreadObject::setCompatShowNumber(bool value, bool notify) {
    const bool changed = value != compatShowNumber();
    sheet().rowHeader().setVisible(value);
    notifyIfChanged(notify, changed, u"ShowNumber");
    regSyncUpdateRowHeader();
}

void SpreadObject::setCompatUseKeyBreak(bool value, bool notify) {
    const bool changed = value != mUseKeyBreak;
    mUseKeyBreak = value;
    notifyIfChanged(notify, changed, u"UseKeyBreak");
}

void SpreadObject::compatUpdateScrollBar() {
    const std::int64_t index = mHScroll * 3 + mVScroll;
    setScroll(ui::constants::ScrollBarType(index >= 0 && index < 9 ? kScrollValues[index] : 0));
}

void SpreadObject::compatUpdateSelectedBgColor() {
    const bool active = (QGuiApplication::applicationState() & Qt::ApplicationActive) != 0;
    const bool focused = widget() && QApplication::focusWidget() == widget();
    setSelectedBgColor(active && focused ? QColor(Qt::darkBlue) : QColor(Qt::darkGray));
    regSyncUpdate();
}

void SpreadObject::compatUpdateLockColumns() {
    std::int64_t freeze = mLockColumns != 0 ? maxColumns() : 0;
    std::int64_t count = 0;
    for (std::int64_t i = 0; i < maxColumns(); ++i) {
        spread::SpreadLine* line = sheet().editColumn(i);
        if (line->visible() && ++count == mLockColumns)
            freeze = i + 1;
        line->setResizable(count > mLockColumns);
    }
    if (lockColumns() != freeze)
        setLockColumns(freeze);
    regSyncUpdateColumnHeader();
}

void SpreadObject::compatRebuildRowHeader() {
    for (const Reference::Local<SpreadRowObject>& row : rowObjects())
        setRow(row, RowTitle, false);
    if (sheet().rowHeader().width() == 0)
        regSyncUpdateRowHeader();
    regSyncUpdate();
}

std::int64_t SpreadObject::calcRowHeaderWidth() {
    if (!sheet().rowHeader().visible())
        return 0;
    if (mRowLabelWidth != 0)
        return mRowLabelWidth;
    double digits = 2;
    if (mRowLabelMode == 0) {
        std::int64_t n = 999;
        const Variant last = fncGetLastDisplayedCell({});
        if (last.isReference() && last.object()) {
            const Property::Accessor row = last.object()->property(sym(u"row"), -1);
            const std::int64_t r = row ? row.get().toInteger() : 0;
            if (r >= 999)
                n = r + 1;
        }
        digits = std::floor(std::log10(double(n)));
    }
    const QFont font = scaledFont();
    const double bold = font.weight() > 50 ? 1 : 0;
    const double px = font.pointSize() == -1 ? font.pixelSize() : std::round(font.pointSizeF() * 1.333);
    return std::int64_t((px * 0.41 + bold) * digits + (px * 1.11 + bold) * 1.5);
}

void SpreadObject::updateFont() {
    spread::SpreadObject::updateFont();
    compatUpdateDefaultStyle();
}

void SpreadObject::compatUpdateDefaultStyle() {
    if (const Reference::Local<spread::SpreadStyleObject> style = defaultStyle())
        style->setFont(font());
    const QFont scaled = scaledFont();
    setRowHeaderFont(scaled);
    setColumnHeaderFont(scaled);
    setRowHeaderMinimumWidth(calcRowHeaderWidth());
    sheet().invalidateCellStyleCache(-1, -1);
    updateCellType(-1, -1);
    regSyncUpdate();
}

double SpreadObject::totalFontScale() const {
    const double s = scale();
    if (s <= 0)
        return ui::FocusObject::totalFontScale();
    const LocalReference parent = getParent();
    if (const auto* display = dynamic_cast<const IJEXDisplayObject*>(parent.get()))
        return s * display->totalFontScale();
    return s;
}

std::int64_t SpreadObject::colorNumberProperty(const symbol_t& name) {
    const Property::Accessor accessor = property(name, -1);
    if (!accessor)
        return 0;
    const Variant value = accessor.get();
    return value.isInteger() || value.isNumber() ? value.toInteger() : 0;
}

void SpreadObject::setBgColor(const QBrush& brush) {
    spread::SpreadObject::setBgColor(brush);
    const std::int64_t value = colorNumberProperty(sym(u"BgColor"));
    for (const Reference::Local<SpreadRowObject>& row : rowObjects())
        row->setBgColor(value, true, true);
}

void SpreadObject::setFgColor(const QColor& color) {
    ui::FocusObject::setFgColor(color);
    const std::int64_t value = colorNumberProperty(sym(u"FgColor"));
    for (const Reference::Local<SpreadRowObject>& row : rowObjects())
        row->setFgColor(value, true, true);
}

QBrush SpreadObject::standardBgColor() const {
    return QBrush(Qt::white);
}

QString SpreadObject::additionalStyle() const {
    return spread::SpreadObject::additionalStyle() + QStringLiteral(" background: #FFFFFF; ");
}

QString SpreadObject::optionalStyle() const {
    // The corner's rules need the object's own selector, which it may not have yet.
    const QString& id = computedStyleSheetIdentifier();
    if (id.isEmpty())
        return ui::FocusObject::optionalStyle();
    return ui::FocusObject::optionalStyle() + QStringLiteral(" #") + id +
           QStringLiteral(" QTableCornerButton::section {") + backgroundText(sheet().columnHeader().bgColor()) +
           kBorders + QStringLiteral("} #") + id + QStringLiteral(":disabled { background-color: #FFFFFF; } ");
}

void SpreadObject::updateRowColumnHeader(QHeaderView* header, const spread::SpreadHeader& settings, bool rowHeader) {
    header->setVisible(settings.visible());
    if (settings.visible()) {
        const QString background = backgroundText(settings.bgColor());
        header->setStyleSheet(QStringLiteral("QHeaderView::section {") + background + kBorders +
                              (rowHeader ? QStringLiteral("padding-left: -2px; padding-right: -2px; ")
                                         : QStringLiteral("padding-top: -2px; padding-bottom: -2px; ")) +
                              QStringLiteral("text-align: center center; } QHeaderView::section:checked {") +
                              background + QStringLiteral(" } QHeaderView { background: #FFFFFF; }"));
    }
    regSyncUpdate();
}

} // namespace jex::objects::compatible

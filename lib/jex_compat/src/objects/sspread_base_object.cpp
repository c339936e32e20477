// The spreadsheet control's frame: construction over its QSpreadCom, the defaults of a fresh
// control, cell addressing with text, value, formula and clip text, the first readers, and the
// helpers, errors and warnings that every accessor shares.

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/objects/exception_object.h>
#include <jex_compat/globals.h>
#include <jex_compat/widgets/qspread_com.h>

#include "objects/sspread_cell_types.h"
#include "widgets/spread_library.h"

#include <jex_core/xlsx/xlsx_worksheet.h>

#include <jex/logging/log.h>

#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/local_calendar.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/reference_manager.h>

#include <QLocale>
#include <QPalette>

#include <cstring>
#include <vector>

namespace jex::objects::compatible {

namespace {

const char16_t* spreadChars(const string_t& text) {
    return reinterpret_cast<const char16_t*>(text.q_str().utf16());
}

SS_COLORREF spreadNativeColour(const QColor& c) {
    return SSpreadBaseObject::colorRefOf(c);
}

// The object a grid message is for, while it lives: the grid window outlives its actor while
// it is torn down, and its last messages then reach no one.
Reference::Local<SSpreadBaseObject> receiverOf(Handle::Id id) {
    if (!ReferenceManager::isValidReferenceManagerId(id.tag()))
        return Reference::Local<SSpreadBaseObject>();
    return Reference::Local<SSpreadBaseObject>(id);
}

} // namespace

SSpreadBaseObject::SSpreadBaseObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::FocusObject(context, cls, name) {
    // A missing library or window ends the construction: no object without its grid.
    auto* frame = new QSpreadCom();
    mWidget = frame;
    setWidget(frame);
    const Handle::Id id = handleId();
    QObject::connect(
        frame, &QSpreadCom::onMessage, frame,
        [id](std::uint32_t message, std::uint64_t wParam, std::int64_t lParam, std::int64_t& result) {
            const Reference::Local<SSpreadBaseObject> object = receiverOf(id);
            return object && answerInContext(object->context(), false,
                                             [&] { return object->onMessage(message, wParam, lParam, result); });
        },
        Qt::DirectConnection);
    QObject::connect(
        frame, &QSpreadCom::onMessageAfter, frame,
        [id](std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
            const Reference::Local<SSpreadBaseObject> object = receiverOf(id);
            if (object)
                runInContext(object->context(), [&] { object->onMessageAfter(message, wParam, lParam); });
        },
        Qt::DirectConnection);
    reset();
}

SSpreadBaseObject::~SSpreadBaseObject() = default;

SS_HWND SSpreadBaseObject::window() const {
    return mWidget ? mWidget->nativeWindow() : nullptr;
}

const SpreadLibrary* SSpreadBaseObject::lib() const {
    return mWidget ? &mWidget->library() : nullptr;
}

void SSpreadBaseObject::resetValues() {
    mCol = mRow = -1;
    mCol2 = mRow2 = 0;
    mBlockMode = false;
    mAppearance = 0;
    mProcessDelete = 0;
    mColMove = mRowMove = PendingMove();
    mTypeComboBoxIndex = 0;
    mSortKeys.fill(-1);
    mSortKeyOrders.fill(1);
    mCursorType = 1;
    mCursorIcon.reset();
}

void SSpreadBaseObject::reset() {
    resetValues();
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    SS_HWND w = window();
    l->SSSetUnitType(w, 2);
    SS_FONT font{};
    font.height = 13;
    font.charSet = 128;
    const char16_t face[] = u"MS PGothic";
    std::memcpy(font.face, face, sizeof(face));
    l->SSSetFont(w, -1, -1, &font, 1);
    const QPalette palette = mWidget->palette();
    const SS_COLORREF buttonFace = spreadNativeColour(palette.color(QPalette::Button));
    const SS_COLORREF dark = spreadNativeColour(palette.color(QPalette::Dark));
    const SS_COLORREF light = spreadNativeColour(palette.color(QPalette::Light));
    l->SSSetShadowColor(w, buttonFace, spreadNativeColour(palette.color(QPalette::ButtonText)), dark, light);
    // Fresh templates: every setting made through the Type… properties goes.
    mCellTypes = makeSpreadCellTypes(*l, w, {buttonFace, dark, light});
    double height = 0;
    if (l->SSGetRowHeight(w, -1, &height))
        l->SSSetRowHeight(w, 0, height);
    std::int16_t status = 0;
    std::int32_t delay = 0;
    SS_COLORREF back = 0, fore = 0;
    if (l->SSGetTextTip(w, &status, &delay, &back, &fore))
        l->SSSetTextTip(w, 1, delay, back, fore);
    l->SSSetCellNoteIndicatorShape(w, 1);
    // The eras of the Japanese calendar, each named by its short symbol and its symbol.
    const string_t japanese(QLocale(QLocale::Japanese).name());
    for (const auto& [start, symbol, shortSymbol] : context().localeManager().calendar().localCalendarTable(japanese)) {
        const SS_DATE day{start.day(), start.month(), start.year()};
        const QString name = string_t(shortSymbol).q_str() + string_t(symbol).q_str();
        l->AddNengo(&day, reinterpret_cast<const char16_t*>(name.utf16()));
    }
}

void SSpreadBaseObject::onInstancing() {
    ui::FocusObject::onInstancing();
    if (mWidget)
        mWidget->forwardKeys();
}

void SSpreadBaseObject::onCloning(IJEXObject& clone) const {
    ui::FocusObject::onCloning(clone);
}

void SSpreadBaseObject::performOnLostFocus(std::int64_t reason) {
    if (const SpreadLibrary* l = lib(); l && l->SSGetEditMode(window()))
        l->SSSetEditMode(window(), 0);
    ui::FocusObject::performOnLostFocus(reason);
}

void SSpreadBaseObject::setActive(bool active) {
    ui::FocusObject::setActive(active);
    if (mWidget)
        static_cast<QWidget*>(window())->setEnabled(active);
}

// --- addressing ---

SSpreadBaseObject::Target SSpreadBaseObject::writeTarget() const {
    const SpreadLibrary* l = lib();
    const std::int32_t maxCols = l->SSGetMaxCols(window()), maxRows = l->SSGetMaxRows(window());
    Target t{false, mCol, mRow, mCol, mRow};
    if (mBlockMode) {
        t = {true, mCol, mRow, mCol2, mRow2};
        if (t.col == -1 || t.col2 == -1) {
            t.col = 1;
            t.col2 = maxCols;
        }
        if (t.row == -1 || t.row2 == -1) {
            t.row = 1;
            t.row2 = maxRows;
        }
        return t;
    }
    if (mCol != -1 && mRow != -1)
        return t;
    t.block = true;
    if (mCol == -1) {
        t.col = 1;
        t.col2 = maxCols;
    }
    if (mRow == -1) {
        t.row = 1;
        t.row2 = maxRows;
    }
    return t;
}

template <typename Cell, typename Range>
void SSpreadBaseObject::writeCells(const char16_t* property, const string_t& text, Cell cell, Range range) {
    if (!lib())
        return;
    const Target t = writeTarget();
    if (t.block) {
        if (!range(window(), t.col, t.row, t.col2, t.row2, spreadChars(text)))
            warning_setprop(property, text, make_message(t.col, t.row, t.col2, t.row2));
    } else if (!cell(window(), t.col, t.row, spreadChars(text))) {
        warning_setprop(property, text, make_message(t.col, t.row));
    }
}

string_t SSpreadBaseObject::readCell(const char16_t* property, Getter getter) {
    if (!lib())
        return string_t();
    const std::int32_t length = getter(window(), mCol, mRow, nullptr);
    if (length <= 0)
        return string_t();
    std::vector<char16_t> buffer(std::size_t(length) + 1, u'\0');
    if (getter(window(), mCol, mRow, buffer.data()) != length) {
        warning_getprop(property, make_message(mCol, mRow));
        return string_t();
    }
    return string_t(QString::fromUtf16(buffer.data(), length));
}

string_t SSpreadBaseObject::getText() {
    return readCell(u"Text", lib() ? lib()->SSGetData : nullptr);
}

void SSpreadBaseObject::setText(const string_t& text) {
    if (lib())
        writeCells(u"Text", text, lib()->SSSetData, lib()->SSSetDataRange);
}

string_t SSpreadBaseObject::getValue() {
    return readCell(u"Value", lib() ? lib()->SSGetValue : nullptr);
}

void SSpreadBaseObject::setValue(const string_t& text) {
    if (lib())
        writeCells(u"Value", text, lib()->SSSetValue, lib()->SSSetValueRange);
}

string_t SSpreadBaseObject::getFormula() {
    if (!lib())
        return string_t();
    char16_t buffer[1024] = {};
    if (!lib()->SSGetFormula(window(), mCol, mRow, buffer, 1024))
        return string_t();
    buffer[1023] = u'\0';
    return string_t(QString::fromUtf16(buffer));
}

void SSpreadBaseObject::setFormula(const string_t& text) {
    const SpreadLibrary* l = lib();
    if (!l)
        return;
    // The last argument rebuilds the formula's dependencies.
    writeCells(
        u"Formula", text,
        [l](SS_HWND w, std::int32_t c, std::int32_t r, const char16_t* f) { return l->SSSetFormula(w, c, r, f, 1); },
        [l](SS_HWND w, std::int32_t c, std::int32_t r, std::int32_t c2, std::int32_t r2, const char16_t* f) {
            return l->SSSetFormulaRange(w, c, r, c2, r2, f, 1);
        });
}

string_t SSpreadBaseObject::readBlock(bool values) {
    if (!lib())
        return string_t();
    std::int64_t length = 0;
    char16_t* block = (values ? lib()->SSClipValueOut : lib()->SSClipOut)(window(), mCol, mRow, mCol2, mRow2, &length);
    if (!block)
        return string_t();
    // The block's stated length bounds the copy: nothing past it is read.
    const int bounded = int(std::max<std::int64_t>(0, std::min<std::int64_t>(length, INT32_MAX)));
    const string_t text(QString::fromUtf16(block, bounded));
    lib()->SSFree(block);
    return text;
}

void SSpreadBaseObject::writeBlock(bool values, const string_t& text) {
    if (lib() && !(values ? lib()->SSClipValueIn : lib()->SSClipIn)(window(), mCol, mRow, mCol2, mRow2,
                                                                    spreadChars(text), std::int64_t(text.q_str().size())))
        warning_setprop(values ? u"ClipValue" : u"Clip", text, make_message(mCol, mRow, mCol2, mRow2));
}

// --- data extent and the table interface ---

std::int64_t SSpreadBaseObject::getDataColCnt() const {
    std::int32_t cols = 0, rows = 0;
    return lib() && lib()->SSGetDataCnt(window(), &cols, &rows) ? cols : 0;
}

std::int64_t SSpreadBaseObject::getDataRowCnt() const {
    std::int32_t cols = 0, rows = 0;
    return lib() && lib()->SSGetDataCnt(window(), &cols, &rows) ? rows : 0;
}

bool SSpreadBaseObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    if (!lib())
        return false;
    // What the sheet shows, as its exports write it: a check box as "True" or "False".
    constexpr std::int32_t kCheckBoxFalse = 32;
    const auto col = std::int32_t(column + 1), r = std::int32_t(row + 1);
    const std::int32_t length = lib()->SSGetExportData(window(), col, r, kCheckBoxFalse, nullptr);
    if (length == 0)
        return true;
    if (length < 0)
        return false;
    std::vector<char16_t> buffer(std::size_t(length) + 1, u'\0');
    if (lib()->SSGetExportData(window(), col, r, kCheckBoxFalse, buffer.data()) != length)
        return false;
    value = string_t(QString::fromUtf16(buffer.data(), length));
    return true;
}

// --- first readers ---

std::int64_t SSpreadBaseObject::getActiveCol() {
    std::int32_t col = 0, row = 0;
    if (lib() && lib()->SSGetActiveCell(window(), &col, &row))
        return col;
    // A failed read answers -1 with the warning, never a value that was not read.
    warning_getprop(u"ActiveCol", string_t());
    return -1;
}

std::int64_t SSpreadBaseObject::getActiveRow() {
    std::int32_t col = 0, row = 0;
    if (lib() && lib()->SSGetActiveCell(window(), &col, &row))
        return row;
    warning_getprop(u"ActiveRow", string_t());
    return -1;
}

Variant SSpreadBaseObject::getBackColor() {
    SS_COLORREF back = 0, fore = 0;
    if (!lib() || !lib()->SSGetColor(window(), mCol, mRow, &back, &fore)) {
        warning_getprop(u"BackColor", make_message(mCol, mRow));
        return Variant();
    }
    return colorToVariant(back, kDefaultColor);
}

// --- helpers ---

string_t SSpreadBaseObject::make_message(std::optional<std::int32_t> col, std::optional<std::int32_t> row,
                                         std::optional<std::int32_t> col2, std::optional<std::int32_t> row2) {
    QString text;
    if (col)
        text += QStringLiteral(" Col=%1").arg(*col);
    if (row)
        text += QStringLiteral(" Row=%1").arg(*row);
    if (col2)
        text += QStringLiteral(" Col2=%1").arg(*col2);
    if (row2)
        text += QStringLiteral(" Row2=%1").arg(*row2);
    if (!text.isEmpty())
        text = u'(' + text + u')';
    return string_t(text);
}

string_t SSpreadBaseObject::colNumberToLetter(std::int64_t number) {
    return string_t(xlsx::columnName(number));
}

std::optional<string_t> SSpreadBaseObject::getComboBoxItemsText(const SS_CELLTYPE& record) {
    if (record.type != SS_TYPE_COMBOBOX || record.count <= 0 || !record.items)
        return std::nullopt;
    QStringList items;
    const char16_t* item = record.items;
    for (std::int32_t i = 0; i < record.count; ++i) {
        const QString text = QString::fromUtf16(item);
        items << text;
        item += text.size() + 1;
    }
    return string_t(items.join(u'\t'));
}

Variant SSpreadBaseObject::colorToVariant(SS_COLORREF color, SS_COLORREF defaultColor) {
    if (color == defaultColor || color > 0xFFFFFF)
        return Variant(Primitive::Integer(0));
    const std::int64_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    const std::int64_t argb = 0xFF000000 | red << 16 | green << 8 | blue;
    if (const std::int64_t index = colorTableIndex(context(), argb))
        return Variant(Primitive::Integer(index));
    return Variant(Primitive::String(string_t(QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper())));
}

SS_COLORREF SSpreadBaseObject::variantToColor(const Variant& value, SS_COLORREF defaultColor) {
    SS_COLORREF color = 0;
    if (stringToColor(value.toString(), color))
        return color;
    const std::int64_t number = value.toInteger();
    if (number <= 0 || number > 116)
        return defaultColor;
    return spreadNativeColour(QColor::fromRgba(QRgb(std::uint32_t(colorTableValue(context(), number)))));
}

bool SSpreadBaseObject::stringToColor(const string_t& text, SS_COLORREF& color) {
    const QColor parsed(text.q_str());
    if (!parsed.isValid())
        return false;
    color = spreadNativeColour(parsed);
    return true;
}

namespace {

// The text as a whole as a decimal number of exactly `digits` characters.
bool spreadDigits(const string_t& text, int digits, qlonglong& number) {
    bool ok = false;
    number = text.q_str().toLongLong(&ok);
    return ok && text.q_str().size() == digits;
}

} // namespace

bool SSpreadBaseObject::stringToDate(const string_t& text, SS_DATE& date) {
    qlonglong n = 0;
    if (!spreadDigits(text, 8, n))
        return false;
    date = {std::int32_t(n % 100), std::int32_t(n / 100 % 100), std::int32_t(n / 10000)};
    return true;
}

bool SSpreadBaseObject::stringToTime(const string_t& text, SS_TIME& time) {
    qlonglong n = 0;
    if (!spreadDigits(text, 6, n))
        return false;
    time = {std::int32_t(n / 10000), std::int32_t(n / 100 % 100), std::int32_t(n % 100)};
    return true;
}

namespace {

// Three numbers as zero-padded digits, the first `width` wide and the others two.
Variant spreadDigitsText(std::int32_t first, int width, std::int32_t second, std::int32_t third) {
    return Variant(Primitive::String(string_t(QStringLiteral("%1%2%3")
                                                  .arg(first, width, 10, QChar(u'0'))
                                                  .arg(second, 2, 10, QChar(u'0'))
                                                  .arg(third, 2, 10, QChar(u'0')))));
}

} // namespace

Variant SSpreadBaseObject::dateToVariant(const SS_DATE& date) {
    return spreadDigitsText(date.year, 4, date.month, date.day);
}

Variant SSpreadBaseObject::timeToVariant(const SS_TIME& time) {
    return spreadDigitsText(time.hour, 2, time.minute, time.second);
}

// --- errors and warnings ---

void SSpreadBaseObject::exception_methodarg(const char16_t* method) const {
    ExceptionObject::throwException(context(), string_t(u"EXT"), 1,
                                    string_t(QStringLiteral("%1.%2").arg(name().str().q_str(), QString::fromUtf16(method))),
                                    string_t(), string_t(), string_t());
}

void SSpreadBaseObject::exception_methoderror(const char16_t* method, const string_t& coords) const {
    ExceptionObject::throwException(context(), string_t(u"EXT"), 28, name().str(), string_t(method), coords, string_t());
}

void SSpreadBaseObject::exception_getprop(const char16_t* property, const string_t& text) const {
    ExceptionObject::throwException(context(), string_t(u"EXT"), 30, name().str(), string_t(property), text, string_t());
}

void SSpreadBaseObject::exception_propindex(const char16_t* property, std::int32_t index) const {
    ExceptionObject::throwException(context(), string_t(u"EXT"), 31, name().str(), string_t(property),
                                    string_t(QString::number(index)), string_t());
}

void SSpreadBaseObject::exception_readonlyprop(const char16_t* property) const {
    ExceptionObject::throwException(context(), string_t(u"JEX"), 308, string_t(property), string_t(), string_t(),
                                    string_t());
}

void SSpreadBaseObject::checkRange(const symbol_t& property, std::int64_t value, std::int64_t maximum) const {
    if (value < 0 || value > maximum)
        ExceptionObject::throwRangeException(context(), name(), property);
}

void SSpreadBaseObject::warning(const string_t& text) const {
    if ((context().options() & ContextOptions::DebuggingEnabled) != ContextOptions::None)
        return;
    // A digest (the dump of an unhandled exception) reads every property for display only:
    // what the library refuses then is no fault of the application's.
    if (context().isStackDigestMode())
        return;
    Log::w(LogType::ClsLib, text);
}

void SSpreadBaseObject::warning_getprop(const char16_t* property, const string_t& coords) const {
    warning(ExceptionObject::formatMessage(context(), string_t(u"EXT"), 30, name().str(), string_t(property), coords,
                                           string_t()));
}

void SSpreadBaseObject::warning_setprop(const char16_t* property, const string_t& value, const string_t& coords) const {
    warning(ExceptionObject::formatMessage(context(), string_t(u"EXT"), 29, name().str(), string_t(property), coords,
                                           value));
}

void SSpreadBaseObject::warning_methodarg(const char16_t* method, const string_t& value) const {
    const string_t call(QStringLiteral("%1.%2").arg(name().str().q_str(), QString::fromUtf16(method)));
    warning(string_t(ExceptionObject::formatMessage(context(), string_t(u"EXT"), 1, call, string_t(), string_t(),
                                                    string_t())
                         .q_str() +
                     QStringLiteral(": ") + value.q_str()));
}

} // namespace jex::objects::compatible

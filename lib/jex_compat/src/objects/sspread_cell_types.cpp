// The cell-type templates: their initial settings and the library calls that build their records.

#include "objects/sspread_cell_types.h"

#include "widgets/spread_library.h"

#include <QCryptographicHash>

namespace jex::objects::compatible {

namespace {

const char16_t* spreadTypeText(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

SSpreadBaseObject::CellType::CellType(const SpreadLibrary& lib, SS_HWND window, std::int32_t style_)
    : style(style_), mLib(lib), mWindow(window), mPictures(8) {
    mPictures.max_load_factor(1.0f);
}

SSpreadBaseObject::CellType::~CellType() = default;

const void* SSpreadBaseObject::CellType::pictureHandle(const QByteArray& bytes) {
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    std::unique_ptr<QImage>& bitmap = mPictures[digest.toStdString()];
    if (!bitmap) {
        QImage image;
        // Without alpha, as the library draws it.
        if (image.loadFromData(bytes))
            bitmap = std::make_unique<QImage>(image.convertToFormat(QImage::Format_RGB32));
    }
    return bitmap.get();
}

SSpreadBaseObject::CellTypeDate::CellTypeDate(const SpreadLibrary& lib, SS_HWND window) : CellType(lib, window, 0) {
    // The library's own settings for its locale, asked once.
    if (lib.SSSetTypeDate(window, &mRecord, 4, nullptr, nullptr, nullptr))
        settings = mRecord.date.format;
    defaultFormat = settings.format;
    defaultSeparator = settings.separator;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeDate::build() {
    mLib.SSSetTypeDate(mWindow, &mRecord, style, &settings, &min, &max);
    return mRecord;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeEdit::build() {
    mLib.SSSetTypeEdit(mWindow, &mRecord, style, maxLength, charSet, charCase);
    return mRecord;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypePic::build() {
    const QString text = defaultText.isEmpty() ? mask : mask + u'\n' + defaultText;
    mLib.SSSetTypePic(mWindow, &mRecord, style, spreadTypeText(text));
    return mRecord;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeStaticText::build() {
    mLib.SSSetTypeStaticText(mWindow, &mRecord, style);
    return mRecord;
}

SSpreadBaseObject::CellTypeTime::CellTypeTime(const SpreadLibrary& lib, SS_HWND window) : CellType(lib, window, 0) {
    if (lib.SSSetTypeTime(window, &mRecord, 0, nullptr, nullptr, nullptr))
        settings = mRecord.time.format;
    defaultSeparator = settings.separator;
    hourMode = settings.hour24 != 0;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeTime::build() {
    mLib.SSSetTypeTime(mWindow, &mRecord, style, &settings, &min, &max);
    return mRecord;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypePicture::build() {
    const void* bitmap = picture.handle(*this);
    mLib.SSSetTypePicture(mWindow, &mRecord, bitmap ? style + 2048 : style, bitmap);
    return mRecord;
}

SSpreadBaseObject::CellTypeCustom::CellTypeCustom(const SpreadLibrary& lib, SS_HWND window, std::int32_t type)
    : CellType(lib, window, 0) {
    mRecord.type = type;
}

SSpreadBaseObject::CellTypeButton::CellTypeButton(const SpreadLibrary& lib, SS_HWND window,
                                                  const std::array<SS_COLORREF, 3>& systemColors)
    : CellType(lib, window, 4), colors{systemColors[0], 0, systemColors[1], systemColors[2], 0} {}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeButton::build() {
    const void* up = picture.handle(*this);
    const void* down = pictureDown.handle(*this);
    mLib.SSSetTypeButton(mWindow, &mRecord, style, spreadTypeText(text), up, up ? 6 : 0, down, down ? 6 : 0,
                         buttonType, shadowSize, colors);
    return mRecord;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeComboBox::buildWith(const char16_t* items) {
    mLib.SSSetTypeComboBoxEx(mWindow, &mRecord, style, items, maxDrop, maxEditLen, width, 0, autoSearch);
    return mRecord;
}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeCheckBox::build() {
    const void* handles[6];
    std::int16_t types[6];
    for (int i = 0; i < 6; ++i) {
        handles[i] = pictures[i].handle(*this);
        types[i] = handles[i] ? 6 : 0;
    }
    mLib.SSSetTypeCheckBox(mWindow, &mRecord, style, spreadTypeText(text), handles, types);
    return mRecord;
}

SSpreadBaseObject::CellTypeNumeric::CellTypeNumeric(const SpreadLibrary& lib, SS_HWND window, std::int32_t type_,
                                                    double limit, std::int16_t decPlaces_)
    : CellType(lib, window, 0), type(type_), decPlaces(decPlaces_), min(-limit), max(limit) {}

const SS_CELLTYPE& SSpreadBaseObject::CellTypeNumeric::build() {
    const char16_t* dec = spreadTypeText(decimal);
    switch (type) {
    case SS_TYPE_CURRENCY_CODE:
        mLib.SSSetTypeCurrencyEx(mWindow, &mRecord, style, decPlaces, min, max, showSep, showSymbol, dec,
                                 spreadTypeText(separator), spreadTypeText(symbol), leadingZero, negStyle, posStyle, spin,
                                 spinWrap, increment);
        break;
    case SS_TYPE_NUMBER_CODE:
        mLib.SSSetTypeNumberEx(mWindow, &mRecord, style, decPlaces, min, max, showSep, dec, spreadTypeText(separator),
                               leadingZero, negStyle, spin, spinWrap, increment);
        break;
    case SS_TYPE_PERCENT_CODE:
        mLib.SSSetTypePercentEx(mWindow, &mRecord, style, decPlaces, min, max, dec, leadingZero, negStyle, spin,
                                spinWrap, increment);
        break;
    default:
        mLib.SSSetTypeScientific(mWindow, &mRecord, style, decPlaces, min, max, dec);
    }
    return mRecord;
}

SpreadCellTypes makeSpreadCellTypes(const SpreadLibrary& lib, SS_HWND w, const std::array<SS_COLORREF, 3>& buttonColors) {
    using S = SSpreadBaseObject;
    SpreadCellTypes t;
    t[SS_TYPE_DATE_CODE] = std::make_unique<S::CellTypeDate>(lib, w);
    t[SS_TYPE_EDIT_CODE] = std::make_unique<S::CellTypeEdit>(lib, w);
    t[SS_TYPE_PIC_CODE] = std::make_unique<S::CellTypePic>(lib, w);
    t[SS_TYPE_STATICTEXT_CODE] = std::make_unique<S::CellTypeStaticText>(lib, w);
    t[SS_TYPE_TIME_CODE] = std::make_unique<S::CellTypeTime>(lib, w);
    t[SS_TYPE_PICTURE_CODE] = std::make_unique<S::CellTypePicture>(lib, w);
    t[SS_TYPE_CUSTOM_CODE] = std::make_unique<S::CellTypeCustom>(lib, w, SS_TYPE_CUSTOM_CODE);
    t[SS_TYPE_BUTTON_CODE] = std::make_unique<S::CellTypeButton>(lib, w, buttonColors);
    t[SS_TYPE_COMBOBOX] = std::make_unique<S::CellTypeComboBox>(lib, w);
    t[SS_TYPE_CHECKBOX_CODE] = std::make_unique<S::CellTypeCheckBox>(lib, w);
    t[SS_TYPE_OWNERDRAW_CODE] = std::make_unique<S::CellTypeCustom>(lib, w, SS_TYPE_OWNERDRAW_CODE);
    t[SS_TYPE_CURRENCY_CODE] = std::make_unique<S::CellTypeNumeric>(lib, w, SS_TYPE_CURRENCY_CODE, 9999999.99, 2);
    t[SS_TYPE_NUMBER_CODE] = std::make_unique<S::CellTypeNumeric>(lib, w, SS_TYPE_NUMBER_CODE, 9999999.99, 2);
    t[SS_TYPE_PERCENT_CODE] = std::make_unique<S::CellTypeNumeric>(lib, w, SS_TYPE_PERCENT_CODE, 9999.99, 2);
    t[SS_TYPE_SCIENTIFIC_CODE] = std::make_unique<S::CellTypeNumeric>(lib, w, SS_TYPE_SCIENTIFIC_CODE, 1.7e308, 0);
    t[18] = std::make_unique<S::CellTypeStaticTextHeader>(lib, w);
    return t;
}

} // namespace jex::objects::compatible

#pragma once

// The spreadsheet control's cell-type templates: one per kind of cell, each keeping the settings
// of its kind between calls and rebuilding the library's cell-type record from them. A template
// with pictures keeps one bitmap per distinct picture for as long as it lives.

#include <jex_compat/objects/sspread_base_object.h>

#include <QByteArray>
#include <QImage>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace jex::objects::compatible {

struct SpreadLibrary;

class SSpreadBaseObject::CellType {
public:
    CellType(const SpreadLibrary& lib, SS_HWND window, std::int32_t style);
    virtual ~CellType();
    CellType(const CellType&) = delete;
    CellType& operator=(const CellType&) = delete;

    // Fills the record from the style and the kind's values and answers it.
    virtual const SS_CELLTYPE& build() = 0;
    // The bitmap of the picture's bytes, made once per distinct picture; null when the bytes
    // are no image (tried again next time).
    const void* pictureHandle(const QByteArray& bytes);

    std::int32_t style;

protected:
    const SpreadLibrary& mLib;
    SS_HWND mWindow;
    SS_CELLTYPE mRecord{};

private:
    std::unordered_map<std::string, std::unique_ptr<QImage>> mPictures;
};

// A picture kept by a template: its bytes, empty for none.
struct SpreadPicture {
    QByteArray bytes;
    // The bitmap and its type for the library: none and 0 without a picture, else 6.
    const void* handle(SSpreadBaseObject::CellType& owner) const {
        return bytes.isEmpty() ? nullptr : owner.pictureHandle(bytes);
    }
};

class SSpreadBaseObject::CellTypeDate : public CellType {
public:
    CellTypeDate(const SpreadLibrary& lib, SS_HWND window);
    const SS_CELLTYPE& build() override;
    SS_DATEFORMAT settings{};
    // The format and separator the library chose, restored by 99 and 0.
    std::int32_t defaultFormat = 0, defaultSeparator = 0;
    SS_DATE min{1, 1, 1900}, max{31, 12, 2099};
};

class SSpreadBaseObject::CellTypeEdit : public CellType {
public:
    CellTypeEdit(const SpreadLibrary& lib, SS_HWND window) : CellType(lib, window, 128) {}
    const SS_CELLTYPE& build() override;
    std::int32_t maxLength = 32000;
    std::int16_t charSet = 0, charCase = 1;
};

class SSpreadBaseObject::CellTypePic : public CellType {
public:
    CellTypePic(const SpreadLibrary& lib, SS_HWND window) : CellType(lib, window, 0) {}
    const SS_CELLTYPE& build() override;
    QString mask, defaultText;
};

class SSpreadBaseObject::CellTypeStaticText : public CellType {
public:
    CellTypeStaticText(const SpreadLibrary& lib, SS_HWND window, std::int32_t style = 0)
        : CellType(lib, window, style) {}
    const SS_CELLTYPE& build() override;
};

class SSpreadBaseObject::CellTypeStaticTextHeader : public CellTypeStaticText {
public:
    CellTypeStaticTextHeader(const SpreadLibrary& lib, SS_HWND window) : CellTypeStaticText(lib, window, 204) {}
};

class SSpreadBaseObject::CellTypeTime : public CellType {
public:
    CellTypeTime(const SpreadLibrary& lib, SS_HWND window);
    const SS_CELLTYPE& build() override;
    SS_TIMEFORMAT settings{};
    std::int32_t defaultSeparator = 0;
    bool hourMode = false;
    SS_TIME min{0, 0, 0}, max{23, 59, 59};
};

class SSpreadBaseObject::CellTypePicture : public CellType {
public:
    CellTypePicture(const SpreadLibrary& lib, SS_HWND window) : CellType(lib, window, 0) {}
    const SS_CELLTYPE& build() override;
    SpreadPicture picture;
};

// Kinds the library draws by itself or through the script: the record as it stands.
class SSpreadBaseObject::CellTypeCustom : public CellType {
public:
    CellTypeCustom(const SpreadLibrary& lib, SS_HWND window, std::int32_t type);
    const SS_CELLTYPE& build() override { return mRecord; }
};

class SSpreadBaseObject::CellTypeButton : public CellType {
public:
    CellTypeButton(const SpreadLibrary& lib, SS_HWND window, const std::array<SS_COLORREF, 3>& systemColors);
    const SS_CELLTYPE& build() override;
    QString text;
    SpreadPicture picture, pictureDown;
    std::int16_t buttonType = 0, shadowSize = 1;
    // Face, a colour no property changes, dark, light and text.
    SS_COLORREF colors[5] = {};
};

class SSpreadBaseObject::CellTypeComboBox : public CellType {
public:
    CellTypeComboBox(const SpreadLibrary& lib, SS_HWND window) : CellType(lib, window, 0) {}
    const SS_CELLTYPE& build() override { return buildWith(nullptr); }
    // The record with the items given, TAB-separated, or none.
    const SS_CELLTYPE& buildWith(const char16_t* items);
    std::int16_t maxDrop = 6, maxEditLen = 150, width = 0;
    std::uint8_t autoSearch = 1;
};

class SSpreadBaseObject::CellTypeCheckBox : public CellType {
public:
    CellTypeCheckBox(const SpreadLibrary& lib, SS_HWND window) : CellType(lib, window, 0) {}
    const SS_CELLTYPE& build() override;
    QString text;
    SpreadPicture pictures[6];
};

// Currency, number, percent and scientific cells share their settings.
class SSpreadBaseObject::CellTypeNumeric : public CellType {
public:
    CellTypeNumeric(const SpreadLibrary& lib, SS_HWND window, std::int32_t type, double limit, std::int16_t decPlaces);
    const SS_CELLTYPE& build() override;
    std::int32_t type;
    std::int16_t decPlaces;
    double min, max, increment = 1.1;
    bool showSep = false, showSymbol = true, spin = false, spinWrap = false;
    QString decimal, separator, symbol;
    std::uint8_t leadingZero = 0, negStyle = 0, posStyle = 0;
};

// The templates by the kinds' type codes; codes 0, 4 and 5 hold none, 18 the header cells'.
using SpreadCellTypes = std::array<std::unique_ptr<SSpreadBaseObject::CellType>, 19>;
SpreadCellTypes makeSpreadCellTypes(const SpreadLibrary& lib, SS_HWND window,
                                    const std::array<SS_COLORREF, 3>& buttonColors);

} // namespace jex::objects::compatible

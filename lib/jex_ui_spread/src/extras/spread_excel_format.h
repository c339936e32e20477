#pragma once

// The translation between workbook cell formats and the sheet's styles, and between the sheet's
// number format codes and the workbook's dialect of them. Each cache lives for one import or
// one export, so that each distinct format or style is converted once.

#include <jex_ui_spread/extras/spread_number_format_spelling.h>
#include <jex_ui_spread/extras/spread_style.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jex_core/extras/excel_document.h>

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {
class ActorContext;
}

namespace jex::objects::spread {

// What every format conversion of one import reads from the workbook.
struct SpreadExcelTheme {
    QList<QColor> colors;
    QString minorFontName;
};

// Style objects made during one import, by format hash; formats that share a hash are told
// apart by comparing them.
class SpreadExcelStyleCache {
public:
    struct Entry {
        core::ExcelFormat format;
        bool isFormula;
        Reference::Local<SpreadStyleObject> style;
    };
    std::unordered_map<std::uint32_t, std::vector<Entry>> entries;
};

using SpreadExcelFormatCache = std::map<std::pair<SpreadStyle, bool>, core::ExcelFormat>;

// A style object for a format: the cached object for its first user, clones for later ones.
// The lock is the cell's, not the style's: it takes no part.
Reference::Local<SpreadStyleObject> excelFormatToStyle(ActorContext& context, const core::ExcelFormat& format,
                                                       bool isFormula, const SpreadExcelTheme& theme,
                                                       SpreadExcelStyleCache& cache);
core::ExcelFormat styleToExcelFormat(const SpreadStyle& style, bool lock, SpreadExcelFormatCache& cache);


} // namespace jex::objects::spread

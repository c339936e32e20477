#pragma once

// Number format codes between the sheet's spelling and the workbook's: the sheet's colour names,
// numbered colours and "!" escapes against the workbook's, quoted text left as it is.

#include <QString>

#include <functional>

namespace jex::objects::spread {

// Told each piece of a format as it is passed over, in order: the piece, and whether it is a
// quoted literal.
using NumberFormatPieceObserver = std::function<void(const QString& piece, bool quoted)>;

QString excelNumberFormat(const QString& spreadFormat);
QString spreadNumberFormat(const QString& excelFormat, const NumberFormatPieceObserver& observe = {});
// The format with every piece outside double quotes replaced by `change` of it.
QString eachNotQuotedInNumberFormat(const QString& format, const std::function<QString(const QString&)>& change,
                                    const NumberFormatPieceObserver& observe = {});

} // namespace jex::objects::spread

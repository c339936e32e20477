#pragma once

// Number format codes between the sheet's spelling and the workbook's: the sheet's colour names,
// numbered colours and "!" escapes against the workbook's, quoted text left as it is.

#include <QString>

#include <functional>

namespace jex::objects::spread {

QString excelNumberFormat(const QString& spreadFormat);
QString spreadNumberFormat(const QString& excelFormat);
// The format with every piece outside double quotes replaced by `change` of it.
QString eachNotQuotedInNumberFormat(const QString& format, const std::function<QString(const QString&)>& change);

} // namespace jex::objects::spread

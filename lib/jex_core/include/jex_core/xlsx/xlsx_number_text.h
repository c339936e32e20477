#pragma once

// The text a number is written as wherever a file must give back the very double it holds:
// the shortest decimal that reads back as the same value ("0.1", "1e-300", "-0", "nan", "inf").

#include <QString>

namespace jex::xlsx {

QString numberText(double value);

} // namespace jex::xlsx

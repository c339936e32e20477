#pragma once

// Conversions between cell values and what they stand for: serial day numbers and dates in
// the two date systems, and a formula moved to another cell.

#include <QDateTime>
#include <QString>

namespace jex::xlsx {

// The 1900 system counts from 1899-12-30 and keeps the fictitious 1900-02-29 as day 60; the
// 1904 system counts from 1904-01-01.
double toSerial(const QDateTime& dateTime, bool date1904);
QDateTime fromSerial(double serial, bool date1904);

// The formula with every relative cell, row and column reference moved by the offsets, as a
// shared formula reads in the cells it covers.
QString translateFormula(const QString& formula, int rowOffset, int columnOffset);

} // namespace jex::xlsx

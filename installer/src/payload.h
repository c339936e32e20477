#pragma once

// The archive carried after the program's own bytes: the configuration, the scripts and the
// packages' files. The program ends with the archive, its length (8 bytes, little-endian) and
// a mark, so a program without one is told apart.

#include <QByteArray>
#include <QString>

#include <optional>

namespace norvane::installer {

// The archive appended to the file; empty when the file carries none.
std::optional<QByteArray> readPayload(const QString& program);
// Writes `program` followed by `archive` and its trailer into `output`.
bool writeWithPayload(const QByteArray& program, const QByteArray& archive, const QString& output);

} // namespace norvane::installer

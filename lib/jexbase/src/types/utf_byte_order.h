#pragma once

// The byte orders of the process's own UTF-16 and UTF-32 codecs: the codec's own, or the one
// a mark says ("UTF-16", "UTF-32"), kept in a conversion's state between pieces.

#include <QSysInfo>
#include <QtGlobal>

namespace jex::utf_order {

enum class Order { Detect, Big, Little };

// The byte order a decoding found, kept in the state between pieces.
enum Found : uint { FoundNone = 0, FoundBig = 1, FoundLittle = 2 };

inline bool hostIsBig() { return QSysInfo::ByteOrder == QSysInfo::BigEndian; }

} // namespace jex::utf_order

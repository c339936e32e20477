#pragma once

// The item data of the debug pane's views, under Qt's user roles. One role means different
// things in different views and columns:
//   call stack column 0: 256 frame id, 257 resource id, 258 current-scope mark;
//   object tree column 0: 256 handle id, 257 resource id, 258 line, 259 column, 260 content;
//   property views column 0: 256 handle id of the value's object, 259 content; column 1: 257
//   value editable; watch list column 0: 257 name editable, 258 owner handle id.
// A node id (the pane's own number for an item whose children or value it asks for) is kept
// under `kNodeRole` of column 0.

#include <Qt>

namespace jex::debug_roles {

inline constexpr int kHandle = Qt::UserRole;
inline constexpr int kResource = Qt::UserRole + 1;
inline constexpr int kEditable = Qt::UserRole + 1;
inline constexpr int kMark = Qt::UserRole + 2;
inline constexpr int kLine = Qt::UserRole + 2;
inline constexpr int kOwner = Qt::UserRole + 2;
inline constexpr int kColumn = Qt::UserRole + 3;
inline constexpr int kShowContent = Qt::UserRole + 3;
inline constexpr int kObjectContent = Qt::UserRole + 4;
inline constexpr int kNode = Qt::UserRole + 16;

} // namespace jex::debug_roles

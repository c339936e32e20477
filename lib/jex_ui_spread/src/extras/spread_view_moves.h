#pragma once

// The move codes of a pane's cursor routine (JEXSpreadViewBase::cursorTarget).

namespace jex::objects::spread::moves {

enum Move {
    Up = 0, Down = 1, Left = 2, Right = 3, RowStart = 4, RowEnd = 5, PageUp = 6, PageDown = 7, Next = 8,
    Previous = 9, UpWrap = 10, DownWrap = 11, NextRowStart = 12, ColumnStart = 13, ColumnEnd = 14, TopLeft = 15,
    JumpUp = 16, JumpDown = 17, JumpLeft = 18, JumpRight = 19, NextInRows = 20, PreviousInRows = 21
};

} // namespace jex::objects::spread::moves

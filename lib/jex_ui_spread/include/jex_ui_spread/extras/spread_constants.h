#pragma once

// The library's enumerations; the script classes publish the same values as constants.

#include <cstdint>

namespace jex::objects::spread::constants {

// A cell's error value; 0 is none.
enum ErrorType : std::uint8_t {
    ERROR_NONE = 0,
    ERROR_NA = 1,
    ERROR_VALUE = 2,
    ERROR_REF = 3,
    ERROR_DIV0 = 4,
    ERROR_NUM = 5,
    ERROR_NAME = 6,
    ERROR_NULL = 7,
    ERROR_FUNCTION = 8,
    ERROR_UNSPT = 9,
};

// A cell as the worksheet functions see it.
enum DataType : std::int64_t {
    DATATYPE_EMPTY = 0,
    DATATYPE_NUMBER = 1, // numbers, integers, fixed values and dates
    DATATYPE_STRING = 2,
    DATATYPE_BOOLEAN = 3,
    DATATYPE_ERROR = 4,
};

// The value kind wanted when typed text is read.
enum NumberType : std::int64_t {
    NUMBERTYPE_AUTO = 0,
    NUMBERTYPE_INTEGER = 1,
    NUMBERTYPE_NUMBER = 2,
    NUMBERTYPE_FIXED = 3,
    NUMBERTYPE_DATE = 4,
};

// What a paste writes: everything or values only, and whether it may write into locked cells.
enum PasteMode : std::int64_t {
    PASTE_ALL = 1,
    PASTE_VALUE = 2,
    PASTE_ADVANCE = 65536,
};

// What a cell's XML element carries when it is read.
enum CellModifyElement : std::int64_t {
    MODIFY_DEFAULT = 0,
    MODIFY_ALL = 1,
    MODIFY_VALUE = 2,
    MODIFY_ADVANCE = 65536,
};

// Where a clipboard paste lands: the whole block from the selection's first cell, the block cut
// to the selection, or the block repeated over the selection.
enum ClipboardPasteOptions : std::int64_t {
    CLIPBOARDPASTEOPTIONS_OVERFLOWSELECTION = 1,
    CLIPBOARDPASTEOPTIONS_CLIPBYSELECTION = 2,
    CLIPBOARDPASTEOPTIONS_TILINGPASTE = 3,
};

// Sorting: what is reordered (rows by key columns, or columns by key rows) and in which order.
enum SortByType : std::int64_t { SORTBY_ROW = 0, SORTBY_COLUMN = 1 };
enum SortOrder : std::int64_t { SORTORDER_NONE = 0, SORTORDER_ASCENDING = 1, SORTORDER_DESCENDING = 2 };

// How the user selects and edits.
enum OperationMode : std::int64_t {
    OPERATIONMODE_NORMAL = 0,
    OPERATIONMODE_READONLY = 1,
    OPERATIONMODE_ROW = 2,
    OPERATIONMODE_SINGLE = 3,
    OPERATIONMODE_MULTIPLE = 4,
    OPERATIONMODE_EXTENDED = 5,
    OPERATIONMODE_CELLSINGLE = 6,
    OPERATIONMODE_COLUMN = 7,
};

// Where the cursor goes when Return or Enter is pressed.
enum EditEnterAction : std::int64_t {
    EDITENTERACTION_NONE = 0,
    EDITENTERACTION_UP = 1,
    EDITENTERACTION_DOWN = 2,
    EDITENTERACTION_LEFT = 3,
    EDITENTERACTION_RIGHT = 4,
    EDITENTERACTION_NEXT = 5,
    EDITENTERACTION_PREVIOUS = 6,
    EDITENTERACTION_SAME = 7,
    EDITENTERACTION_NEXTROW = 8,
};

// What Tab and Delete do on the sheet.
enum ProcessTab : std::int64_t { PROCESSTAB_DISABLE = 0, PROCESSTAB_MOVENEXT = 1, PROCESSTAB_ALLOWNEXTROW = 2 };
enum ProcessDelete : std::int64_t { DELETE_NONE = 0, DELETE_DATAONLY = 1, DELETE_ALL = 2 };

// Why a paste, a fill or a text import was refused.
enum OperationError : std::int64_t {
    OPERATIONERROR_NONE = 0,
    OPERATIONERROR_CELLLOCKED = 1,
    OPERATIONERROR_INPUTINVALID = 5,
    OPERATIONERROR_INVALIDSELECTION = 10,
    OPERATIONERROR_CROSSINGMERGEDCELL = 11,
    OPERATIONERROR_NOTUNIQUESTYLES = 12,
};

} // namespace jex::objects::spread::constants

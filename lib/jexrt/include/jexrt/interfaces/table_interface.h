#pragma once

namespace jex {

// Implemented beside IJEXObject by script objects that hold a table of text cells with named
// columns (CSV documents, grids, sheets, records), so that any of them can be streamed into
// another; found with a dynamic cast. The cell and key-break operations join with the
// table classes themselves.
class IJEXTableObject {
public:
    IJEXTableObject() = default;
    IJEXTableObject(const IJEXTableObject&) = default;
    IJEXTableObject& operator=(const IJEXTableObject&) = default;
    virtual ~IJEXTableObject() = default;
};

} // namespace jex

#pragma once

// What a table load into a compatibility sheet's row array tells a document that the array
// lies below: the document that prints rows implements it, and the row finds it among its
// ancestors at the start of each load.

#include <jexrt/runtime/reference.h>

#include <cstdint>

namespace jex::objects::compatible {

class SpreadRowObject;

class SpreadRowFeed {
public:
    virtual ~SpreadRowFeed() = default;
    // Once at the start of the load.
    virtual void outputSpreadRowBegin(const Reference::Local<SpreadRowObject>& row) = 0;
    // Before each destination row; may print a page, empty printed elements and lower `index`.
    virtual void outputSpreadRow(const Reference::Local<SpreadRowObject>& row, std::int64_t& index) = 0;
    // Once at the end, after the row's "LoadBreak".
    virtual void outputSpreadRowEnd(const Reference::Local<SpreadRowObject>& row) = 0;
};

} // namespace jex::objects::compatible

#pragma once

// Delivers the integers of a half-open range, forward only: what array-like collections
// return from "<iterator>" (from 0 up to their item count) so that a loop gets the indices.

#include <jexrt/objects/builtin_iterator_object.h>
#include <jexrt/runtime/reference.h>

#include <cstdint>

namespace jex::objects::builtin {

class IntegerRangeIteratorObject : public IteratorObject {
public:
    // The collection is kept alive while the iterator lives; a range whose first integer is
    // not below its end is empty.
    IntegerRangeIteratorObject(ActorContext& context, const LocalReference& source, std::int64_t first,
                               std::int64_t end);

    // --- the script class "__builtin::__IntegerRangeIterator" ---
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool hasNext() const override { return mCurrent < mEnd; }
    Variant fncNext(std::vector<Variant>&& arguments) override;

private:
    Reference::Local<IntegerRangeIteratorObject> self() const;
    static QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    Reference::Strong<IJEXObject> mSource;
    std::int64_t mEnd;
    std::int64_t mCurrent;
};

} // namespace jex::objects::builtin

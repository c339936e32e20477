#pragma once

// The script class "JEX::Common::Spread::__SpreadRangeIterator": what a range's "<iterator>"
// returns. It holds the addresses of the range's cells as they were when it was made (a merged
// area once, through its top-left cell) and nothing of the range or its sheet, so it keeps
// working after either has gone.

#include <jex_ui_spread/extras/spread_index.h>

#include <jexrt/objects/builtin_iterator_object.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace jex::objects::spread {

class SpreadRangeIteratorObject : public builtin::IteratorObject {
public:
    SpreadRangeIteratorObject(ActorContext& context, const Class& cls, const symbol_t& name,
                              std::vector<SpreadIndex>&& positions);
    ~SpreadRangeIteratorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool hasNext() const override { return mCursor < mPositions.size(); }
    // The next address text, such as "B3".
    Variant fncNext(std::vector<Variant>&& arguments) override;

private:
    std::vector<SpreadIndex> mPositions;
    std::size_t mCursor = 0;
};

} // namespace jex::objects::spread

#pragma once

// The script class "JEX::Common::Spread::__SpreadRangeIterator": what a range's "<iterator>"
// returns. It yields the addresses of the range's cells as they were when it was made (a merged
// area once, through its top-left cell) and holds nothing of the range or its sheet, so it keeps
// working after either has gone. The addresses are worked out one at a time from a copy of the
// range's bounds and merged areas, never listed.

#include <jex_ui_spread/extras/spread_index.h>

#include <jexrt/objects/builtin_iterator_object.h>

#include <memory>
#include <vector>

namespace jex::objects::spread {

class SpreadValidWalk;

class SpreadRangeIteratorObject : public builtin::IteratorObject {
public:
    SpreadRangeIteratorObject(ActorContext& context, const Class& cls, const symbol_t& name,
                              std::unique_ptr<SpreadValidWalk> walk);
    ~SpreadRangeIteratorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool hasNext() const override { return mHasNext; }
    // The next address text, such as "B3".
    Variant fncNext(std::vector<Variant>&& arguments) override;

private:
    std::unique_ptr<SpreadValidWalk> mWalk;
    // The address "next" delivers, looked up one ahead so that "hasNext" can tell.
    SpreadIndex mNext;
    bool mHasNext = false;
};

} // namespace jex::objects::spread

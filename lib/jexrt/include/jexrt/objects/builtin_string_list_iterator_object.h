#pragma once

// Delivers the strings of a list fixed when the iterator is made, forward only: what maps
// return from "<iterator>" (their keys at that moment).

#include <jexrt/objects/builtin_iterator_object.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/string.h>

#include <cstddef>
#include <vector>

namespace jex::objects::builtin {

class StringListIteratorObject : public IteratorObject {
public:
    // The collection is kept alive while the iterator lives; later changes of it are not seen.
    StringListIteratorObject(ActorContext& context, const LocalReference& source, std::vector<string_t>&& strings);

    // --- the script class "__builtin::__StringListIterator" ---
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool hasNext() const override { return mPosition < mStrings.size(); }
    Variant fncNext(std::vector<Variant>&& arguments) override;

private:
    Reference::Local<StringListIteratorObject> self() const;
    static QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    Reference::Strong<IJEXObject> mSource;
    std::vector<string_t> mStrings;
    std::size_t mPosition = 0;
};

} // namespace jex::objects::builtin

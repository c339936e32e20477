#pragma once

// The base of every iterator a collection returns from its "<iterator>": the read-only
// property "hasNext" and the method "next", which delivers the next key (a position for
// array-like collections, a key text for maps). This base has nothing to deliver; the
// runtime's concrete iterators and those of the class libraries derive from it.

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/class_feature.h>

#include <jex/types/symbol.h>

#include <QString>

#include <memory>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;
class Variant;

namespace objects::builtin {

class IteratorObject : public SimpleObject {
public:
    IteratorObject(ActorContext& context, const Class& cls, const symbol_t& subType);

    // --- the script class "__builtin::__Iterator" (abstract) ---
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The value of "hasNext": whether "next" has a key to deliver.
    virtual bool hasNext() const { return false; }
    // The body of "next": the next key, or IteratorAccess_InvalidState (the iterator then
    // stays as it was).
    virtual Variant fncNext(std::vector<Variant>&& arguments);

protected:
    // A declaration of an iterator class: hidden, with "hasNext" and "next".
    static ClassSpec declareIteratorClass(const char16_t* name, const char16_t* super, ClassFeature features);
    // A runtime class without factory whose "hasNext" and "next" reach the virtual members above.
    static std::unique_ptr<Class> makeIteratorClass(ActorContext& context, const ClassSpec& spec);

private:
    Reference::Local<IteratorObject> self() const;
    static QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;
};

} // namespace objects::builtin
} // namespace jex

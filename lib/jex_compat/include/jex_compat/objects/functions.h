#pragma once

// The script class "JEX::Compatible::V51::Global::Functions": the previous generation's global
// functions, static members of a class that has no instances: the date of the cached
// responses of a URL's host, the removal of a URL's cached responses and the test for void.

#include <jexrt/runtime/variant.h>

#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex {
class ActorContext;
class Class;
class ClassSpec;
} // namespace jex

namespace jex::objects::compatible {

class Q_DECL_EXPORT Functions {
public:
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    static Variant fncDeleteCache(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncCacheDate(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncIsVoid(ActorContext& context, std::vector<Variant>&& args);
};

} // namespace jex::objects::compatible

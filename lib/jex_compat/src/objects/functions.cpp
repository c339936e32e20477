#include <jex_compat/objects/functions.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/types/host_locator.h>

#include <QUrl>

namespace jex::objects::compatible {

using core::sym;

namespace {

QUrl resolved(ActorContext& context, const std::vector<Variant>& args) {
    return context.resourceLoader().resolveUrl(QUrl(args.at(0).toString().q_str(), QUrl::TolerantMode));
}

} // namespace

const ClassSpec& Functions::spec() {
    using core::declareMethod;
    using core::signature;
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::Functions")),
        qname_t::fromString(string_t(u"__builtin::__Object")), {}, ClassFeature::Indirect, {}, {},
        {declareMethod(ApiInfo::hidden(5), u"deleteCache", MethodModifier::None, signature(u"void (str url)")),
         declareMethod(ApiInfo::hidden(5), u"cacheDate", MethodModifier::None, signature(u"dt   (str url)")),
         declareMethod(ApiInfo::hidden(8), u"isVoid", MethodModifier::Constant, signature(u"bool (_any value)"))},
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> Functions::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(sym(u"deleteCache"), 5, &Functions::fncDeleteCache);
    cls->registerStaticMethod(sym(u"cacheDate"), 5, &Functions::fncCacheDate);
    cls->registerStaticMethod(sym(u"isVoid"), 8, &Functions::fncIsVoid);
    return cls;
}

// As the core application's: only the actor's own server's responses, another's are none of
// its business.
Variant Functions::fncDeleteCache(ActorContext& context, std::vector<Variant>&& args) {
    const QUrl url = resolved(context, args);
    if (HostLocator(url) == HostLocator(context.getSourceURL()))
        CacheManager::eraseCache(url);
    return Variant();
}

Variant Functions::fncCacheDate(ActorContext& context, std::vector<Variant>&& args) {
    return Variant(Primitive::Date(context.service<CacheManager>().lastModifiedCacheDateUTC(HostLocator(resolved(context, args)))));
}

Variant Functions::fncIsVoid(ActorContext&, std::vector<Variant>&& args) {
    return Variant(Primitive::Boolean(args.at(0).isVoid()));
}

} // namespace jex::objects::compatible

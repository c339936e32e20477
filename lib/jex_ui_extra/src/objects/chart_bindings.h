#pragma once

// The property and method bindings every class of the chart family shares: a handle finds its
// Qt object (null once Qt deleted it); getters then answer a neutral value, setters and methods
// raise General_InvalidAccessor.

#include <jex_ui_extra/exceptions/extra_errors.h>

#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>

#include "base/extra_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace jex::objects::charts::bind {

template <typename Q>
using Find = Q* (*)(IJEXObject*);

template <typename Q>
Q* live(Find<Q> find, IJEXObject* o) {
    Q* object = find(o);
    if (!object)
        throw exceptions::Chart::General_InvalidAccessor();
    return object;
}

// The script objects of the three value kinds and the conversions of assigned values.
template <typename V>
struct Kind;
template <>
struct Kind<QColor> {
    static Variant object(ActorContext& c, const QColor& v) { return Variant(ui::ColorObject::fromQColor(c, v)); }
    static QColor value(const Variant& v) { return ui::ColorObject::convertToQColor(v); }
};
template <>
struct Kind<QBrush> {
    static Variant object(ActorContext& c, const QBrush& v) { return Variant(ui::BrushObject::fromQBrush(c, v)); }
    static QBrush value(const Variant& v) { return ui::BrushObject::convertToQBrush(v); }
};
template <>
struct Kind<QFont> {
    static Variant object(ActorContext& c, const QFont& v) { return Variant(ui::FontObject::fromQFont(c, v)); }
    static QFont value(const Variant& v) { return ui::FontObject::convertToQFont(v); }
};

// A Color, Brush or Font property: get(Q*) -> V, set(Q*, V); a new object of the default
// value when gone.
template <typename V, typename Q, typename Get, typename Set>
void valueObject(Class& cls, const char16_t* name, Find<Q> find, Get get, Set set) {
    cls.registerMemberProperty(
        symbol_t(string_t(name)), 1,
        [find, get](IJEXObject* o) {
            Q* q = find(o);
            return Kind<V>::object(o->context(), q ? V(get(q)) : V());
        },
        [find, set](IJEXObject* o, Variant&& v) {
            Q* q = live(find, o);
            set(q, Kind<V>::value(v));
        },
        TypeInfo::Unspecified(), kNode);
}

template <typename Q, typename Get, typename Set>
void color(Class& cls, const char16_t* name, Find<Q> find, Get get, Set set) {
    valueObject<QColor>(cls, name, find, get, set);
}

template <typename Q, typename Get, typename Set>
void brush(Class& cls, const char16_t* name, Find<Q> find, Get get, Set set) {
    valueObject<QBrush>(cls, name, find, get, set);
}

template <typename Q, typename Get, typename Set>
void font(Class& cls, const char16_t* name, Find<Q> find, Get get, Set set) {
    valueObject<QFont>(cls, name, find, get, set);
}

// A bool property: get(Q*) -> bool, set(Q*, bool); false when gone.
template <typename Q, typename Get, typename Set>
void flag(Class& cls, const char16_t* name, Find<Q> find, Get get, Set set) {
    cls.registerMemberProperty(
        symbol_t(string_t(name)), 1,
        [find, get](IJEXObject* o) {
            Q* q = find(o);
            return Variant(Primitive::Boolean(q && get(q)));
        },
        [find, set](IJEXObject* o, Variant&& v) { set(live(find, o), v.toBoolean()); }, TypeInfo::Boolean(false),
        kNode);
}

// A num property: get(Q*) -> double, set(Q*, double) (none for a read-only one); 0 when gone.
template <typename Q, typename Get, typename Set>
void number(Class& cls, const char16_t* name, Find<Q> find, Get get, Set set) {
    Property::Setter setter;
    if constexpr (!std::is_same_v<Set, std::nullptr_t>)
        setter = [find, set](IJEXObject* o, Variant&& v) { set(live(find, o), v.toNumber()); };
    cls.registerMemberProperty(
        symbol_t(string_t(name)), 1,
        [find, get](IJEXObject* o) {
            Q* q = find(o);
            return Variant(Primitive::Number(q ? double(get(q)) : 0.0));
        },
        std::move(setter), TypeInfo::Number(false), kNode);
}

// Member methods of T; with `checked`, each call first checks that the Qt object exists.
template <typename T, typename Q>
void methods(Class& cls, Find<Q> find,
             std::initializer_list<std::pair<const char16_t*, Variant (T::*)(std::vector<Variant>&&)>> list) {
    for (const auto& [name, fn] : list) {
        cls.registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [find, fn = fn](IJEXObject* o, std::vector<Variant>&& args) {
                if (find)
                    live(find, o);
                return (static_cast<T*>(o)->*fn)(std::move(args));
            },
            kNode);
    }
}

} // namespace jex::objects::charts::bind

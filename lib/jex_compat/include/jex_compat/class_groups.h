#pragma once

// The library's classes in their seven groups, each imported into an actor on its own (a
// "plugin" URL names the group by its path; no path names the unnamed group). Both tables are
// filled once per process, on the first call of the entry point, and only read afterwards, so
// any actor's thread reads them without a lock.

#include <jexrt/runtime/plugin_loader.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <QtGlobal>

#include <vector>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::objects::compatible {

// The group names, the unnamed group first, in the order an actor must receive them: every
// class names bases and mixins of earlier groups only.
Q_DECL_EXPORT const std::vector<symbol_t>& classGroups();

// Fills both tables; later calls do nothing.
Q_DECL_EXPORT void registerClassFactories();

// Appends the group's (declaration, mode) pairs, in registration order, after what the list
// holds. A name that is no group is a broken record list: std::out_of_range.
Q_DECL_EXPORT void appendClassSpecs(const symbol_t& group, plugin::SpecList& specs);

// Makes the group's class for the context and registers it there, linked under its namespace
// object. A name the group does not hold ends the process; the class-definition errors of the
// making pass out.
Q_DECL_EXPORT void loadClass(const symbol_t& group, ActorContext& context, const qname_t& name);

} // namespace jex::objects::compatible

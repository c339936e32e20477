#pragma once

// The worksheet functions whose cell-reference arguments a translated formula passes as cell
// objects rather than values, with the 0-based argument positions concerned (every position
// when the list is empty). The built-in table is fixed; scripts add to their own actor's copy,
// so that one actor's additions neither reach another actor nor race with its translations.

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::objects::spread {

class SpreadReferenceFunctions {
public:
    // The fifteen functions every actor starts with.
    static const SpreadReferenceFunctions& builtIn();
    // The actor's table, made from the built-in one on first use; only its thread touches it.
    static SpreadReferenceFunctions& of(ActorContext& context);

    // The positions of a function (lower-case name), null for one that takes no references.
    const std::vector<std::int64_t>* positions(const QString& lowerName) const;
    // Merges positions into the name's list, kept ascending without repeats: a new name with
    // none takes every position, none for a known name changes nothing.
    void add(const QString& name, const std::vector<std::int64_t>& positions);

private:
    QHash<QString, std::vector<std::int64_t>> mPositions;
};

} // namespace jex::objects::spread

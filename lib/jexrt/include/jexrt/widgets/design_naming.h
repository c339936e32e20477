#pragma once

// Names and positions for objects that the designer adds or pastes, chosen so that they do not
// collide with the siblings already there.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/symbol.h>

#include <QPoint>

#include <unordered_set>
#include <vector>

namespace jex {
struct ScaleFactor;
}

namespace jex::design_naming {

// An object's corner in its parent's pixels: its "x" and "y" times the scale, rounded.
QPoint scaledCorner(const Reference::Local<IJEXObject>& object, const ScaleFactor& scale);

// `name` itself when it is free under the parent and not taken; otherwise the prefix (`name`
// without its trailing digits when no prefix is given) followed by the first free number from
// `startNumber`, padded with zeros to `digits`. An empty symbol, with a warning, when the
// numbers that can be free are all in use.
symbol_t freeObjectName(const Reference::Local<IJEXObject>& parent, const symbol_t& name, symbol_t prefix,
                        const std::unordered_set<symbol_t>& taken, int startNumber, int digits);

// The multiple of (dx, dy) by which objects with the given top-left corners are moved so that
// none lands on the corner of one of the parent's display children.
QPoint freePastePosition(const Reference::Local<IJEXObject>& parent, int dx, int dy, const std::vector<QPoint>& topLefts);

} // namespace jex::design_naming

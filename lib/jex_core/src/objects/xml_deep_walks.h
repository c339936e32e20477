#pragma once

// The walks of a whole tree of Qt's DOM. Qt's DOM copies a tree (cloneNode, importNode) by a
// native descent per level, of some 115 bytes each: a copy asks the native stack guard for the
// room of the tree's depth before it starts, and a tree deeper than the room is a catchable
// Script_StackOverFlow, as Python's minidom gives a RecursionError, not a crash. The other
// walks here go without native recursion.

#include <jex_core/xml_bounded_reader.h>

#include <QDomDocument>
#include <QDomNode>
#include <QString>

#include <cstdint>
#include <limits>

namespace jex::objects::core::xml {

// The levels of nodes below the root (0 for a childless one), counted up to `atMost`; a walk
// without native recursion, which stops there.
int levelsBelow(const QDomNode& root, int atMost);

// Whether any node below the root stands more than `levels` below it.
inline bool nestsDeeperThan(const QDomNode& root, int levels) { return levelsBelow(root, levels + 1) > levels; }

// QDomElement::text: the texts and CDATA sections of the element and the elements below it, in
// document order (the children of other nodes, such as entity references, left out); an
// excerpt of `characters` (a dump's) walks only as far as it shows.
QString elementText(const QDomNode& element, int characters = std::numeric_limits<int>::max());

// Refuses to put `child` under `parent` (a fragment: its children) where the tree would nest
// deeper than elements kMaxBuiltXmlDepth deep and a leaf below them: Script_StackOverFlow
// before anything changes, a W line of `member` saying why. Qt's DOM frees a tree by a native descent per level, which the stacks of
// the runtime's threads hold to that depth. A tree built from its leaves up, each new element
// taking the last one, is checked without a walk down it.
void refuseTooDeep(const char* member, const QDomNode& parent, const QDomNode& child);
// The levels of nodes a tree may have, and the refusal of `levels` more, for the roads that
// count them themselves.
constexpr int kMaxBuiltLevels = kMaxBuiltXmlDepth + 1;
[[noreturn]] void refuseDepth(const char* member, std::int64_t levels);

// QDomNode::cloneNode(deep) and QDomDocument::importNode(node, deep) of `document`, where a deep
// copy of a tree deeper than the native stack holds raises Script_StackOverFlow before anything
// is copied, a W line of `member` saying why.
QDomNode copied(const char* member, const QDomNode& node, bool deep);
QDomNode imported(const char* member, QDomDocument document, const QDomNode& node, bool deep);

} // namespace jex::objects::core::xml

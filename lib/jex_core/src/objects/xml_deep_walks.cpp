#include "objects/xml_deep_walks.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/native_stack_room.h>

#include <jex/logging/log.h>
#include <jex/types/text_excerpt.h>

#include <algorithm>
#include <limits>

namespace jex::objects::core::xml {

namespace {

// The native stack of one level of Qt's copy (its node's constructor, clone and append), with
// room to spare; measured at some 115 bytes.
constexpr std::uint64_t kCopyBytesPerLevel = 128;

// Qt's copy is no script call: the thread's own stack, less its margin, is what it may fill, so a
// tree the guard's smaller limit would refuse copies as it did before the guard.
void askRoomForCopy(const char* member, const QDomNode& node) {
    const int levels = levelsBelow(node, std::numeric_limits<int>::max());
    const std::uint64_t bytes = std::uint64_t(levels) * kCopyBytesPerLevel;
    if (nativeStackHolds(bytes) || Engine::remainingNativeStack() > bytes + Engine::nativeStackMargin())
        return;
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": the nodes nest " << levels
          << " levels below the node, deeper than the native stack holds for a copy; nothing is copied";
    });
    throw exceptions::SYS::Script_StackOverFlow();
}

// The levels below the top of the tree last built on this thread, where a tree is built from
// its leaves up: the next insertion of that top needs no walk down. The handle keeps that one
// tree (and its document, which its nodes need) until another insertion; documents are not
// kept.
struct KnownTop {
    QDomDocument owner;
    QDomNode top;
    int levels = 0;
};
thread_local KnownTop tKnownTop;

} // namespace

void refuseDepth(const char* member, std::int64_t levels) {
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": the tree would nest " << levels << " levels deep, deeper than " << kMaxBuiltLevels
          << " levels, which is as deep as a document may be freed; the tree is unchanged";
    });
    throw exceptions::SYS::Script_StackOverFlow();
}

void refuseTooDeep(const char* member, const QDomNode& parent, const QDomNode& child) {
    int depth = 0;
    QDomNode top = parent;
    for (QDomNode up = parent.parentNode(); !up.isNull(); up = up.parentNode()) {
        top = up;
        ++depth;
    }
    KnownTop& known = tKnownTop;
    const int below = !known.top.isNull() && child == known.top ? known.levels : levelsBelow(child, kMaxBuiltLevels + 1);
    const int levels = depth + (child.isDocumentFragment() ? below : below + 1);
    if (levels > kMaxBuiltLevels)
        refuseDepth(member, levels);
    if (!known.top.isNull() && top == known.top)
        known.levels = std::max(known.levels, levels);
    else if (top == parent && !parent.hasChildNodes() && !parent.isDocument())
        known = KnownTop{parent.ownerDocument(), parent, levels};
    else
        known = KnownTop();
}

int levelsBelow(const QDomNode& root, int atMost) {
    int deepest = 0;
    int depth = 1;
    QDomNode n = root.firstChild();
    while (!n.isNull()) {
        if (depth > deepest && (deepest = depth) >= atMost)
            return deepest;
        const QDomNode child = n.firstChild();
        if (!child.isNull()) {
            n = child;
            ++depth;
            continue;
        }
        while (n.nextSibling().isNull()) {
            n = n.parentNode();
            if (--depth == 0 || n.isNull() || n == root)
                return deepest;
        }
        n = n.nextSibling();
    }
    return deepest;
}

QString elementText(const QDomNode& element, int characters) {
    TextExcerpt out(characters);
    QDomNode n = element.isElement() ? element.firstChild() : QDomNode();
    while (!n.isNull()) {
        if (out.full()) {
            out.leaveOut();
            break;
        }
        if (n.isText() || n.isCDATASection())
            out.append(n.nodeValue());
        if (n.isElement() && n.hasChildNodes()) {
            n = n.firstChild();
            continue;
        }
        while (!n.isNull() && n.nextSibling().isNull()) {
            n = n.parentNode();
            if (n == element)
                n = QDomNode();
        }
        if (!n.isNull())
            n = n.nextSibling();
    }
    // An element without text gives an empty text, as Qt's does, not a null one.
    const QString text = out.text();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QDomNode copied(const char* member, const QDomNode& node, bool deep) {
    if (deep)
        askRoomForCopy(member, node);
    return node.cloneNode(deep);
}

QDomNode imported(const char* member, QDomDocument document, const QDomNode& node, bool deep) {
    if (deep && !document.isNull())
        askRoomForCopy(member, node);
    return document.importNode(node, deep);
}

} // namespace jex::objects::core::xml

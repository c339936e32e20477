#include "xml_exit_keep.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>

#include <QDomDocument>

#include <mutex>
#include <vector>

namespace jex::objects::core {

namespace {

struct KeptDocuments {
    std::mutex mutex;
    std::vector<QDomDocument> documents;
    std::vector<QList<QDomNode>> lists;
};

// Never destroyed: the process's exit, not a static destructor, ends what it holds (and a leak
// checker sees it reachable).
KeptDocuments& kept() {
    static KeptDocuments* const documents = new KeptDocuments;
    return *documents;
}

} // namespace

void keepNodesAtExit(const ActorContext& context, const QList<QDomNode>& nodes, const QDomNode& owner) {
    if (!context.appContext().isQuitting())
        return;
    keepDocumentAtExit(context, owner);
    if (nodes.isEmpty())
        return;
    KeptDocuments& k = kept();
    const std::lock_guard<std::mutex> lock(k.mutex);
    k.lists.push_back(nodes); // shares the list: no node is touched
}

void keepDocumentAtExit(const ActorContext& context, const QDomNode& node) {
    if (!context.appContext().isQuitting())
        return;
    const QDomDocument document = node.ownerDocument();
    // The objects of one document mostly go one after another: it is kept once.
    thread_local QDomDocument last;
    if (document.isNull() || document == last)
        return;
    KeptDocuments& k = kept();
    const std::lock_guard<std::mutex> lock(k.mutex);
    k.documents.push_back(document);
    last = document;
}

} // namespace jex::objects::core

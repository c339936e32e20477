#pragma once

// The starting point of a file the user creates in the project tree: the text of its kind's
// template, the name it is handed on under, and for forms, dialogs and print forms the default
// design settings. prepareNewFile gathers all of it, with the project's id, name and target
// product, and newFileEventArguments makes it the parameters the project view raises
// "RequestNewFile" with; nothing here writes a file.

#include <jexrt/interfaces/interface.h>

#include <jex/types/symbol.h>

#include <QString>
#include <QStringList>
#include <QVariantHash>

class QFilterTreeWidgetItem;

namespace jex {
class ActorContext;
}

namespace jex::objects::ide {

// The arguments of "RequestNewFile".
struct NewFileRequest {
    symbol_t id;
    int type = 0;
    QString projectId;
    QString projectName;
    QString name;
    QString script;
    QStringList references;
    QString targetProduct;
};

// Forms, dialogs and print forms: the kinds that carry design settings.
bool isDesignType(int type);

// The template of a kind (an ItemType value) for a file of that name: forms, dialogs and print
// forms declare an object of the name, a class file a namespace of the name without its ".jex",
// a resource file an empty resource document; every other kind starts empty.
QString newFileText(int type, const QString& name);

// The name a new file is handed on under: "resource.xml" for every resource, else its own.
QString newFileName(int type, const QString& name);

// The design settings of a new design file: grid shown and snapped to, 8 by 8, snapping to
// objects, not locked.
QVariantHash newDesignSettings();

// For a new file item below a project item: stores the default design settings on a design
// file (replacing what it held) and returns the event's arguments. The references are the
// project's enabled and valid reference URLs, as the project tree lists them.
NewFileRequest prepareNewFile(QFilterTreeWidgetItem& fileItem, const QStringList& references);

// The named parameters of "RequestNewFile" for the project view object of that context: the
// texts as strings, the kind as an integer, the references as a new Array of strings.
IJEXObject::EventArguments newFileEventArguments(ActorContext& context, const NewFileRequest& request);

} // namespace jex::objects::ide

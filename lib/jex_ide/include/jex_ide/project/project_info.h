#pragma once

// What the project view keeps for each open project: the information record, from which the
// archive descriptor project.xml is generated, and the reference list with the project's
// executor, into which the enabled references are imported. The record and the list live on
// the project's top-level item; scripts read and change them as Maps and Record arrays.

#include <jex_ide/project/project_tree.h>

#include <jexrt/runtime/variant.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>

#include <vector>

namespace jex {
class ActorContext;
class JEXExecutor;
}

namespace jex::objects::ide {

// Text keys to values (ItemRole::ProjectInfo of a project item).
using ProjectInfo = QVariantHash;

namespace ProjectInfoKey {
inline constexpr char FilePath[] = "filePath";
inline constexpr char Name[] = "name";
inline constexpr char StartUp[] = "startUp";
inline constexpr char UseStartUpJex[] = "useStartUpJex";
inline constexpr char StartUpJex[] = "startUpJex";
inline constexpr char Server[] = "server";
inline constexpr char ServerIsAutomated[] = "serverIsAutomated";
inline constexpr char HideBuiltins[] = "hideBuiltins";
inline constexpr char ImportJex[] = "importJex";
inline constexpr char Company[] = "company";
inline constexpr char Copyright[] = "copyright";
inline constexpr char Version[] = "version";
inline constexpr char Description[] = "description";
inline constexpr char Comment[] = "comment";
inline constexpr char InfoUrl[] = "infoUrl";
inline constexpr char ApiVersion[] = "apiVersion";
inline constexpr char TargetProduct[] = "targetProduct";
inline constexpr char TargetVersion[] = "targetVersion";
inline constexpr char ContextId[] = "contextId";
} // namespace ProjectInfoKey

// Keys of one reference (an entry of ItemRole::References, a QVariantHash).
namespace ReferenceKey {
inline constexpr char Url[] = "url";
inline constexpr char Enable[] = "enable";
inline constexpr char Valid[] = "valid";
inline constexpr char Info[] = "info";
} // namespace ReferenceKey

// A fresh URL under which a project is served when the user gave none: a host that never
// resolves (".invalid"), the path "/project/" and a new UUID without braces.
QString makePseudoServerUrl();

// The bytes of project.xml for the record, or for the item's record (none: the lines that
// are always written).
QByteArray generateProjectXml(const ProjectInfo& info);
QByteArray generateProjectXml(const QFilterTreeWidgetItem* projectItem);

// The records of all projects in tree order, with "name", "filePath" and (when the project
// has an executor) "contextId" filled in from the item.
QList<ProjectInfo> collectProjectInfos(const QFilterTreeWidget& tree);
// Stores each record on the project item with the same path (others are dropped), renames the
// item, sets its bold font from "startUp" and saves the project's files.
void applyProjectInfos(const ProjectViewHooks& hooks, const QList<ProjectInfo>& records);

// The script member getProjectInfo(["projectId"]): a Map keyed by designer project file path.
Variant getProjectInfo(ActorContext& context, const QFilterTreeWidget& tree, const std::vector<Variant>& args);
// The script member setProjectInfo(Map): nothing happens for an argument that is no Map.
void setProjectInfo(const ProjectViewHooks& hooks, const Variant& info);

// The script member getReferences(projectId): a Record array with url, enable, valid, info;
// empty for a path that names no project.
Variant getReferences(ActorContext& context, const QFilterTreeWidget& tree, const Variant& projectId);
// The script member setReferences(projectId, refs, save): takes url and enable of each record
// and applies them; a path that names no project changes nothing.
void setReferences(const ProjectViewHooks& hooks, const Variant& projectId, const Variant& refs, const Variant& save);
// Replaces the project's executor, imports the enabled references into it (a failure marks
// that reference invalid and starts again with a fresh executor), stores the resulting list
// and, when `save`, writes the user file.
void applyReferences(const ProjectViewHooks& hooks, QFilterTreeWidgetItem* projectItem, const QVariantList& refs,
                     bool save);
// The "url" of each reference that is enabled and valid, in list order.
QStringList referenceUrls(const QFilterTreeWidgetItem* projectItem);

// The project's executor (ItemRole::Executor), owned by the item; null when it has none.
JEXExecutor* projectExecutor(const QFilterTreeWidgetItem* projectItem);
// Deletes the executor the item holds, if any; call it before the item goes.
void deleteProjectExecutor(QFilterTreeWidgetItem* projectItem);

} // namespace jex::objects::ide

#pragma once

// Designer settings that the project view keeps: the design settings of each form, dialog and
// print form (grid, snapping, lock), persisted in the user file, and the object naming rule
// (a prefix per class, the first number and its digits), exchanged as a Map and stored in a
// class configuration file or the designer project file's class_settings element.

#include <jex_ide/project/project_tree.h>

#include <jexrt/runtime/variant.h>

#include <QDomElement>
#include <QString>
#include <QVariantHash>

#include <vector>

namespace jex {
class ActorContext;
}

namespace jex::objects::ide {

// "showGrid", "snapGrid", "snapObject", "editLock" (booleans) and "gridSize" (QSize), on the
// item under ItemRole::ProjectInfo.
using DesignSettings = QVariantHash;
// "namingList" (QVariantMap class name to prefix), "namingStart", "namingDigits" (integers).
using NamingTable = QVariantHash;

namespace DesignKey {
inline constexpr char ShowGrid[] = "showGrid";
inline constexpr char SnapGrid[] = "snapGrid";
inline constexpr char GridSize[] = "gridSize";
inline constexpr char SnapObject[] = "snapObject";
inline constexpr char EditLock[] = "editLock";
} // namespace DesignKey

namespace NamingKey {
inline constexpr char List[] = "namingList";
inline constexpr char Start[] = "namingStart";
inline constexpr char Digits[] = "namingDigits";
} // namespace NamingKey

// Whether items of the type carry design settings (forms, dialogs, print forms).
bool hasDesignSettings(int type);
// The settings of a new design file, and of an existing one added to the project.
DesignSettings newDesignSettings();
DesignSettings addedDesignSettings();

// The script member getDesignConfig(id): a Map "ShowGrid", "SnapGrid", "SnapObject",
// "GridSize" {width, height}, "EditLock"; an unknown id is an error to the script.
Variant getDesignConfig(ActorContext& context, const ProjectViewHooks& hooks, const Variant& id);
// The script member saveDesignConfig(id, config): keys "showGrid", "snapGrid", "snapObject",
// "editLock", "gridSize" {width, height}; stores them and writes the project's user file.
void saveDesignConfig(const ProjectViewHooks& hooks, const Variant& id, const Variant& config);

// The script members loadObjectNaming(filename, data) and saveObjectNaming(filename, data).
bool loadObjectNaming(ActorContext& context, const ProjectViewHooks& hooks, const Variant& fileName,
                      const Variant& data);
bool saveObjectNaming(const ProjectViewHooks& hooks, const Variant& fileName, const Variant& data);

// Naming table to and from the script Map (other elements of the Map stay).
bool getObjectNaming(ActorContext& context, const NamingTable& table, const Variant& map);
bool setObjectNaming(NamingTable& table, const Variant& map);

// Reads and checks a class configuration file (messages through the hooks).
bool loadClassConfigFile(const ProjectViewHooks& hooks, const QString& path, NamingTable& table);
// The first class_settings below the element; false (table unchanged) when there is none.
bool readClassSettings(NamingTable& table, const QDomElement& element);
// The class_settings element, one element a line, each line ended by LF.
QString writeClassSettings(const NamingTable& table);

} // namespace jex::objects::ide

#pragma once

// The script class "JEX::IDE::ProjectView": the IDE's pane of open projects. The object is a
// shell around its widget, which holds every project and entry; members ask and change the
// entries by their ids and paths, and the widget's signals come back as the object's events
// ("RequestOpenFile", "SelectItem", "ReleaseFile", ...), whose answers decide where one is read.

#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/class.h>

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QFilterTreeWidgetItem;

namespace jex::objects::ide {

class ProjectViewObject : public ui::DisplayObject {
public:
    ProjectViewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ProjectViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* widget() const override;
    QJEXProjectView* view() const { return mView.data(); }
    // Gives every widget of the pane the font of the pane's settings.
    void updateFontConfig();

    // --- script members ---
    Variant constructor(std::vector<Variant>&& args);
    Variant fncNewProject(std::vector<Variant>&& args);
    Variant fncOpenProject(std::vector<Variant>&& args);
    Variant fncGetDesignConfig(std::vector<Variant>&& args);
    Variant fncChangeFilePath(std::vector<Variant>&& args);
    Variant fncSetDesignName(std::vector<Variant>&& args);
    Variant fncGetCurrentItem(std::vector<Variant>&& args);
    Variant fncGetProjectInfo(std::vector<Variant>&& args);
    Variant fncSetProjectInfo(std::vector<Variant>&& args);
    Variant fncGetFileData(std::vector<Variant>&& args);
    Variant fncSaveDesignConfig(std::vector<Variant>&& args);
    Variant fncSetCurrentItem(std::vector<Variant>&& args);
    Variant fncFileExists(std::vector<Variant>&& args);
    Variant fncCopyFile(std::vector<Variant>&& args);
    Variant fncOpenFile(std::vector<Variant>&& args);
    Variant fncGetFileList(std::vector<Variant>&& args);
    Variant fncSaveObjectNaming(std::vector<Variant>&& args);
    Variant fncLoadObjectNaming(std::vector<Variant>&& args);
    Variant fncUpdateFontConfig(std::vector<Variant>&& args);
    Variant fncGetReferences(std::vector<Variant>&& args);
    Variant fncSetReferences(std::vector<Variant>&& args);
    Variant fncMakeArchive(std::vector<Variant>&& args);

private:
    void connectView();
    // The file entry that an id argument names; null when none does.
    QFilterTreeWidgetItem* entryOf(const Variant& id) const;
    // The id and bytes of the file for getFileData: what a "RequestFileData" handler answers
    // for the id, else the file's bytes, else void.
    Variant fileData(const QString& id, const QString& filePath);
    Variant emulatedArchive(QFilterTreeWidgetItem* project);
    Variant fileListOf(const QString& projectId);

    void performOnOpenFile(const symbol_t& id, int type, const QString& projectId, const QString& path,
                           const QString& projectName, const QString& name, const QStringList& references,
                           const QString& targetProduct);
    void performOnOpenCommonFile(const QString& path);
    void performOnNewFile(const symbol_t& id, int type, const QString& projectId, const QString& projectName,
                          const QString& name, const QString& script, const QStringList& references,
                          const QString& targetProduct);
    void performOnSelectItem(const symbol_t& id, int type, const QString& path, const QString& projectId);
    void performOnProjectStructureChanged();
    void performOnSaveAll();
    bool performOnReleaseFile(const symbol_t& id);
    bool performOnReleaseProject(const QString& projectId);
    void performOnAddProject(const QString& projectId);
    // Sends the event from the object with the named arguments: whether a handler handled it,
    // and its value.
    IJEXObject::EventResult raise(const char16_t* event, IJEXObject::EventArguments&& arguments);
    Variant stringArray(const QStringList& texts);

    QPointer<QJEXProjectView> mView;

    JEX_CORE_CLASS_GLUE(ProjectViewObject)
};

} // namespace jex::objects::ide

#pragma once

// The script class "JEX::IDE::ObjectView": the IDE pane that lists, as a tree, the live objects
// of a design-time actor on this thread, the elements of an XML document or the entries of an
// archive file. Scripts build, clear and rename the tree's items and select them by path name
// without being told; what the user selects, double-clicks, asks a context menu for or deletes
// comes back as events, with the object resolved in the design-time actor where there is one.

#include <jex_ide/widgets/qjex_object_view.h>

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex {
class Actor;
}

namespace jex::objects::ide {

class ObjectViewObject : public ui::DisplayObject {
public:
    ObjectViewObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ObjectViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXObjectView* view() const { return mView.data(); }
    // The document type code of the shown tree.
    std::int32_t type() const;
    const string_t& contextId() const { return mContextId; }

    void buildTree(const string_t& contextId, std::int32_t type);
    void xmlBuildTree(const string_t& contextId, std::int32_t type, const Variant& document);
    void archiveBuildTree(const QString& projectId, const QString& archiveFile);
    void clearTree();
    void updateFontConfig();
    void selectObject(const string_t& contextId, const QString& pathName);
    void deselectObject();
    void renameObject(const QString& oldPathName, const QString& newPathName);
    void expandAll(const QString& pathName);
    void collapseAll(const QString& pathName);

    // --- script methods ---
    Variant fncBuildTree(std::vector<Variant>&& args);
    Variant fncClearTree(std::vector<Variant>&& args);
    Variant fncSelectObject(std::vector<Variant>&& args);
    Variant fncRenameObject(std::vector<Variant>&& args);
    Variant fncDeselectObject(std::vector<Variant>&& args);
    Variant fncXmlBuildTree(std::vector<Variant>&& args);
    Variant fncArchiveBuildTree(std::vector<Variant>&& args);
    Variant fncUpdateFontConfig(std::vector<Variant>&& args);
    Variant fncCollapseAll(std::vector<Variant>&& args);
    Variant fncExpandAll(std::vector<Variant>&& args);

private:
    // The design-time actor of the context id when it runs on this thread.
    std::shared_ptr<Actor> sameThreadActor() const;
    // The object of the path name in that actor; empty when either is missing.
    Reference::Local<IJEXObject> designObject(const QString& pathName) const;

    void report(const std::function<void()>& raise);
    // The view's reports of what the user did, turned into script events.
    void performOnSelectObject(const QString& pathName);
    void performOnDoubleClickObject(const QString& pathName);
    void performOnContextMenuRequestedObject(const QString& pathName, const QString& className,
                                             const QString& dragText);
    void performOnDeleteObject(const QString& pathName, const QString& className);

    string_t mContextId;
    QPointer<QJEXObjectView> mView;
    string_t mArchiveFile;
    bool mArchiveHasPassword = false;

    JEX_CORE_CLASS_GLUE(ObjectViewObject)
};

} // namespace jex::objects::ide

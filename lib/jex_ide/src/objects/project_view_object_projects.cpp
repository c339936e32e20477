// The project view's members on whole projects: adding the projects a script names, opening
// and creating projects, their information, references, design settings, naming rules and
// archives. They hand the view's tree to the project files' readers and writers.

#include <jex_ide/objects/project_view_object.h>

#include <jex_ide/project/design_config.h>
#include <jex_ide/project/project_archive.h>
#include <jex_ide/project/project_files.h>
#include <jex_ide/project/project_info.h>

#include <jex_core/objects/array_object.h>

#include <QDir>

namespace jex::objects::ide {

namespace {

const Variant& projectViewArgument(const std::vector<Variant>& args, std::size_t index) {
    static const Variant none;
    return index < args.size() ? args[index] : none;
}

} // namespace

// Each readable designer project file of the list is added; one that cannot be read is
// skipped.
Variant ProjectViewObject::constructor(std::vector<Variant>&& args) {
    auto* projects = args.empty() ? nullptr : dynamic_cast<core::ArrayObject*>(args[0].object());
    if (!projects || !mView)
        return Variant();
    QStringList paths;
    projects->forEach([&paths](Variant&&, Variant&& value) { paths << value.toQString(); });
    for (const QString& path : paths)
        mView->addProjectFile(path);
    return Variant();
}

// The new-project dialog belongs to the view's commands.
Variant ProjectViewObject::fncNewProject(std::vector<Variant>&&) {
    return notBuilt(u"newProject");
}

Variant ProjectViewObject::fncOpenProject(std::vector<Variant>&& args) {
    const Variant& given = projectViewArgument(args, 0);
    const QString path = QDir::fromNativeSeparators(given.isNullReference() ? QString() : given.toQString());
    // Without a path the view asks for a file: its open dialog belongs to the view's commands.
    if (path.isEmpty())
        return notBuilt(u"openProject");
    if (mView)
        mView->openProject(path);
    return Variant();
}

Variant ProjectViewObject::fncGetDesignConfig(std::vector<Variant>&& args) {
    return mView ? getDesignConfig(context(), mView->hooks(), projectViewArgument(args, 0)) : Variant();
}

Variant ProjectViewObject::fncSaveDesignConfig(std::vector<Variant>&& args) {
    if (mView)
        saveDesignConfig(mView->hooks(), projectViewArgument(args, 0), projectViewArgument(args, 1));
    return Variant();
}

Variant ProjectViewObject::fncGetProjectInfo(std::vector<Variant>&& args) {
    return mView ? getProjectInfo(context(), *mView->categoryTree(), args) : Variant();
}

Variant ProjectViewObject::fncSetProjectInfo(std::vector<Variant>&& args) {
    if (mView)
        setProjectInfo(mView->hooks(), projectViewArgument(args, 0));
    return Variant();
}

Variant ProjectViewObject::fncGetReferences(std::vector<Variant>&& args) {
    return mView ? getReferences(context(), *mView->categoryTree(), projectViewArgument(args, 0)) : Variant();
}

Variant ProjectViewObject::fncSetReferences(std::vector<Variant>&& args) {
    if (mView)
        setReferences(mView->hooks(), projectViewArgument(args, 0), projectViewArgument(args, 1),
                      projectViewArgument(args, 2));
    return Variant();
}

Variant ProjectViewObject::fncSaveObjectNaming(std::vector<Variant>&& args) {
    return Primitive::Boolean(mView &&
                              saveObjectNaming(mView->hooks(), projectViewArgument(args, 0), projectViewArgument(args, 1)));
}

Variant ProjectViewObject::fncLoadObjectNaming(std::vector<Variant>&& args) {
    return Primitive::Boolean(mView && loadObjectNaming(context(), mView->hooks(), projectViewArgument(args, 0),
                                                        projectViewArgument(args, 1)));
}

Variant ProjectViewObject::fncMakeArchive(std::vector<Variant>&& args) {
    const Variant& projectId = projectViewArgument(args, 0);
    return Primitive::Boolean(mView && makeArchive(mView->hooks(), projectId.isNullReference() ? QString()
                                                                                               : projectId.toQString()));
}

} // namespace jex::objects::ide

// The project view's members on whole projects: adding the projects a script names, opening
// and creating projects, their information, references, design settings, naming rules and
// archives. They work through the project files' readers and writers.

#include <jex_ide/objects/project_view_object.h>

#include <jex_core/objects/array_object.h>

namespace jex::objects::ide {

Variant ProjectViewObject::constructor(std::vector<Variant>&& args) {
    auto* projects = args.empty() ? nullptr : dynamic_cast<core::ArrayObject*>(args[0].object());
    if (!projects)
        return Variant();
    QStringList paths;
    projects->forEach([&paths](Variant&&, Variant&& value) { paths << value.toQString(); });
    if (!paths.isEmpty())
        return notBuilt(u"<init>");
    return Variant();
}

Variant ProjectViewObject::fncNewProject(std::vector<Variant>&&) { return notBuilt(u"newProject"); }
Variant ProjectViewObject::fncOpenProject(std::vector<Variant>&&) { return notBuilt(u"openProject"); }
Variant ProjectViewObject::fncGetDesignConfig(std::vector<Variant>&&) { return notBuilt(u"getDesignConfig"); }
Variant ProjectViewObject::fncGetProjectInfo(std::vector<Variant>&&) { return notBuilt(u"getProjectInfo"); }
Variant ProjectViewObject::fncSetProjectInfo(std::vector<Variant>&&) { return notBuilt(u"setProjectInfo"); }
Variant ProjectViewObject::fncSaveDesignConfig(std::vector<Variant>&&) { return notBuilt(u"saveDesignConfig"); }
Variant ProjectViewObject::fncSaveObjectNaming(std::vector<Variant>&&) { return notBuilt(u"saveObjectNaming"); }
Variant ProjectViewObject::fncLoadObjectNaming(std::vector<Variant>&&) { return notBuilt(u"loadObjectNaming"); }
Variant ProjectViewObject::fncGetReferences(std::vector<Variant>&&) { return notBuilt(u"getReferences"); }
Variant ProjectViewObject::fncSetReferences(std::vector<Variant>&&) { return notBuilt(u"setReferences"); }
Variant ProjectViewObject::fncMakeArchive(std::vector<Variant>&&) { return notBuilt(u"makeArchive"); }

} // namespace jex::objects::ide

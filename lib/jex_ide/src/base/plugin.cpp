// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables,
// later requests and every class request only read them. Every class is entered with the
// window mode, so console actors that import the library receive none of them.

#include <jex_core/class_tables.h>

#include <jex_ide/objects/code_editor_object.h>
#include <jex_ide/objects/debug_browser_object.h>
#include <jex_ide/objects/designer_object.h>
#include <jex_ide/objects/docking_form_object.h>
#include <jex_ide/objects/docking_frame_object.h>
#include <jex_ide/objects/class_view_object.h>
#include <jex_ide/objects/tool_bar_object.h>
#include <jex_ide/objects/property_view_object.h>
#include <jex_ide/objects/virtual_class_object.h>
#include <jex_ide/objects/virtual_constant_object.h>
#include <jex_ide/objects/virtual_function_object.h>
#include <jex_ide/objects/virtual_method_object.h>
#include <jex_ide/objects/virtual_namespace_object.h>
#include <jex_ide/objects/virtual_object.h>
#include <jex_ide/objects/virtual_property_object.h>
#include <jex_ide/objects/error_view_object.h>
#include <jex_ide/objects/project_web_server_object.h>
#include <jex_ide/objects/search_view_object.h>
#include <jex_ide/objects/project_view_object.h>
#include <jex_ide/objects/object_view_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/plugin_loader.h>

using namespace jex;
using namespace jex::objects::ide;

namespace {

// One JEX_ENTER_CLASS(library, Cls, ContextMode::Window) statement per class, in the library's
// fixed order, every class after the classes it derives from or names in its rules. The
// tables hold only the classes that are built.
void registerAllClasses(core::ClassLibrary& library) {
    using namespace jex::objects::ide;
    JEX_ENTER_CLASS(library, DesignerObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, DockingFrameObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, DockingFormObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, CodeEditorObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, DebugBrowserObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, ClassViewObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, virtual_classes::Object, ContextMode::Window);
    JEX_ENTER_CLASS(library, virtual_classes::NamespaceObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, virtual_classes::ClassObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, virtual_classes::FunctionObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, virtual_classes::MethodObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, virtual_classes::PropertyObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, virtual_classes::ConstantObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, ToolBarObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, ErrorViewObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, ProjectWebServerObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, SearchViewObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, ProjectViewObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, ObjectViewObject, ContextMode::Window);
    JEX_ENTER_CLASS(library, PropertyViewObject, ContextMode::Window);
}

core::ClassLibrary sLibrary(&registerAllClasses);

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    // The library adds no global objects or functions to an actor: no extras loader.
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), sLibrary.functions());
}

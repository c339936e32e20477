#pragma once

// The script class "JEX::Compatible::V51::Runtime::Runtime": the core runtime object with the
// previous generation's shell verbs (open, edit, print, explore a folder, follow a link), the
// start of the program the desktop associates with a file type, and its errors of "RTM".

#include <jex_core/class_glue.h>
#include <jex_core/objects/runtime_object.h>

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace jex::objects::compatible {

namespace constants {
enum ShellMode : std::int64_t { MODE_HIDE = 1, MODE_MAXIMIZE = 2, MODE_MINIMIZE = 3, MODE_SHOW = 4, MODE_DEFAULT = 5 };
} // namespace constants

class Q_DECL_EXPORT RuntimeObject : public core::RuntimeObject {
public:
    RuntimeObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~RuntimeObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Whether files of the type (an extension without the point) are programs or scripts,
    // which only the lowest security level lets `exec` start.
    static bool isExecutableType(const QString& type);
    // The program that the desktop's entries associate with files of the type; empty when none.
    static QString associatedProgram(const QString& type);

    // Opens the file, mapped by the file system's "MapPath", with the desktop's program for the
    // verb ("open", "edit", "print"); false when the path cannot be mapped, the security check
    // refuses it or nothing opens it.
    bool shellOpen(const string_t& verb, const string_t& path, std::int64_t mode);

private:
    using Args = std::vector<Variant>;
    Variant constructor(Args&& args);
    Variant fncExec(Args&& args);
    Variant fncShellVerb(const char16_t* verb, Args&& args);
    Variant fncShellExplore(Args&& args);
    static Variant fncShellLink(ActorContext& context, Args&& args);
    static Variant forward(ActorContext& context, const char16_t* name, Args&& args);
    // The held file system, or a new one.
    Reference::Local<IJEXObject> fileSystem();

    Reference::Strong<IJEXObject> mFileSystem;

    JEX_CORE_CLASS_GLUE(RuntimeObject)
};

} // namespace jex::objects::compatible

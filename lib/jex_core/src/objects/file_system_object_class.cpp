// The declaration of "JEX::Common::Core::FileSystem" and its runtime class: the property
// pathName, the members on virtual paths, the static dialogs, temporary files and icons, and
// the enumerations of roots, open modes, message flags and listing targets.

#include <jex_core/objects/file_system_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <utility>

namespace jex::objects::core {

namespace {

FileSystemObject& fileSystemOf(IJEXObject* object) { return *static_cast<FileSystemObject*>(object); }

// A member whose one parameter takes the constants of an enumeration as hints.
template <std::size_t N, std::size_t P, std::size_t E>
MethodSpec withCandidates(ApiInfo api, const char16_t (&name)[N], MethodModifier modifiers, SignatureText sig,
                          const char16_t (&parameter)[P], const char16_t (&candidates)[E]) {
    return MethodSpec(api, sym(name), modifiers, sig,
                      MethodSpec::ParamCandidates{{sym(parameter), CandidateInfo::fromStringLiteral(candidates, E - 1)}});
}

} // namespace

const ClassSpec& FileSystemObject::spec() {
    using MM = MethodModifier;
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::FileSystem")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::None,
        {
            EnumSpec(v1, sym(u"RootMode"), EnumType::Enum,
                     {constant(u"PUBLIC_ROOT", 0), constant(u"PRIVATE_ROOT", 1)}),
            EnumSpec(v1, sym(u"OpenMode"), EnumType::Enum,
                     {constant(u"OPEN_READ", 1), constant(u"OPEN_WRITE", 2), constant(u"OPEN_APPEND", 4),
                      constant(u"OPEN_READWRITE", 3)}),
            EnumSpec(v1, sym(u"MessageFlags"), EnumType::Flag, {constant(u"NOCONFIRM", 1), constant(u"NOERRORUI", 2)}),
            EnumSpec(v1, sym(u"FindTarget"), EnumType::Flag, {constant(u"FIND_FILE", 1), constant(u"FIND_FOLDER", 2)}),
        },
        {},
        {
            declareMethod(v1, u"folderDialog", MM::None, signature(u"str  (str title[, str rpath[, bool noChgFolder]])")),
            declareMethod(v1, u"openDialog", MM::None,
                          signature(u"File (str title, str filter, str suffix, str fileName[, bool noChdir])")),
            declareMethod(v1, u"openDialogMulti", MM::None,
                          signature(u"Array (str title, str filter, str suffix, str fileName[, bool noChdir])")),
            declareMethod(
                v1, u"saveDialog", MM::None,
                signature(u"File (str title, str filter, str suffix, str fileName[, bool noChdir[, bool noOpen]])")),
            declareMethod(v1, u"createTempFile", MM::None, signature(u"File ([str prefix])")),
            declareMethod(ApiInfo(4), u"getFileIcon", MM::None, signature(u"Array (str type)")),
        },
        {
            declareProperty(v1, u"pathName", PropertyModifier::Readable, u"str"),
        },
        {
            withCandidates(v1, u"<init>", MM::None, signature(u"void ([int attr])"), u"attr", u"enum:RootMode"),
            declareMethod(v1, u"changeFolder", MM::None, signature(u"bool (str vpath)")),
            withCandidates(v1, u"copy", MM::None, signature(u"bool (str srcVPath, str destVPath[, int flags])"),
                           u"flags", u"enum:MessageFlags"),
            declareMethod(v1, u"createFolder", MM::None, signature(u"bool (str vpath)")),
            withCandidates(v1, u"deleteFile", MM::None, signature(u"bool (str vpath[, int flags])"), u"flags",
                           u"enum:MessageFlags"),
            declareMethod(v1, u"exists", MM::None, signature(u"bool (str vpath)")),
            declareMethod(v1, u"getFileInfo", MM::Constant, signature(u"Record (str vpath)")),
            withCandidates(v1, u"findFiles", MM::None, signature(u"String[] ([str filename[, int type]])"), u"type",
                           u"enum:FindTarget"),
            declareMethod(v1, u"isFolder", MM::Constant, signature(u"bool (str vpath)")),
            declareMethod(v1, u"isFile", MM::Constant, signature(u"bool (str vpath)")),
            declareMethod(v1, u"makePath", MM::Constant, signature(u"str  (str path1[, str path2, ... pathN])")),
            declareMethod(v1, u"mapPath", MM::Constant, signature(u"str  (str vpath)")),
            declareMethod(v1, u"mount", MM::None, signature(u"bool (str purpose, str vpath[, str rpath])")),
            withCandidates(v1, u"open", MM::None, signature(u"File (str fileName, int mode)"), u"mode",
                           u"enum:OpenMode"),
            withCandidates(v1, u"rename", MM::None, signature(u"bool (str oldVPath, str newVPath[, int flags])"),
                           u"flags", u"enum:MessageFlags"),
            declareMethod(v1, u"getVolumeInfo", MM::Constant, signature(u"Record ([str vpath])")),
            declareMethod(v1, u"unmount", MM::None, signature(u"void (str vpath[, bool flag])")),
            declareMethod(v1, u"getMountList", MM::Constant, signature(u"Map  ()")),
            declareMethod(ApiInfo::hidden(8), u"<getLength>", MM::Constant, signature(u"int (str path)")),
        },
        {}, sym(u"pathName"), {});
    return spec;
}

std::unique_ptr<Class> FileSystemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FileSystemObject>::make(c, k, name));
        },
        {});
    cls->registerStaticMethod(sym(u"folderDialog"), 1, &FileSystemObject::fncFolderDialog);
    cls->registerStaticMethod(sym(u"openDialog"), 1, &FileSystemObject::fncOpenDialog);
    cls->registerStaticMethod(sym(u"openDialogMulti"), 1, &FileSystemObject::fncOpenDialogMulti);
    cls->registerStaticMethod(sym(u"saveDialog"), 1, &FileSystemObject::fncSaveDialog);
    cls->registerStaticMethod(sym(u"createTempFile"), 1, &FileSystemObject::fncCreateTempFile);
    cls->registerStaticMethod(sym(u"getFileIcon"), 4, &FileSystemObject::fncGetFileIcon);
    cls->registerMemberProperty(
        sym(u"pathName"), 1, [](IJEXObject* o) { return Variant(Primitive::String(string_t(fileSystemOf(o).mMounter.current()))); },
        {}, TypeInfo::String(false), NodeType::Normal);

    const auto bind = [&cls](const symbol_t& name, ApiVersion since, Variant (FileSystemObject::*handler)(Args&&)) {
        cls->registerMemberMethod(
            name, since, [handler](IJEXObject* o, Args&& args) { return (fileSystemOf(o).*handler)(std::move(args)); },
            NodeType::Normal);
    };
    const auto bindConst = [&cls](const symbol_t& name, ApiVersion since,
                                  Variant (FileSystemObject::*handler)(Args&&) const) {
        cls->registerMemberMethod(
            name, since, [handler](IJEXObject* o, Args&& args) { return (fileSystemOf(o).*handler)(std::move(args)); },
            NodeType::Normal);
    };
    bind(sym(u"<init>"), 1, &FileSystemObject::constructor);
    bind(sym(u"changeFolder"), 1, &FileSystemObject::fncChangeFolder);
    bind(sym(u"copy"), 1, &FileSystemObject::fncCopy);
    bind(sym(u"createFolder"), 1, &FileSystemObject::fncCreateFolder);
    bind(sym(u"deleteFile"), 1, &FileSystemObject::fncDeleteFile);
    bindConst(sym(u"exists"), 1, &FileSystemObject::fncExists);
    bindConst(sym(u"getFileInfo"), 1, &FileSystemObject::fncGetFileInfo);
    bind(sym(u"findFiles"), 1, &FileSystemObject::fncFindFiles);
    bindConst(sym(u"isFolder"), 1, &FileSystemObject::fncIsFolder);
    bindConst(sym(u"isFile"), 1, &FileSystemObject::fncIsFile);
    bindConst(sym(u"makePath"), 1, &FileSystemObject::fncMakePath);
    bindConst(sym(u"mapPath"), 1, &FileSystemObject::fncMapPath);
    bind(sym(u"mount"), 1, &FileSystemObject::fncMount);
    bind(sym(u"open"), 1, &FileSystemObject::fncOpen);
    bind(sym(u"rename"), 1, &FileSystemObject::fncRename);
    bindConst(sym(u"getVolumeInfo"), 1, &FileSystemObject::fncGetVolumeInfo);
    bind(sym(u"unmount"), 1, &FileSystemObject::fncUnmount);
    bindConst(sym(u"getMountList"), 1, &FileSystemObject::fncGetMountList);
    bindConst(sym(u"<getLength>"), 8, &FileSystemObject::fncGetLength);
    return cls;
}

} // namespace jex::objects::core

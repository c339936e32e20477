#include <jex_core/library_part.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/types/string.h>

#include <QString>

namespace jex::core {

QFunctionPointer openLibraryPart(const char16_t* name, const char* function) {
    return plugin::Loader::resolve(string_t(name), function, nullptr);
}

void throwLibraryPartMissing(const char16_t* name) {
    throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(
        QStringLiteral("cannot load class library '") + QString::fromUtf16(name) + QLatin1Char('\'')));
}

ClassManager::ClassLoad classPartLoad(const LibraryPart<ClassPart>& part) {
    return [&part](ActorContext& context, const qname_t& name) {
        if (const ClassPart* table = part.get())
            table->loadClass(context, name);
    };
}

} // namespace jex::core

// The class-declaration dump of the application context: collects the classes of every
// loaded class library and writes them as one XML document.

#include <jexrt/runtime/app_context.h>

#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/objects/builtin_iterator_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/objects/builtin_stack_info_object.h>
#include <jexrt/objects/builtin_string_list_iterator_object.h>

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/runtime/spec_dump.h>

#include <jex/logging/log.h>

#include <QFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace jex {

void AppContext::dumpSpecs(const string_t& path, bool digest) {
    // A library that cannot be loaded has its error entry from loadPlugin; the dump lists
    // what did load.
    for (const string_t& name : mAvailablePlugins)
        loadPlugin(name);

    std::vector<string_t> loaded;
    for (const auto& [name, shared] : getAllPluginLoaders())
        loaded.push_back(name);
    LibrarySpecs read = readLibrarySpecs(loaded);
    std::vector<const ClassSpec*> specs = builtinClassSpecs();
    specs.insert(specs.end(), read.specs.begin(), read.specs.end());
    jex::writeSpecDump(path, digest, specs);
}

std::vector<const ClassSpec*> builtinClassSpecs() {
    using namespace objects::builtin;
    return {&SimpleObject::spec(),  &ClassObject::spec(),     &IteratorObject::spec(),
            &IntegerRangeIteratorObject::spec(), &StringListIteratorObject::spec(), &FunctionObject::spec(),
            &MethodReference::spec(), &StackInfoObject::spec()};
}

LibrarySpecs::LibrarySpecs() = default;
LibrarySpecs::LibrarySpecs(LibrarySpecs&&) noexcept = default;
LibrarySpecs::~LibrarySpecs() = default;

// Fresh loaders, so that shared ones stay untouched while their records are read.
LibrarySpecs readLibrarySpecs(const std::vector<string_t>& libraries) {
    LibrarySpecs read;
    for (const string_t& name : libraries) {
        std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(name, nullptr);
        if (!loader)
            continue;
        Log::d(LogType::Runtime, [&name](QTextStream& s) { s << "loading class library : " << name; });
        for (const auto& [spec, mode] : loader->getAllSpecs())
            read.specs.push_back(spec);
        read.loaders.push_back(std::move(loader));
    }
    return read;
}

namespace {
// The writers are the application context's own; the free functions of the dump reach them.
struct DumpWriters : AppContext {
    using AppContext::writeSpecDump;
};
} // namespace

void writeSpecDump(const string_t& path, bool digest, std::vector<const ClassSpec*>& specs) {
    DumpWriters::writeSpecDump(path, digest, specs);
}

void AppContext::writeSpecDump(const string_t& path, bool digest, std::vector<const ClassSpec*>& specs) {
    std::stable_sort(specs.begin(), specs.end(),
                     [](const ClassSpec* a, const ClassSpec* b) { return a->name() < b->name(); });

    QFile file(path.q_str());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Log::e(LogType::App, u"dump spec failed");
        return;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("specs"));
    writer.writeStartElement(QStringLiteral("appInfo"));
    writer.writeAttribute(QStringLiteral("long_name"), AppInfo::appName().longName.q_str());
    writer.writeAttribute(QStringLiteral("short_name"), AppInfo::appName().shortName.q_str());
    writer.writeAttribute(QStringLiteral("version"), AppInfo::appVersionPrefix().q_str());
    writer.writeAttribute(QStringLiteral("private_build"), QString::number(AppInfo::privateBuild()));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("classes"));
    for (const ClassSpec* spec : specs)
        dumpClassSpec(writer, *spec, specs, digest);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    file.close();
    // A write that failed on the way (a full disk) would otherwise leave a cut-off file unnoticed.
    if (writer.hasError() || file.error() != QFileDevice::NoError)
        Log::e(LogType::App, u"dump spec failed");
}

} // namespace jex

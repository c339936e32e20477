// A class library for the loader tests. Its records and callbacks write what they were asked
// into a call list that the test reads through jexTestPluginCalls; jexTestPluginSetMode makes
// the next entry-point call append nothing (1) or throw (2).

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace jex;

namespace {

std::vector<std::string> gCalls;
int gMode = 0;

const ClassSpec& spec(const char16_t* name) {
    static std::vector<std::unique_ptr<ClassSpec>> specs;
    for (const auto& s : specs) {
        if (s->name().str() == string_t(name))
            return *s;
    }
    specs.push_back(std::make_unique<ClassSpec>(ApiInfo(1), qname_t::fromString(string_t(name)), qname_t(),
                                                std::vector<qname_t>(), ClassFeature::None,
                                                std::vector<EnumSpec>(), std::vector<PropertySpec>(),
                                                std::vector<MethodSpec>(), std::vector<PropertySpec>(),
                                                std::vector<MethodSpec>(), std::vector<EventSpec>(), symbol_t(),
                                                ClassSpec::Metadata()));
    return *specs.back();
}

void record(const char* text, const qname_t& name = qname_t()) {
    std::string line(text);
    if (!name.empty())
        line += name.str().q_str().toStdString();
    gCalls.push_back(line);
}

} // namespace

extern "C" Q_DECL_EXPORT std::vector<std::string>* jexTestPluginCalls() { return &gCalls; }
extern "C" Q_DECL_EXPORT void jexTestPluginSetMode(int value) { gMode = value; }

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    record("entry");
    if (gMode == 1)
        return;
    plugin::Functions core;
    core.specsProvider = [](plugin::SpecList& list) {
        list.emplace_back(&spec(u"Test::Console"), ContextMode::Console);
        list.emplace_back(&spec(u"Test::Window"), ContextMode::Window);
    };
    core.classLoader = [](ActorContext&, const qname_t& name) { record("core:", name); };
    core.extrasLoader = [](ActorContext&) { record("extras:core"); };
    records.emplace_back(symbol_t(), std::move(core));

    plugin::Functions first;
    first.specsProvider = [](plugin::SpecList& list) {
        list.emplace_back(&spec(u"Test::First"), ContextMode::Console);
    };
    first.classLoader = [](ActorContext&, const qname_t& name) { record("first:", name); };
    records.emplace_back(symbol_t(string_t(u"Group")), std::move(first));
    if (gMode == 2)
        throw std::runtime_error("entry point failed");

    plugin::Functions second;
    second.specsProvider = [](plugin::SpecList& list) {
        list.emplace_back(&spec(u"Test::Second"), ContextMode::Console);
    };
    second.extrasLoader = [](ActorContext&) { record("extras:second"); };
    records.emplace_back(symbol_t(string_t(u"group")), std::move(second));
}

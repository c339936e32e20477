#include <jexrt/runtime/class_manager.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/core_dump.h>

#include <jex/logging/log.h>

#include <algorithm>
#include <vector>

namespace jex {

void ClassManager::coreDump(Dump& dump) const {
    Log::d(LogType::Runtime, u"Dump : processing - Class Section");
    // Every class the actor knows, the waiting ones from their declarations: a dump does not
    // open a library.
    struct Entry {
        const qname_t* name;
        const qname_t* super; // null without base
        const QUrl* source;
    };
    static const QUrl noSource;
    std::vector<Entry> classes;
    classes.reserve(mClassMaster.size() + mDeferredClasses.size());
    for (const auto& [name, cls] : mClassMaster)
        classes.push_back({&name, cls->hasSuper() ? &cls->super().name() : nullptr, &cls->spec().definedSourceUrl()});
    // An indexed class's base is its index's; a library's class has no defining source.
    for (const auto& [name, deferred] : mDeferredClasses) {
        const qname_t& super = deferred.spec ? deferred.spec->super() : deferred.super;
        classes.push_back({&name, super.empty() ? nullptr : &super,
                           deferred.spec ? &deferred.spec->definedSourceUrl() : &noSource});
    }
    // Sorted, so that two dumps of the same actor number their classes alike.
    std::sort(classes.begin(), classes.end(), [](const Entry& a, const Entry& b) { return *a.name < *b.name; });
    for (const Entry& entry : classes)
        dump.issueClassNumber(*entry.name);
    for (const Entry& entry : classes) {
        ClassDumpFXSection section(dump);
        section.writeTaggedInt(1, dump.classNumber(*entry.name));
        section.writeTaggedString(2, entry.name->str());
        section.writeTaggedInt(3, entry.super ? dump.classNumber(*entry.super) : -1);
        section.writeTaggedString(4, string_t(entry.source->toString()));
    }
}

} // namespace jex

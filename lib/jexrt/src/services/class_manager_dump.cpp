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
    // Sorted, so that two dumps of the same actor number their classes alike.
    std::vector<const Class*> classes;
    classes.reserve(mClassMaster.size());
    for (const auto& [name, cls] : mClassMaster)
        classes.push_back(cls.get());
    std::sort(classes.begin(), classes.end(), [](const Class* a, const Class* b) { return a->name() < b->name(); });
    for (const Class* cls : classes)
        dump.issueClassNumber(cls->name());
    for (const Class* cls : classes) {
        ClassDumpFXSection section(dump);
        section.writeTaggedInt(1, dump.classNumber(cls->name()));
        section.writeTaggedString(2, cls->name().str());
        section.writeTaggedInt(3, cls->hasSuper() ? dump.classNumber(cls->super().name()) : -1);
        section.writeTaggedString(4, string_t(cls->spec().definedSourceUrl().toString()));
    }
}

} // namespace jex

#include <jexrt/runtime/reference_manager_impl.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/core_dump.h>

#include <jex/logging/log.h>

#include <algorithm>
#include <unordered_map>

namespace jex {

namespace {

// Entries may hold any handleable; only script objects have a class.
IJEXObject* scriptObject(const _ref_info& entry) noexcept {
    return entry._handleable ? dynamic_cast<IJEXObject*>(entry._handleable) : nullptr;
}

} // namespace

std::uint64_t ReferenceManager::getRetainedHandleCount() const { return impl().getRetainedHandleCount(); }
std::uint64_t ReferenceManager::calcObjectCount(const Class& cls) const { return impl().calcObjectCount(cls); }
ReferenceManager::InstanceCountList ReferenceManager::getSortedInstanceCountByClassName() {
    return impl().getSortedInstanceCountByClassName();
}
void ReferenceManager::coreDump(Dump& dump) const { impl().coreDump(dump); }

std::uint64_t ReferenceManager::Impl::getRetainedHandleCount() const {
    return static_cast<std::uint64_t>(
        std::count_if(mHandles.begin(), mHandles.end(),
                      [this](const auto& entry) { return entry.second.retained() && !isSpare(entry.second); }));
}

std::uint64_t ReferenceManager::Impl::calcObjectCount(const Class& cls) const {
    const ClassSpec& spec = cls.spec();
    std::uint64_t count = 0;
    for (const auto& [serial, entry] : mHandles) {
        if (!entry.retained() || isSpare(entry))
            continue;
        const IJEXObject* object = scriptObject(entry);
        if (object && object->cls().inheritsFrom(spec))
            ++count;
    }
    return count;
}

ReferenceManager::InstanceCountList ReferenceManager::Impl::getSortedInstanceCountByClassName() const {
    std::unordered_map<qname_t, std::uint64_t> counts;
    static const qname_t noClass;
    for (const auto& [serial, entry] : mHandles) {
        if (isSpare(entry))
            continue;
        const IJEXObject* object = scriptObject(entry);
        ++counts[object ? object->cls().name() : noClass];
    }
    InstanceCountList list(counts.begin(), counts.end());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

void ReferenceManager::Impl::coreDump(Dump& dump) const {
    Log::d(LogType::Runtime, u"Dump : processing - Object Section");
    Log::d(LogType::Runtime, u"Dump : processing - Object Section - gathering");
    // Each listed object is held by a local reference until the end of the dump. The
    // references are kept by hand: an earlier object's dump may delete a later object, and
    // its entry must then be neither written nor released.
    struct Held {
        std::uint64_t serial;
        _ref_info* entry;
    };
    auto& self = const_cast<Impl&>(*this);
    std::vector<Held> held;
    held.reserve(mHandles.size());
    for (auto& [serial, entry] : self.mHandles) {
        if (scriptObject(entry) && !isSpare(entry)) {
            self.holdEntry(&entry);
            held.push_back({serial, &entry});
        }
    }
    Log::d(LogType::Runtime, [&](QTextStream& s) {
        s << "Dump : processing - Object Section - dumping " << held.size() << " objects";
    });
    const auto stillListed = [this](const Held& h) { return find(h.serial) == h.entry; };
    struct Release {
        Impl& impl;
        std::vector<Held>& held;
        ~Release() {
            for (const Held& h : held) {
                if (impl.find(h.serial) == h.entry)
                    impl.releaseEntry(h.entry);
            }
        }
    } release{self, held};
    // The section is bounded: an actor of many objects is dumped in a time and a file size
    // that do not grow with it. The objects first made, the application's own, come first.
    const std::uint64_t start = dump.size();
    std::size_t written = 0;
    for (const Held& h : held) {
        if (dump.size() - start >= ReferenceManager::kDumpObjectBytes)
            break;
        if (stillListed(h))
            scriptObject(*h.entry)->coreDump(dump);
        ++written;
    }
    if (written < held.size())
        Log::d(LogType::Runtime, [&](QTextStream& s) {
            s << "Dump : processing - Object Section - " << held.size() - written << " objects left out, past "
              << ReferenceManager::kDumpObjectBytes << " bytes";
        });
}

} // namespace jex

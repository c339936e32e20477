#include <jex/archive/entry.h>

#include <utility>

namespace jex::archive {

std::shared_ptr<Entry> Entry::create(const VirtualPath& path, binary_t&& body) {
    auto entry = std::make_shared<Entry>();
    entry->mPath = path.removeLastSeparator();
    entry->mBody = std::move(body);
    return entry;
}

} // namespace jex::archive

// Process-wide settings of the archive library.
#include <jex/archive/archive.h>

#include <atomic>
#include <mutex>

namespace jex::archive {

const char16_t* const Archive::kDefaultPasswordBlockKey = u"wqpemz48tvn";

namespace {

// The key is read once per save or load, so a plain mutex costs nothing that matters.
std::mutex gKeyMutex;
string_t& keyStorage() {
    static string_t key(Archive::kDefaultPasswordBlockKey);
    return key;
}

std::atomic<std::size_t> gMaxExtractedBytes{Archive::kDefaultMaxExtractedBytes};

} // namespace

void Archive::setPasswordBlockKey(const string_t& key) {
    std::lock_guard<std::mutex> lock(gKeyMutex);
    keyStorage() = key;
}

string_t Archive::passwordBlockKey() {
    std::lock_guard<std::mutex> lock(gKeyMutex);
    return keyStorage();
}

void Archive::setMaxExtractedBytes(std::size_t bytes) { gMaxExtractedBytes.store(bytes, std::memory_order_relaxed); }

std::size_t Archive::maxExtractedBytes() { return gMaxExtractedBytes.load(std::memory_order_relaxed); }

} // namespace jex::archive

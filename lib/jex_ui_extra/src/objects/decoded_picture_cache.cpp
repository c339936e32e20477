#include "objects/decoded_picture_cache.h"

#include <jex_ui/objects/image_object.h>

#include <QByteArray>

#include <algorithm>

#include <cstddef>
#include <utility>
#include <vector>

namespace jex::objects::printing {

namespace {

// The most recently used first. Keyed by the bytes, not by the source's name, so that a
// file written anew under the same name is decoded again.
struct PictureCache {
    static constexpr std::size_t kEntries = 8;
    static constexpr qint64 kMaxBytes = qint64(64) << 20;

    struct Entry {
        QByteArray bytes;
        QPixmap picture;
    };
    std::vector<Entry> entries;

    static qint64 weight(const Entry& entry) {
        return qint64(entry.bytes.size()) + qint64(entry.picture.width()) * entry.picture.height() * 4;
    }

    const QPixmap* find(const QByteArray& bytes) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].bytes == bytes) {
                std::rotate(entries.begin(), entries.begin() + std::ptrdiff_t(i), entries.begin() + std::ptrdiff_t(i) + 1);
                return &entries.front().picture;
            }
        return nullptr;
    }

    // A picture that alone outweighs the cache is not kept.
    void add(QByteArray bytes, const QPixmap& picture) {
        Entry entry{std::move(bytes), picture};
        qint64 total = weight(entry);
        if (total > kMaxBytes)
            return;
        std::size_t kept = 0;
        while (kept < entries.size() && kept + 1 < kEntries && total + weight(entries[kept]) <= kMaxBytes)
            total += weight(entries[kept++]);
        entries.resize(kept);
        entries.insert(entries.begin(), std::move(entry));
    }
};

// Pixmaps belong to the GUI thread; each thread keeps its own.
PictureCache& pictureCache() {
    static thread_local PictureCache cache;
    return cache;
}

} // namespace

QPixmap decodedPicture(ActorContext& context, Variant&& value) {
    if (value.isVoid() || value.isNullReference())
        return QPixmap();
    if (auto* image = dynamic_cast<ui::ImageObject*>(value.object()))
        return image->getQPixmap();
    const binary_t data = ui::ImageObject::readData(context, std::move(value));
    const QByteArray bytes = data->isNull() ? QByteArray("") : QByteArray(data);
    PictureCache& cache = pictureCache();
    if (const QPixmap* found = cache.find(bytes))
        return *found;
    const QPixmap picture = ui::ImageObject::fromData(context, data)->getQPixmap();
    cache.add(bytes, picture);
    return picture;
}

} // namespace jex::objects::printing

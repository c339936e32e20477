#pragma once

#include <QHash>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <functional>

namespace jex {

// A typed identifier holding one UUID. The tag keeps identifiers of different owners apart
// (an actor address cannot be passed where a task id is expected). A default-constructed
// id is the null UUID, which stands for "none".
template <typename Tag>
class uuid_id_base_t {
public:
    using tag_type = Tag;

    uuid_id_base_t() noexcept = default;
    explicit uuid_id_base_t(const QUuid& uuid) noexcept : mUuid(uuid) {}

    // A new random identifier.
    static uuid_id_base_t create() { return uuid_id_base_t(QUuid::createUuid()); }

    const QUuid& uuid() const noexcept { return mUuid; }
    bool isNull() const noexcept { return mUuid.isNull(); }
    // The braced text form, "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
    QString toString() const { return mUuid.toString(); }
    // The first six hexadecimal digits, the form log lines show.
    QString shortString() const { return mUuid.toString(QUuid::WithoutBraces).left(6); }

    friend bool operator==(const uuid_id_base_t& a, const uuid_id_base_t& b) noexcept { return a.mUuid == b.mUuid; }
    friend bool operator!=(const uuid_id_base_t& a, const uuid_id_base_t& b) noexcept { return a.mUuid != b.mUuid; }
    friend bool operator<(const uuid_id_base_t& a, const uuid_id_base_t& b) noexcept { return a.mUuid < b.mUuid; }
    friend uint qHash(const uuid_id_base_t& v, uint seed = 0) noexcept { return ::qHash(v.mUuid, seed); }

private:
    QUuid mUuid;
};

} // namespace jex

namespace std {

template <typename Tag>
struct hash<jex::uuid_id_base_t<Tag>> {
    size_t operator()(const jex::uuid_id_base_t<Tag>& v) const noexcept { return qHash(v, 0); }
};

} // namespace std

#include <jexrt/runtime/context_property.h>

#include <jexc/jexconf/parser.h>

#include <jex/types/assert.h>

#include <QFile>
#include <QSystemSemaphore>
#include <QUrl>

namespace jex {

using Lock = std::lock_guard<std::recursive_mutex>;

bool ContextProperty::InMemoryElement::has(const qname_t& key) const {
    Lock lock(mMutex);
    return mValues.count(key) != 0;
}

Primitive ContextProperty::InMemoryElement::get(const qname_t& key) const {
    Lock lock(mMutex);
    const auto it = mValues.find(key);
    return it != mValues.end() ? it->second : Primitive();
}

void ContextProperty::InMemoryElement::forEach(Visitor visitor) const {
    if (!visitor)
        return;
    Lock lock(mMutex); // recursive: the visitor may use this element
    for (const auto& [key, value] : mValues)
        visitor(key, value);
}

bool ContextProperty::InMemoryElement::set(const qname_t& key, const Primitive& value) {
    Lock lock(mMutex);
    mValues.insert_or_assign(key, value);
    return true;
}

bool ContextProperty::InMemoryElement::loadText(const QUrl& source, const binary_t& bytes, KeyFilter accept) {
    Lock lock(mMutex);
    const compiler::common::SourceHolder holder(source, bytes.str());
    for (auto& [key, value] : compiler::jexconf::Parser::parse(holder, compiler::jexconf::Parser::ConfFile)) {
        if (accept == nullptr || accept(key))
            mValues.insert_or_assign(key, std::move(value));
    }
    return true;
}

bool ContextProperty::InMemoryElement::loadFile(const QString& path) {
    binary_t bytes;
    {
        // Serialises the reading of settings files between the system's processes.
        QSystemSemaphore sem(QStringLiteral("jex::ContextProperty-FileAccess"), 1, QSystemSemaphore::Open);
        if (!sem.acquire())
            return false;
        QFile file(path);
        const bool opened = file.open(QIODevice::ReadOnly);
        if (opened)
            bytes = file.readAll();
        JEX_ASSERT(sem.release());
        if (!opened)
            return false;
    }
    return loadText(QUrl::fromLocalFile(path), bytes);
}

} // namespace jex

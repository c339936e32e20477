#include <jexc/jex5/ast/meta_info.h>

#include <jexc/jex5/ast/context.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex::compiler::jex5::ast {

SourceMetaInfo& SourceMetaInfo::set(const symbol_t& key, const symbol_t& value) {
    mAttributes[key] = value.str();
    return *this;
}

SourceMetaInfo& SourceMetaInfo::set(const symbol_t& key, const string_t& value) {
    mAttributes[key] = value;
    return *this;
}

SourceMetaInfo& SourceMetaInfo::set(const symbol_t& key, const qname_id_t& value) {
    mAttributes[key] = mContext ? mContext->combine(value) : value.str();
    return *this;
}

SourceMetaInfo& SourceMetaInfo::set(const symbol_t& key, const TypeInfo& value) {
    if (value.empty())
        return *this;
    mAttributes[key] = value.str();
    mAttributes[symbol_t(key.str() + u"Class")] = value.name().str();
    mAttributes[symbol_t(key.str() + u"IsArray")] = string_t(value.isArray() ? u"1" : u"0");
    return *this;
}

SourceMetaInfo& SourceMetaInfo::addChild(SourceMetaInfo* child) {
    const common::SourceRange& r = child->mRange;
    if (r.empty() || r.distance() <= 0)
        return *this;
    if (r.begin() < mRange.begin() || r.end() > mRange.end()) {
        const common::SourceRange outer = mRange;
        Log::w(LogType::Compiler, [outer, r](QTextStream& s) {
            s << "SourceMetaInfo : Consistency check failed & skip - [" << outer.begin().pos() << ", "
              << outer.end().pos() << u"] not\u220B[" << r.begin().pos() << ", " << r.end().pos() << "]";
        });
        return *this;
    }
    mChildren.emplace(r.begin(), child);
    child->mParent = this;
    return *this;
}

void SourceMetaInfo::removeChild(SourceMetaInfo* child) {
    // Usually found under its begin; a record whose range changed since is searched for.
    const auto at = mChildren.find(child->mRange.begin());
    if (at != mChildren.end() && at->second == child) {
        child->mParent = nullptr;
        mChildren.erase(at);
        return;
    }
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (it->second == child) {
            child->mParent = nullptr;
            mChildren.erase(it);
            return;
        }
    }
}

} // namespace jex::compiler::jex5::ast

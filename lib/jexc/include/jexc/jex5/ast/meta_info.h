#pragma once

#include <jexc/common/source_location.h>
#include <jexc/jex5/qname_id.h>
#include <jexc/jex5/type_info.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <map>

namespace jex::compiler::jex5::ast {

class Context;

// One element of the code-completion markup: a named stretch of the source with its
// attributes and the elements nested in it. The context owns every record; a parent only
// points at its children, so detaching a record never destroys it.
class SourceMetaInfo {
public:
    using attributes_t = std::map<symbol_t, string_t>;
    // Keyed by begin offset: iteration order is document order.
    using children_t = std::map<common::SourceLocation, SourceMetaInfo*>;

    // The range is stored as given; Context::makeMetaInfo trims it first.
    SourceMetaInfo(Context* context, const common::SourceRange& range, symbol_t tag) noexcept
        : mContext(context), mRange(range), mTag(std::move(tag)) {}
    SourceMetaInfo(const SourceMetaInfo&) = delete;
    SourceMetaInfo& operator=(const SourceMetaInfo&) = delete;

    Context* context() const noexcept { return mContext; }
    const common::SourceRange& range() const noexcept { return mRange; }
    void setRange(const common::SourceRange& range) noexcept { mRange = range; }
    const symbol_t& tag() const noexcept { return mTag; }
    const attributes_t& attributes() const noexcept { return mAttributes; }
    SourceMetaInfo* parent() const noexcept { return mParent; }
    const children_t& children() const noexcept { return mChildren; }

    // A key set twice keeps the last value.
    SourceMetaInfo& set(const symbol_t& key, const symbol_t& value);
    SourceMetaInfo& set(const symbol_t& key, const string_t& value);
    SourceMetaInfo& set(const symbol_t& key, const qname_id_t& value);
    // Three attributes, key, key + "Class" and key + "IsArray" ("1"/"0"); none for an
    // empty type.
    SourceMetaInfo& set(const symbol_t& key, const TypeInfo& value);

    // Attaches the child unless its range is unset or empty (silently skipped) or reaches
    // outside this record (skipped with a warning). Of two children with the same begin
    // only the first is kept, but the second still names this record as its parent.
    SourceMetaInfo& addChild(SourceMetaInfo* child);
    // Detaches the child when it is one of this record's children.
    void removeChild(SourceMetaInfo* child);

private:
    Context* mContext;
    common::SourceRange mRange;
    symbol_t mTag;
    attributes_t mAttributes;
    SourceMetaInfo* mParent = nullptr;
    children_t mChildren;
};

} // namespace jex::compiler::jex5::ast

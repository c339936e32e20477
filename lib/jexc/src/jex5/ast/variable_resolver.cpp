#include <jexc/jex5/ast/code.h>

#include <jex/types/assert.h>

namespace jex::compiler::jex5::ast {

VariableResolver::VariableResolver(Context* context) : mContext(context) {
    mScopeMarks.reserve(8);
    mScopeMarks.push_back(ScopeMark{0, visible_variable_set_id_t(0)});
    mVisibleSets.append({});
}

variable_id_t VariableResolver::nextVariableId() const noexcept {
    return variable_id_t(static_cast<std::int64_t>(mCapturedList.size() + mParamList.size() + mVariableList.size()));
}

variable_id_t VariableResolver::registerVariable(std::vector<VariableInfo>& list, std::uint32_t kind,
                                                 const symbol_with_loc_t& name, const TypeInfo& type,
                                                 const annotation_ids_t& annotations) {
    const symbol_t& sym = name.sym;
    JEX_ASSERT(!sym.empty());
    const variable_id_t id = nextVariableId();
    list.push_back(VariableInfo{id, kind, sym, type, name.loc, annotations});

    const auto [it, added] = mNameIndex.try_emplace(sym, id);
    const variable_id_t hidden = added ? variable_id_t() : it->second;
    it->second = id;
    mNameStack.push_back(NameEntry{sym, id, hidden});
    updateVisibleVars(id, hidden);
    return id;
}

variable_id_t VariableResolver::add(const symbol_with_loc_t& name, const TypeInfo& type,
                                    const annotation_ids_t& annotations) {
    return registerVariable(mVariableList, Bytecode::kLocalVariable, name, type, annotations);
}

variable_id_t VariableResolver::addCaptured(const symbol_with_loc_t& name, const TypeInfo& type,
                                            const annotation_ids_t& annotations) {
    JEX_ASSERT(paramList().empty());
    JEX_ASSERT(variableList().empty());
    return registerVariable(mCapturedList, Bytecode::kCapturedVariable, name, type, annotations);
}

variable_id_t VariableResolver::addParameter(const symbol_with_loc_t& name, const TypeInfo& type,
                                             const annotation_ids_t& annotations) {
    JEX_ASSERT(variableList().empty());
    return registerVariable(mParamList, Bytecode::kParameter, name, type, annotations);
}

variable_id_t VariableResolver::addReflectTarget(const symbol_with_loc_t& name, const annotation_ids_t& annotations) {
    return registerVariable(mVariableList, Bytecode::kLocalVariable, name, TypeInfo(), annotations);
}

variable_id_t VariableResolver::find(const symbol_t& sym) const {
    if (mMemberNameDepth > 0)
        return variable_id_t();
    const auto it = mNameIndex.find(sym);
    return it == mNameIndex.end() ? variable_id_t() : it->second;
}

variable_id_t VariableResolver::getExceptionVariable() const noexcept {
    return mVarExp.empty() ? variable_id_t() : mVarExp.back();
}

const VariableResolver::VariableInfo* VariableResolver::_find(variable_id_t id) const noexcept {
    for (const std::vector<VariableInfo>* list : {&mVariableList, &mParamList, &mCapturedList}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (it->varId == id)
                return &*it;
        }
    }
    return nullptr;
}

void VariableResolver::enterVariableScope() {
    mScopeMarks.push_back(ScopeMark{mNameStack.size(), mCurrentVisibleSet});
}

void VariableResolver::leaveVariableScope() {
    JEX_ASSERT(!mScopeMarks.empty());
    const std::size_t prevNum = mScopeMarks.back().names;
    const visible_variable_set_id_t prevSet = mScopeMarks.back().visibleSet;
    const std::size_t curNum = mNameStack.size();
    JEX_ASSERT(prevNum <= curNum);
    mScopeMarks.pop_back();
    if (prevNum == curNum)
        return;
    while (mNameStack.size() > prevNum) {
        const NameEntry& entry = mNameStack.back();
        const auto it = mNameIndex.find(entry.name);
        if (entry.hidden.empty())
            mNameIndex.erase(it);
        else
            it->second = entry.hidden;
        mNameStack.pop_back();
    }
    // The names below the mark are untouched, so what is visible is what was visible when
    // the scope opened.
    mCurrentVisibleSet = prevSet;
}

void VariableResolver::updateVisibleVars(variable_id_t id, variable_id_t hidden) {
    // The new set is the current one without the entry the new name hides, plus the new
    // id, which is the newest. It holds an id no earlier set holds, so it is new.
    mVisibleSets.appendDerived(mCurrentVisibleSet.id(), hidden, id);
    mCurrentVisibleSet = visible_variable_set_id_t(static_cast<std::uint32_t>(mVisibleSets.size() - 1));
}

VariableResolver::Scope::Scope(VariableResolver& resolver, const symbol_with_loc_t& name, bool enabled)
    : mResolver(resolver), mEnabled(enabled), mName(name) {
    if (!mEnabled)
        return;
    mResolver.enterVariableScope();
    if (!mName.empty()) {
        mVarExp = mResolver.add(mName, TypeInfo(), annotation_ids_t());
        mResolver.mVarExp.push_back(mVarExp);
    }
}

VariableResolver::Scope::Scope(const std::shared_ptr<VariableResolver>& resolver, const symbol_with_loc_t& name,
                               bool enabled)
    : Scope(*resolver, name, enabled) {}

VariableResolver::Scope::~Scope() {
    if (!mEnabled)
        return;
    if (!mName.empty()) {
        JEX_ASSERT(!mVarExp.empty());
        mResolver.mVarExp.pop_back();
    }
    mResolver.leaveVariableScope();
}

variable_id_t VariableResolver::Scope::expVarId() const {
    if (!mEnabled || mName.empty())
        return variable_id_t();
    JEX_ASSERT(!mVarExp.empty());
    return mVarExp;
}

} // namespace jex::compiler::jex5::ast

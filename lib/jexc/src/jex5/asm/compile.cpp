#include <jexc/jex5/asm/context.h>

#include <jexc/common/compiler_errors.h>
#include <jexc/jex5/asm/optimize.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace jex::compiler::jex5::assemble {

namespace {

struct LabelEntry {
    std::uint64_t id;
    std::uint32_t index; // of the first instruction after the label
    std::uint32_t order; // of the label instruction among the section's instructions
    LabelType type;
    common::SourceLocation position;
};
// A section's labels sorted by id (then by order), looked up by binary search; one list is
// reused for every section of a unit.
using label_table_t = std::vector<LabelEntry>;

string_t labelText(long long type) { return string_t(labelType2str(static_cast<LabelType>(type))); }

// Builds one code section of the unit from its assembled form.
class SectionBuilder {
public:
    SectionBuilder(const ast::Context& astCtx, SectionInfo& info, Bytecode::CodeSection& code, label_table_t& labels)
        : mAstCtx(astCtx), mInfo(info), c(code), mLabels(labels) {
        mLabels.clear();
    }

    void build() {
        c.range = mInfo.range();
        c.returnType = mInfo.returnType();
        c.type = mInfo.type();
        c.name = mInfo.caption();
        layOutVariables();
        bindLabels();
        resolveJumps();
        moveCode();
        fitHitLines();
        buildTryFrames();
    }

private:
    void layOutVariables() {
        const ast::VariableResolver& resolver = mInfo.variableResolver();
        const auto& captured = resolver.capturedList();
        const auto& params = resolver.paramList();
        const auto& locals = resolver.variableList();
        c.all_vars.reserve(captured.size() + params.size() + locals.size());
        c.all_vars.insert(c.all_vars.end(), captured.begin(), captured.end());
        c.all_vars.insert(c.all_vars.end(), params.begin(), params.end());
        c.all_vars.insert(c.all_vars.end(), locals.begin(), locals.end());
        c.captured_start = 0;
        c.captured_num = static_cast<std::uint32_t>(captured.size());
        c.param_start = c.captured_start + c.captured_num;
        c.param_num = static_cast<std::uint32_t>(params.size());
        c.variable_start = c.param_start + c.param_num;
        c.variable_num = static_cast<std::uint32_t>(locals.size());
        for (std::size_t i = 0; i < c.all_vars.size(); ++i)
            JEX_ASSERT(c.all_vars[i].varId == variable_id_t(static_cast<std::int64_t>(i)));
        JEX_ASSERT(c.captured_num + c.param_num + c.variable_num == c.all_vars.size());
        c.visibleVarSets = resolver.getVisibleVariableSet();
    }

    // Removes the label instructions, binding each label to the index its successor gets. A
    // label placed twice is reported at its second place, the first such place in the
    // section.
    void bindLabels() {
        inst_list_t& insts = mInfo.insts();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < insts.size(); ++i) {
            Instruction& in = insts[i];
            if (in.opc() != OpCode::LABEL) {
                if (kept != i)
                    insts[kept] = std::move(in);
                ++kept;
                continue;
            }
            mLabels.push_back(LabelEntry{static_cast<std::uint64_t>(in.opr(0).getInteger()),
                                         static_cast<std::uint32_t>(kept), static_cast<std::uint32_t>(i),
                                         static_cast<LabelType>(in.opr(1).getInteger()), in.position()});
        }
        insts.erase(insts.begin() + static_cast<std::ptrdiff_t>(kept), insts.end());
        std::sort(mLabels.begin(), mLabels.end(), [](const LabelEntry& a, const LabelEntry& b) {
            return a.id != b.id ? a.id < b.id : a.order < b.order;
        });
        const LabelEntry* again = nullptr;
        for (std::size_t i = 1; i < mLabels.size(); ++i) {
            if (mLabels[i].id == mLabels[i - 1].id && (!again || mLabels[i].order < again->order))
                again = &mLabels[i];
        }
        if (again)
            throw exceptions::Compiler::InternalError_DuplecatedLabel(
                mAstCtx.exp_msg(again->position, labelText(static_cast<long long>(again->type))));
    }

    // The label of that id, or null.
    const LabelEntry* findLabel(std::uint64_t id) const {
        const auto found = std::lower_bound(mLabels.begin(), mLabels.end(), id,
                                            [](const LabelEntry& entry, std::uint64_t key) { return entry.id < key; });
        return found != mLabels.end() && found->id == id ? &*found : nullptr;
    }

    // Replaces the (label id, label type) pair at `k` by the offset relative to the next instruction.
    void resolvePair(Instruction& in, std::size_t k, std::uint32_t index) {
        const LabelEntry* found = findLabel(static_cast<std::uint64_t>(in.opr(k).getInteger()));
        if (!found)
            throw exceptions::Compiler::InternalError_UnknownLabel(
                mAstCtx.exp_msg(in.position(), labelText(in.opr(k + 1).getInteger())));
        in.opr(k) = Primitive::Integer(static_cast<long long>(found->index) - static_cast<long long>(index) - 1);
        in.remove(k + 1);
    }

    void resolveJumps() {
        std::uint32_t index = 0;
        for (Instruction& in : mInfo.insts()) {
            const OpCode opc = in.opc();
            if (opc >= OpCode::JUMP && opc <= OpCode::JSR) {
                resolvePair(in, 0, index);
            } else if (opc == OpCode::SWITCH) {
                JEX_ASSERT(in.operands().size() % 2 == 0);
                const std::size_t pairs = in.size() / 2;
                for (std::size_t k = 0; k < pairs; ++k)
                    resolvePair(in, k, index);
            }
            ++index;
        }
    }

    // Moves the instructions into the code vector, numbering the breakable points.
    void moveCode() {
        inst_list_t& insts = mInfo.insts();
        const common::SourceHolder& src = mAstCtx.src();
        c.instructions.reserve(insts.size());
        bool pure = true;
        for (Instruction& in : insts) {
            if (in.sideEffect() != OpSideEffect::None)
                pure = false;
            if (in.opc() == OpCode::D_BP) {
                const common::SourceLocation b(in.opr(0).getInteger());
                const common::SourceLocation e(in.opr(1).getInteger());
                const std::int64_t level = in.opr(2).getInteger();
                const std::int64_t lb = src.location(b).line();
                const std::int64_t le = src.location(e).line();
                const auto pc = static_cast<std::uint32_t>(c.instructions.size());
                c.breakablePoints.emplace_back(pc, common::SourceRange(b, e), lb, std::make_pair(lb, le), level);
                in.remove(2);
                in.remove(1);
                in.opr(0) = Primitive::Integer(static_cast<long long>(c.breakablePoints.size() - 1));
            }
            c.instructions.push_back(std::move(in));
        }
        inst_list_t().swap(insts); // the moved-from list's room goes back at once

        c.pure = mInfo.isConst() || pure;
    }

    // Makes the points' hit lines cover the section's lines without gaps or overlaps. A line
    // that runs nothing (a comment, a blank line) belongs to the next point, where a breakpoint
    // set on it stops.
    void fitHitLines() {
        auto& p = c.breakablePoints;
        if (p.empty())
            return;
        const common::SourceHolder& src = mAstCtx.src();
        const std::size_t n = p.size();
        p[n - 1].hitLines.second = src.location(c.range.end()).line() + 1;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            auto& h = p[i].hitLines;
            // A statement that holds the next point (an if, a loop, a try around its body) runs
            // on its first line: the lines of its body before that point run nothing of it.
            if (p[i + 1].range.begin() < p[i].range.end() && h.second > h.first + 1)
                h.second = h.first + 1;
            if (h.second > p[i + 1].hitLines.first)
                h.second = p[i + 1].hitLines.first;
            if (h.first >= h.second)
                h.second = h.first + 1;
        }
        p[0].hitLines.first = src.location(c.range.begin()).line();
        for (std::size_t j = 1; j < n; ++j) {
            auto& h = p[j].hitLines;
            if (h.first > p[j - 1].hitLines.second)
                h.first = p[j - 1].hitLines.second;
            if (h.first >= h.second)
                h.second = h.first + 1;
        }
    }

    std::uint32_t labelIndex(const jump_label_t& lbl, const char16_t* what) const {
        const LabelEntry* found = findLabel(lbl.id());
        if (!found)
            throw exceptions::Compiler::InternalError_UnknownLabel(
                mAstCtx.exp_msg(common::SourceLocation(), string_t(what)));
        return found->index;
    }

    void buildTryFrames() {
        for (const TryScope& scope : mInfo.tryScopeList()) {
            TryFrame tf;
            tf.tryBegin = labelIndex(scope.tryBeginLabel, u"try-begin");
            tf.tryEnd = labelIndex(scope.tryEndLabel, u"try-end");
            JEX_ASSERT(tf.tryBegin <= tf.tryEnd);
            for (const TryScope::CatchEntry& entry : scope.catches) {
                const std::uint32_t handler = labelIndex(entry.catchBeginLabel, u"catch-begin");
                if (entry.exceptions.empty()) {
                    tf.catches.emplace_back(ExceptionInfo(), handler, entry.varId, entry.stackDepth, entry.thisDepth);
                    continue;
                }
                for (const ExceptionInfo& info : entry.exceptions)
                    tf.catches.emplace_back(info, handler, entry.varId, entry.stackDepth, entry.thisDepth);
            }
            c.tryFrames.push_back(std::move(tf));
        }
    }

    const ast::Context& mAstCtx;
    SectionInfo& mInfo;
    Bytecode::CodeSection& c;
    label_table_t& mLabels;
};

} // namespace

bytecode_ptr_t Context::compile() {
    mAstCtx.rootNode()->assemble(*this);
    if (mOptimizeLevel > OptimizeLevel::None)
        optimize(*this);
    return toBytecode();
}

std::shared_ptr<Bytecode> Context::toBytecode() {
    auto bc = std::make_shared<Bytecode>();
    bc->src.setSource(mAstCtx.src());
    bc->src.resourceId = mResourceId;
    bc->src.extResPath = mAstCtx.externalResourcePath();
    bc->src.symbols = mSymbolTable;
    bc->src.constants = std::move(mConsts);
    mConsts.clear();
    bc->encrypted = mEncrypted;
    bc->annotations = mAstCtx.annotations();
    bc->namespaces.reserve(mNamespaceSections.size());
    for (auto& ns : mNamespaceSections)
        bc->namespaces.push_back(std::move(*ns));
    mNamespaceSections.clear();
    bc->classes.reserve(mClassSections.size());
    for (auto& cls : mClassSections)
        bc->classes.push_back(std::move(*cls));
    mClassSections.clear();
    bc->codes.resize(mSections.size());
    label_table_t labels;
    for (std::size_t i = 0; i < mSections.size(); ++i) {
        JEX_ASSERT(mSections[i] != nullptr);
        SectionBuilder(mAstCtx, *mSections[i], bc->codes[i], labels).build();
    }
    // Last: until the unit is complete, a failure leaves its instructions' operands in this context.
    bc->operandPool = std::move(mOperandPool);
    return bc;
}

} // namespace jex::compiler::jex5::assemble

#include <jexc/jex5/asm/context.h>

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>

#include <jex/types/assert.h>
#include <jex/types/binary.h>
#include <jex/types/strings.h>

namespace jex::compiler::jex5::assemble {

namespace {

constexpr std::size_t kInitialConstCapacity = 64;

// Names a section after its owning declaration, as debuggers and dumps show it.
string_t sectionName(const ast::Context& ctx, const ast::CodeSection& section) {
    using Type = Bytecode::SectionType;
    const ast::Decl& owner = section.owner();
    // Each name built in one string: a section is made per method and accessor.
    auto quoted = [](const char16_t* kind, const string_t& name) {
        string_t out(kind);
        out.reserve(out.size() + name.size() + 1);
        out += name;
        out += u'\'';
        return out;
    };
    auto member = [](const char16_t* kind, const ast::ClassDecl* cls, const symbol_t& name) {
        JEX_ASSERT(cls != nullptr);
        string_t out(kind);
        out.reserve(out.size() + cls->name.str().size() + 2 + name.str().size() + 1);
        out += cls->name.str();
        out += u"::";
        out += name.str();
        out += u'\'';
        return out;
    };
    switch (section.sectionType()) {
    case Type::Main:
        return string_t(u"main");
    case Type::Namespace:
        return quoted(u"ns'", ctx.combine(ast::node_as<ast::NamespaceDecl>(owner).fullName));
    case Type::Class:
        return quoted(u"class'", ast::node_as<ast::ClassDecl>(owner).name.str());
    case Type::Method: {
        const auto& method = ast::node_as<ast::MethodDecl>(owner);
        return member(u"mtd'", method.ownerClass, method.name);
    }
    case Type::PropertyInit:
    case Type::Getter:
    case Type::Setter: {
        const auto& prop = ast::node_as<ast::PropertyDecl>(owner);
        const char16_t* kind = section.sectionType() == Type::PropertyInit ? u"propInit'"
                               : section.sectionType() == Type::Getter     ? u"getter'"
                                                                           : u"setter'";
        return member(kind, prop.ownerClass, prop.name);
    }
    case Type::Function:
        return quoted(u"func'", ast::node_as<ast::FunctionDecl>(owner).name.str());
    case Type::Lambda:
        return string_t(u"lambda");
    case Type::Constant:
        if (const auto* c = ast::node_cast<ast::ClassConstantDecl>(&owner)) {
            JEX_ASSERT(c->ownerClass != nullptr);
            return quoted(u"const'", c->ownerClass->name.str() + string_t(u".") + c->name.str());
        }
        if (const auto* c = ast::node_cast<ast::NamespaceConstantDecl>(&owner))
            return quoted(u"const'", c->name.str());
        JEX_ASSERT(false);
        break;
    case Type::RefInit:
        return string_t(u"ref_init");
    case Type::RefEval:
        return string_t(u"ref_eval");
    }
    JEX_ASSERT(false);
    return string_t();
}

} // namespace

// --- SectionInfo ---

SectionInfo::SectionInfo(Context& asmCtx, code_section_id_t id, string_t caption, Bytecode::SectionType type,
                         const common::SourceRange& range, bool isConst, TypeInfo returnType,
                         std::shared_ptr<ast::VariableResolver> resolver)
    : mAsmCtx(asmCtx), mId(id), mCaption(std::move(caption)), mType(type), mRange(range), mIsConst(isConst),
      mReturnType(std::move(returnType)), mVariableResolver(std::move(resolver)) {
    JEX_ASSERT(mVariableResolver != nullptr);
}

SectionInfo::~SectionInfo() = default;

void SectionInfo::setTryScopeList(try_scope_list_t&& list) {
    if (&list == &mTryScopeList)
        return;
    mTryScopeList.clear();
    mTryScopeList.splice(mTryScopeList.end(), list);
}

ast::VariableResolver& SectionInfo::variableResolver() {
    JEX_ASSERT(mVariableResolver != nullptr);
    return *mVariableResolver;
}

const ast::VariableResolver& SectionInfo::variableResolver() const {
    JEX_ASSERT(mVariableResolver != nullptr);
    return *mVariableResolver;
}

// --- Context ---

Context::Context(const ast::Context& astCtx, AssembleMode mode) : mAstCtx(astCtx), mAssembleMode(mode) {
    mConsts.reserve(kInitialConstCapacity);
    regConst(Primitive::Void());
    mSections.emplace_back();
}

Context::~Context() = default;

constant_id_t Context::regConst(const Primitive& value) {
    auto [it, inserted] = mConstIndex.try_emplace(value, constant_id_t(static_cast<std::int64_t>(mConsts.size())));
    if (inserted)
        mConsts.push_back(value);
    return it->second;
}

const Primitive& Context::symbolIdOperand(const symbol_t& symbol) {
    const std::uint32_t id = mSymbolTable.add(symbol).id();
    if (id >= mSymbolIdOperands.size())
        mSymbolIdOperands.resize(std::size_t(id) + 1);
    Primitive& operand = mSymbolIdOperands[id];
    if (operand.isVoid()) {
        const unsigned char bytes[4] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                        static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
        operand = Primitive::Binary(binary_t::fromBytes(bytes, sizeof bytes));
    }
    return operand;
}

Bytecode::NamespaceSection& Context::new_namespace(ns_section_id_t* id) {
    if (id != nullptr)
        *id = ns_section_id_t(static_cast<std::uint32_t>(mNamespaceSections.size()));
    return *mNamespaceSections.emplace_back(std::make_unique<Bytecode::NamespaceSection>());
}

Bytecode::ClassSection& Context::new_class() {
    return *mClassSections.emplace_back(std::make_unique<Bytecode::ClassSection>());
}

std::tuple<const Bytecode::PropertyInfo*, std::size_t, std::size_t>
Context::findPropertyInfo(const qname_id_t& className, const symbol_t& propertyName) const {
    const qname_t name = mAstCtx.to_qname(className);
    for (std::size_t ci = 0; ci < mClassSections.size(); ++ci) {
        const Bytecode::ClassSection& cls = *mClassSections[ci];
        if (!(cls.name == name))
            continue;
        for (std::size_t pi = 0; pi < cls.properties.size(); ++pi) {
            if (cls.properties[pi].name == propertyName)
                return {&cls.properties[pi], ci, pi};
        }
        break;
    }
    return {nullptr, 0, 0};
}

SectionInfo& Context::new_section(const ast::CodeSection& section) {
    return new_section(section.sectionType(), section.range(), sectionName(mAstCtx, section), section.isConstant(),
                       section.resultType(), section.resolver());
}

SectionInfo& Context::new_section(Bytecode::SectionType type, const common::SourceRange& range, const string_t& name,
                                  bool isConst, const TypeInfo& returnType,
                                  std::shared_ptr<ast::VariableResolver> resolver) {
    const common::LinePosition at = mAstCtx.location(range.begin());
    const string_t line = strings::from(static_cast<long long>(at.line()));
    const string_t col = strings::from(static_cast<long long>(at.col()));
    string_t caption;
    caption.reserve(name.size() + 2 + line.size() + 2 + col.size());
    caption += name;
    caption += u" @";
    caption += line;
    caption += u", ";
    caption += col;
    if (type != Bytecode::SectionType::Main) {
        const code_section_id_t id(static_cast<std::uint32_t>(mSections.size()));
        return *mSections.emplace_back(std::make_unique<SectionInfo>(*this, id, std::move(caption), type, range,
                                                                     isConst, returnType, std::move(resolver)));
    }
    JEX_ASSERT(!mSections.empty());
    JEX_ASSERT(mSections[0] == nullptr);
    mSections[0] = std::make_unique<SectionInfo>(*this, code_section_id_t(0), std::move(caption), type, range, isConst,
                                                 returnType, std::move(resolver));
    return *mSections[0];
}

} // namespace jex::compiler::jex5::assemble

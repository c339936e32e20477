// The element writers of the class-declaration dump. Every order here is fixed (attributes as
// listed, members by name and API information), so two dumps of one build compare equal.

#include <jexrt/runtime/app_context.h>

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <QXmlStreamWriter>

#include <algorithm>
#include <any>
#include <cstdint>

namespace jex {

namespace {

// Announced for a version later than the highest this runtime supports.
bool isLeftOut(const ApiInfo& info) {
    return info.isFeaturePublishing(AppInfo::defaultApiSet(), AppInfo::maxApiVersion(), PlatformInfo::platform());
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString count(std::uint64_t value) {
    return value == MethodSignature::kUnbounded ? QStringLiteral("-1") : QString::number(value);
}

QString platformText(Platform platform) {
    const auto mask = static_cast<std::uint32_t>(platform);
    if (mask == static_cast<std::uint32_t>(Platform::All))
        return QStringLiteral("all");
    static const std::pair<Platform, const char*> kLabels[] = {
        {Platform::Windows, "Windows"}, {Platform::OSX, "OSX"}, {Platform::Linux, "Linux"}, {Platform::Android, "Android"}};
    QString text;
    for (const auto& [bit, label] : kLabels) {
        if ((mask & static_cast<std::uint32_t>(bit)) == 0)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('|');
        text += QLatin1String(label);
    }
    return text;
}

// Pointers to the declarations ordered by name (letter case of A to Z ignored), then by API
// information; declaration order among equals.
template <class Spec, class Select>
std::vector<const Spec*> sortedSpecs(const std::vector<Spec>& specs, Select&& select) {
    std::vector<const Spec*> sorted;
    sorted.reserve(specs.size());
    for (const Spec& spec : specs) {
        if (select(spec))
            sorted.push_back(&spec);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Spec* a, const Spec* b) {
        if (a->name() < b->name())
            return true;
        if (b->name() < a->name())
            return false;
        return a->apiInfo() < b->apiInfo();
    });
    return sorted;
}

template <class Spec>
std::vector<const Spec*> sortedSpecs(const std::vector<Spec>& specs) {
    return sortedSpecs(specs, [](const Spec&) { return true; });
}

const ClassSpec* findSpec(const std::vector<const ClassSpec*>& specs, const qname_t& name) {
    if (name.empty())
        return nullptr;
    const auto it = std::find_if(specs.begin(), specs.end(), [&name](const ClassSpec* s) { return s->name() == name; });
    return it == specs.end() ? nullptr : *it;
}

// The class and its collected ancestors, the class first. A base that names a class already
// in the chain ends it, so a cycle of base names cannot loop.
std::vector<const ClassSpec*> ancestry(const ClassSpec& spec, const std::vector<const ClassSpec*>& allSpecs) {
    std::vector<const ClassSpec*> chain{&spec};
    while (const ClassSpec* base = findSpec(allSpecs, chain.back()->super())) {
        if (std::find(chain.begin(), chain.end(), base) != chain.end())
            break;
        chain.push_back(base);
    }
    return chain;
}

enum class Group { StaticProperties, StaticMethods, MemberProperties, MemberMethods, Operators, Events, Enums };

constexpr std::pair<Group, const char*> kGroups[] = {
    {Group::StaticProperties, "static_properties"}, {Group::StaticMethods, "static_methods"},
    {Group::MemberProperties, "member_properties"}, {Group::MemberMethods, "member_methods"},
    {Group::Operators, "operators"},                {Group::Events, "events"},
    {Group::Enums, "enums"}};

} // namespace

void AppContext::dumpClassSpec(QXmlStreamWriter& writer, const ClassSpec& spec,
                               const std::vector<const ClassSpec*>& allSpecs, bool digest) {
    if (isLeftOut(spec.apiInfo()))
        return;
    writer.writeStartElement(QStringLiteral("class"));
    dumpApiInfo(writer, spec.apiInfo(), digest);
    writer.writeAttribute(QStringLiteral("name"), spec.name().str().q_str());
    writer.writeAttribute(QStringLiteral("super"), spec.super().str().q_str());
    writer.writeAttribute(QStringLiteral("features"), QString::number(static_cast<std::uint32_t>(spec.features())));
    if (!digest) {
        writer.writeAttribute(QStringLiteral("cloneable"), flag(flagged(spec.features(ClassFeature::Cloneable))));
        writer.writeAttribute(QStringLiteral("marshallable"),
                              flag(flagged(spec.features(ClassFeature::Marshallable))));
    }
    if (!spec.defaultPropertyName().str().empty())
        writer.writeAttribute(QStringLiteral("default_property"), spec.defaultPropertyName().str().q_str());

    // The digest lists only the class's own declarations.
    const std::vector<const ClassSpec*> chain =
        digest ? std::vector<const ClassSpec*>{&spec} : ancestry(spec, allSpecs);
    if (!digest) {
        writer.writeStartElement(QStringLiteral("class_hierarchy"));
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            writer.writeStartElement(QStringLiteral("classh"));
            writer.writeAttribute(QStringLiteral("name"), (*it)->name().str().q_str());
            dumpApiInfo(writer, (*it)->apiInfo(), false);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }

    const auto writeMethods = [&](const std::vector<const MethodSpec*>& sorted) {
        // Names equal under the symbol order (letter case aside) share one list.
        for (auto first = sorted.begin(); first != sorted.end();) {
            auto last = std::find_if(first, sorted.end(),
                                     [&first](const MethodSpec* m) { return (*first)->name() < m->name(); });
            dumpMethodSpec(writer, spec, std::vector<const MethodSpec*>(first, last), digest);
            first = last;
        }
    };
    const auto writeGroup = [&](Group group, const ClassSpec& owner) {
        switch (group) {
        case Group::StaticProperties:
        case Group::MemberProperties:
            for (const PropertySpec* p : sortedSpecs(owner.properties(group == Group::StaticProperties)))
                dumpPropertySpec(writer, spec, *p, digest);
            break;
        case Group::StaticMethods:
            writeMethods(sortedSpecs(owner.methods(true)));
            break;
        case Group::MemberMethods:
        case Group::Operators: {
            const bool operators = group == Group::Operators;
            writeMethods(sortedSpecs(owner.methods(false), [operators](const MethodSpec& m) {
                return flagged(m.modifiers() & MethodModifier::Operator) == operators;
            }));
            break;
        }
        case Group::Events:
            for (const EventSpec* e : sortedSpecs(owner.events()))
                dumpEventSpec(writer, *e, digest);
            break;
        case Group::Enums:
            for (const EnumSpec* e : sortedSpecs(owner.enums()))
                dumpEnumSpec(writer, *e, digest);
            break;
        }
    };
    for (const auto& [group, element] : kGroups) {
        for (const ClassSpec* owner : chain) {
            writer.writeStartElement(QLatin1String(element));
            if (owner != &spec)
                writer.writeAttribute(QStringLiteral("class"), owner->name().str().q_str());
            writeGroup(group, *owner);
            writer.writeEndElement();
        }
    }
    writer.writeEndElement();
}

void AppContext::dumpPropertySpec(QXmlStreamWriter& writer, const ClassSpec&, const PropertySpec& spec,
                                  bool digest) {
    if (isLeftOut(spec.apiInfo()))
        return;
    writer.writeStartElement(QStringLiteral("property"));
    dumpApiInfo(writer, spec.apiInfo(), digest);
    writer.writeAttribute(QStringLiteral("name"), spec.name().str().q_str());
    if (digest) {
        writer.writeAttribute(QStringLiteral("mods"), QString::number(static_cast<std::uint32_t>(spec.modifiers())));
    } else {
        writer.writeAttribute(QStringLiteral("readable"), flag(spec.isReadable()));
        writer.writeAttribute(QStringLiteral("writable"), flag(spec.isWritable()));
        if (spec.forArrayPrototype())
            writer.writeAttribute(QStringLiteral("forArrayPrototype"), QStringLiteral("1"));
        if (spec.forArrayElement())
            writer.writeAttribute(QStringLiteral("forArrayElement"), QStringLiteral("1"));
        writer.writeAttribute(QStringLiteral("no_longer_effective"), flag(spec.isNoLongerEffective()));
        QString access;
        if (spec.isNoLongerEffective())
            access += QLatin1Char('_');
        if (spec.isReadable())
            access += QLatin1Char('R');
        if (spec.isWritable())
            access += QLatin1Char('W');
        writer.writeAttribute(QStringLiteral("nle_rw_str"), access);
    }
    dumpTypeInfo(writer, QStringLiteral("type"), spec.type(), &spec.candidates(), digest);
    writer.writeEndElement();
}

void AppContext::dumpMethodSpec(QXmlStreamWriter& writer, const ClassSpec& cls,
                                const std::vector<const MethodSpec*>& specs, bool digest) {
    if (digest)
        dumpMethodSpecDigest(writer, cls, specs);
    else
        dumpMethodSpecFull(writer, cls, specs);
}

void AppContext::dumpMethodSpecDigest(QXmlStreamWriter& writer, const ClassSpec&,
                                      const std::vector<const MethodSpec*>& specs) {
    for (const MethodSpec* spec : specs) {
        if (isLeftOut(spec->apiInfo()))
            continue;
        writer.writeStartElement(QStringLiteral("method"));
        dumpApiInfo(writer, spec->apiInfo(), true);
        writer.writeAttribute(QStringLiteral("name"), spec->name().str().q_str());
        writer.writeAttribute(QStringLiteral("mods"), QString::number(static_cast<std::uint32_t>(spec->modifiers())));
        writer.writeAttribute(QStringLiteral("min_args"), QString::number(spec->minArgs()));
        writer.writeAttribute(QStringLiteral("max_args"), count(spec->maxArgs()));
        for (const MethodSignature& signature : spec->signatures()) {
            writer.writeStartElement(QStringLiteral("return_type"));
            dumpTypeAttribute(writer, signature.returnType(), true);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
}

void AppContext::dumpMethodSpecFull(QXmlStreamWriter& writer, const ClassSpec& cls,
                                    const std::vector<const MethodSpec*>& specs) {
    // One element per published version; the specifications of a version must agree.
    ApiVersion version = ApiVersion::undefined;
    const MethodSpec* firstSameVersionSpec = nullptr;
    for (const MethodSpec* current : specs) {
        const MethodSpec& spec = *current;
        if (isLeftOut(spec.apiInfo()))
            continue;
        if (spec.apiInfo().pub != version) {
            if (firstSameVersionSpec)
                writer.writeEndElement();
            writer.writeStartElement(QStringLiteral("method"));
            dumpApiInfo(writer, spec.apiInfo(), false);
            writer.writeAttribute(QStringLiteral("name"), spec.name().str().q_str());
            writer.writeAttribute(QStringLiteral("const"), flag(spec.isConstant()));
            writer.writeAttribute(QStringLiteral("no_longer_effective"), flag(spec.isNoLongerEffective()));
            version = spec.apiInfo().pub;
            firstSameVersionSpec = &spec;
        } else {
            JEX_ASSERT(firstSameVersionSpec);
            JEX_ASSERT(firstSameVersionSpec->apiInfo() == spec.apiInfo());
            JEX_ASSERT(firstSameVersionSpec->name() == spec.name());
            JEX_ASSERT(firstSameVersionSpec->isConstant() == spec.isConstant());
        }

        for (const MethodSignature& signature : spec.signatures()) {
            writer.writeStartElement(QStringLiteral("signature"));
            if (signature.hidden())
                writer.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
            if (spec.forArrayPrototype())
                writer.writeAttribute(QStringLiteral("forArrayPrototype"), QStringLiteral("1"));
            if (spec.forArrayElement())
                writer.writeAttribute(QStringLiteral("forArrayElement"), QStringLiteral("1"));
            writer.writeAttribute(QStringLiteral("sig"), signature.toSignature().q_str());
            writer.writeAttribute(QStringLiteral("hr_str"), signature.toString(cls.name(), spec.name()).q_str());
            writer.writeAttribute(QStringLiteral("min_args"), QString::number(signature.minArgs()));
            writer.writeAttribute(QStringLiteral("max_args"), count(signature.maxArgs()));
            writer.writeStartElement(QStringLiteral("return_type"));
            dumpTypeAttribute(writer, signature.returnType(), false);
            writer.writeEndElement();
            for (const ParamSignature& param : signature.paramTypes()) {
                writer.writeStartElement(QStringLiteral("param_type"));
                writer.writeAttribute(QStringLiteral("name"), param.name().str().q_str());
                writer.writeAttribute(QStringLiteral("optional"), QString::number(param.optionalLevel()));
                dumpTypeAttribute(writer, param.type(), false);
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }

        writer.writeStartElement(QStringLiteral("param_list"));
        const MethodSpec::ParamCandidates& candidates = spec.paramCandidates();
        for (const auto& [param, hidden] : spec.enumParams()) {
            const auto found = candidates.find(param.name());
            dumpTypeInfo(writer, QStringLiteral("param_type"), param, hidden,
                         found == candidates.end() ? nullptr : &found->second, false);
        }
        writer.writeEndElement();
    }
    if (firstSameVersionSpec)
        writer.writeEndElement();
}

void AppContext::dumpEventSpec(QXmlStreamWriter& writer, const EventSpec& spec, bool digest) {
    if (isLeftOut(spec.apiInfo()))
        return;
    writer.writeStartElement(QStringLiteral("event"));
    dumpApiInfo(writer, spec.apiInfo(), digest);
    writer.writeAttribute(QStringLiteral("name"), spec.name().str().q_str());
    switch (spec.model()) {
    case EventModel::Post:
        writer.writeAttribute(QStringLiteral("model"), QStringLiteral("post"));
        break;
    case EventModel::Send:
        writer.writeAttribute(QStringLiteral("model"), QStringLiteral("send"));
        break;
    }
    writer.writeEndElement();
}

void AppContext::dumpEnumSpec(QXmlStreamWriter& writer, const EnumSpec& spec, bool digest) {
    if (isLeftOut(spec.apiInfo()))
        return;
    writer.writeStartElement(QStringLiteral("enum"));
    dumpApiInfo(writer, spec.apiInfo(), digest);
    writer.writeAttribute(QStringLiteral("name"), spec.name().str().q_str());
    static const char* const kTypes[] = {"value", "enum", "flag", "mixed"};
    const auto type = static_cast<std::int32_t>(spec.type());
    if (type >= 0 && type < 4)
        writer.writeAttribute(QStringLiteral("type"), QLatin1String(kTypes[type]));
    for (const ConstantSpec& constant : spec.constants())
        dumpConstantSpec(writer, constant, digest);
    writer.writeEndElement();
}

void AppContext::dumpConstantSpec(QXmlStreamWriter& writer, const ConstantSpec& spec, bool digest) {
    if (isLeftOut(spec.apiInfo()))
        return;
    writer.writeStartElement(QStringLiteral("constant"));
    dumpApiInfo(writer, spec.apiInfo(), digest);
    writer.writeAttribute(QStringLiteral("name"), spec.name().str().q_str());
    writer.writeAttribute(QStringLiteral("value"), spec.value().toHRString().q_str());
    writer.writeEndElement();
}

void AppContext::dumpApiInfo(QXmlStreamWriter& writer, const ApiInfo& info, bool digest) {
    if (!digest || info.platform != Platform::All)
        writer.writeAttribute(QStringLiteral("platform"), platformText(info.platform));
    if (!digest || info.pub != ApiVersion::never)
        writer.writeAttribute(QStringLiteral("publishedApiVer"), QString::number(info.pub));
    if (info.dep != ApiVersion::never)
        writer.writeAttribute(QStringLiteral("deprecatedApiVer"), QString::number(info.dep));
    else if (!digest)
        writer.writeAttribute(QStringLiteral("deprecatedApiVer"), QString(QChar(0x2010)));
    if (info.pub == ApiVersion::never)
        writer.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
}

void AppContext::dumpTypeAttribute(QXmlStreamWriter& writer, const TypeInfo& type, bool digest) {
    using C = TypeInfo::Classification;
    const QString classification = QStringLiteral("classification");
    const QString typeKey = QStringLiteral("type");
    switch (type.classification()) {
    case C::Unspecified:
        writer.writeAttribute(classification, QStringLiteral("unspecified"));
        break;
    case C::Primitive:
        writer.writeAttribute(classification, QStringLiteral("primitive"));
        writer.writeAttribute(typeKey, Primitive::typeToString(type.primitiveType()).q_str());
        break;
    case C::PrimitiveAll:
        writer.writeAttribute(classification, QStringLiteral("primitive"));
        writer.writeAttribute(typeKey, QStringLiteral("*"));
        break;
    case C::Reference:
        writer.writeAttribute(classification, QStringLiteral("reference"));
        writer.writeAttribute(typeKey, type.referenceType().str().q_str());
        writer.writeAttribute(QStringLiteral("array"), flag(type.isArray()));
        writer.writeAttribute(QStringLiteral("nullable"), flag(type.isNullable()));
        break;
    case C::ReferenceAll:
        writer.writeAttribute(classification, QStringLiteral("reference"));
        writer.writeAttribute(typeKey, QStringLiteral("*"));
        writer.writeAttribute(QStringLiteral("nullable"), flag(type.isNullable()));
        break;
    case C::Readable:
        writer.writeAttribute(classification, QStringLiteral("readable"));
        break;
    case C::Writable:
        writer.writeAttribute(classification, QStringLiteral("writable"));
        break;
    case C::Table:
        writer.writeAttribute(classification, QStringLiteral("table"));
        break;
    case C::ClassInstance:
        writer.writeAttribute(classification, QStringLiteral("class_instance"));
        break;
    case C::VariableParams:
        writer.writeAttribute(classification, QStringLiteral("variable_params"));
        break;
    }
    if (!digest)
        writer.writeAttribute(QStringLiteral("hr_str"), type.toString().q_str());
}

namespace {

void writeCandidates(QXmlStreamWriter& writer, const std::vector<CandidateInfo>* candidates, bool digest,
                     void (*write)(QXmlStreamWriter&, const CandidateInfo&)) {
    if (digest || !candidates || candidates->empty())
        return;
    writer.writeStartElement(QStringLiteral("candidates"));
    for (const CandidateInfo& candidate : *candidates)
        write(writer, candidate);
    writer.writeEndElement();
}

} // namespace

void AppContext::dumpTypeInfo(QXmlStreamWriter& writer, const QString& element, const TypeInfo& type,
                              const std::vector<CandidateInfo>* candidates, bool digest) {
    writer.writeStartElement(element);
    dumpTypeAttribute(writer, type, digest);
    writeCandidates(writer, candidates, digest, &AppContext::dumpCandidateInfo);
    writer.writeEndElement();
}

void AppContext::dumpTypeInfo(QXmlStreamWriter& writer, const QString& element, const ParamSignature& param,
                              bool hidden, const std::vector<CandidateInfo>* candidates, bool digest) {
    writer.writeStartElement(element);
    writer.writeAttribute(QStringLiteral("name"), param.name().str().q_str());
    writer.writeAttribute(QStringLiteral("optional"), QString::number(param.optionalLevel()));
    if (hidden)
        writer.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
    dumpTypeAttribute(writer, param.type(), digest);
    writeCandidates(writer, candidates, digest, &AppContext::dumpCandidateInfo);
    writer.writeEndElement();
}

void AppContext::dumpCandidateInfo(QXmlStreamWriter& writer, const CandidateInfo& candidate) {
    writer.writeStartElement(QStringLiteral("candidate"));
    switch (candidate.type()) {
    case CandidateInfo::Type::Enum:
        writer.writeAttribute(QStringLiteral("type"), QStringLiteral("enum"));
        writer.writeAttribute(QStringLiteral("value"), std::any_cast<const symbol_t&>(candidate.value()).str().q_str());
        break;
    case CandidateInfo::Type::DollarConstant:
        writer.writeAttribute(QStringLiteral("type"), QStringLiteral("dollar_const"));
        writer.writeAttribute(QStringLiteral("value"), std::any_cast<const symbol_t&>(candidate.value()).str().q_str());
        break;
    case CandidateInfo::Type::Immediate:
        writer.writeAttribute(QStringLiteral("type"), QStringLiteral("immediate"));
        writer.writeAttribute(QStringLiteral("value"),
                              std::any_cast<const Primitive&>(candidate.value()).toHRString().q_str());
        break;
    }
    writer.writeEndElement();
}

} // namespace jex

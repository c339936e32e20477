#include "core_script_support.h"

namespace jex::test {

std::string shownException(const jex_exception& e) {
    std::string seen = "! " + str(e.category().str()) + "-" + std::to_string(e.code());
    if (e.sub_code() != 0)
        seen += ":" + std::to_string(e.sub_code());
    return seen + " " + str(e.message());
}

void appendReporter(ActorContext& context, std::deque<ClassSpec>& specs,
                    std::function<void(std::vector<Variant>&&)> report) {
    std::unique_ptr<Class> cls = Class::make(
        context,
        specs.emplace_back(
            SpecDraft(u"T::Reporter").base(u"__builtin::__Object").method(u"report", MethodModifier::None, 0, -1).build()),
        testFactory(), {});
    cls->registerMemberMethod(
        sym(u"report"), ApiVersion::undefined,
        [report = std::move(report)](IJEXObject*, std::vector<Variant>&& args) {
            report(std::move(args));
            return Variant();
        },
        NodeType::Normal);
    const Class& reporterClass = context.classManager().registerClass(std::move(cls), false);
    context.rootObject()->appendChild(reporterClass.allocate(sym(u"out"), symbol_t()), sym(u"out"), Handle::Id());
}

std::string reportedLine(const std::vector<Variant>& args) {
    std::string line;
    for (const Variant& value : args)
        line += (line.empty() ? "" : " ") + shownValue(value);
    return line;
}

void loginScript(ActorContext& context, const std::string& source, std::vector<std::string>& lines,
                 const QUrl& url) {
    try {
        context.engine().login(compiler::common::SourceHolder(url, string_t(QString::fromUtf8(source.c_str()))));
    } catch (const jex_exception& e) {
        lines.push_back(shownException(e));
    }
}

CoreScript::CoreScript(ContextOptions options, ApiVersion version)
    : mActor(options, version, {string_t(u"jex_core")}), mScope(mActor.context().enter()) {
    context().setup();
    appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) {
        lines.push_back(reportedLine(args));
        values.push_back(std::move(args));
    });
}

std::vector<std::string> CoreScript::run(const std::string& source, const QUrl& url) {
    lines.clear();
    values.clear();
    loginScript(context(), source, lines, url);
    return lines;
}

std::string CoreScript::evaluate(const std::string& expression) {
    const std::vector<std::string> seen = run("out.report(" + expression + ");\n");
    return seen.size() == 1 ? seen.front() : "(" + std::to_string(seen.size()) + " lines)";
}

} // namespace jex::test

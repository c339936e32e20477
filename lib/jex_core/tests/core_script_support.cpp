#include "core_script_support.h"

#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/class_manager.h>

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

std::string called(ActorContext& context, const Variant& object, const char16_t* name, std::vector<Variant>&& args) {
    const Engine::Invocable method =
        context.engine().findInvocable(object.toReference(context, TypeInfo()), symbol_t(string_t(name)), -1);
    if (!method.first)
        return "no method";
    try {
        const Variant result = method.first.invoke(std::move(args), false);
        return result.isBinary() ? "bin " + result.toBinary()->toStdString() : shownValue(result);
    } catch (const jex_exception& e) {
        return shownException(e);
    }
}

std::string reportedLine(const std::vector<Variant>& args) {
    std::string line;
    for (const Variant& value : args)
        line += (line.empty() ? "" : " ") + shownValue(value);
    return line;
}

namespace {

// Where the running login's escaping exception is shown; null between logins.
thread_local std::vector<std::string>* tLoginLines = nullptr;

// The root's "onException" of the test actors: during a login it shows the exception that
// left the script as the login's last line and answers handled, so that the engine is not
// aborted and the next login runs; at any other time it leaves the exception unhandled, as
// an actor without a handler does. A script's own "onException" replaces it.
void appendLoginCatcher(ActorContext& context) {
    const symbol_t name = sym(u"onException");
    if (context.rootObject()->getChild(name))
        return;
    // An invocable class tells a method accessor bound to it whether calls are static or constant.
    static const char16_t* const kFlags[] = {u"<is_static_invoker>", u"<is_const_invoker>"};
    static const ClassSpec spec = SpecDraft(u"T::LoginCatcher")
                                      .base(u"__builtin::__Object")
                                      .method(u"<invoke>", MethodModifier::None, 1, 1)
                                      .property(kFlags[0], TypeInfo::Any(), PropertyModifier::Readable)
                                      .property(kFlags[1], TypeInfo::Any(), PropertyModifier::Readable)
                                      .build();
    const Class* catcher = context.classManager().find(spec);
    if (!catcher) {
        std::unique_ptr<Class> cls = Class::make(context, spec, testFactory(), {});
        for (const char16_t* flag : kFlags)
            cls->registerMemberProperty(
                sym(flag), ApiVersion::undefined, [](IJEXObject*) { return Variant(Primitive::Boolean(false)); }, {},
                TypeInfo::Unspecified(), NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"<invoke>"), ApiVersion::undefined,
            [](IJEXObject*, std::vector<Variant>&& args) {
                auto* record = dynamic_cast<IJEXExceptionObject*>(args.front().object());
                if (!tLoginLines || !record)
                    return Variant(Primitive::Boolean(false));
                tLoginLines->push_back(shownException(jex_exception(record->exceptionInfo())));
                return Variant(Primitive::Boolean(true));
            },
            NodeType::Normal);
        catcher = &context.classManager().registerClass(std::move(cls), false);
    }
    context.rootObject()->appendChild(catcher->allocate(name, symbol_t()), name, Handle::Id());
}

} // namespace

void loginScript(ActorContext& context, const std::string& source, std::vector<std::string>& lines,
                 const QUrl& url) {
    appendLoginCatcher(context);
    struct Showing {
        std::vector<std::string>* const outer = tLoginLines;
        explicit Showing(std::vector<std::string>& lines) { tLoginLines = &lines; }
        ~Showing() { tLoginLines = outer; }
    } showing(lines);
    try {
        context.engine().login(compiler::common::SourceHolder(url, string_t(QString::fromUtf8(source.c_str()))));
    } catch (const jex_exception& e) {
        lines.push_back(shownException(e));
    }
}

CoreScript::CoreScript(ContextOptions options, ApiVersion version, const std::vector<string_t>& libraries)
    : mActor(options, version, libraries), mScope(mActor.context().enter()) {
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

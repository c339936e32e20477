#pragma once

// A booted actor for reflect bindings and property observation: a root object with
// "report(values...)", "count(value)" and "onException(e)", and two cells "a" and "b" under it
// whose properties x, y and z keep their own values and count their writes. Scripts are
// compiled and run through the engine on the root.

#include "vm_support.h"

#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/property_value_observer.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {

// The objects of class T::Cell: properties x, y, z (default x) and "v", declared volatile.
// Their values live in the fixture, so tree objects of any kind (array holders, prototypes,
// elements) can be cells.
class CellObject : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
};

class ReportedException : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    std::shared_ptr<jex_exception_info> info;
};

class ReflectWorld : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    explicit ReflectWorld(ContextOptions options = ContextOptions::None)
        : mActor(options), mScope(mActor.context().enter()) {
        context().setup();
        registerClass(SpecDraft(u"JEX::Common::Core::Exception"), [](ActorContext& c, const Class& k, const symbol_t& s) {
            return Reference::Local<IJEXObject>(Reference::Local<ReportedException>::make(c, k, s));
        });
        defineCell();
        defineRoot();
        a = makeCell(u"a");
        b = makeCell(u"b");
    }

    ActorContext& context() { return mActor.context(); }
    PropertyValueObserver& observer() { return context().pvo(); }
    const std::vector<TestActor::Posted>& posted() const { return mActor.posted; }

    const Class& registerClass(const SpecDraft& draft, Class::Factory factory,
                               const std::function<void(Class&)>& bind = {}) {
        std::unique_ptr<Class> cls = Class::make(context(), mSpecs.emplace_back(draft.build()), std::move(factory), {});
        if (bind)
            bind(*cls);
        return context().classManager().registerClass(std::move(cls), false);
    }

    void defineCell() {
        SpecDraft draft(u"T::Cell");
        for (const char16_t* name : {u"x", u"y", u"z"})
            draft.property(name);
        draft.property(u"v", TypeInfo::Any(),
                       PropertyModifier::Readable | PropertyModifier::Writable | PropertyModifier::Volatile);
        draft.defaultProperty(u"x");
        cellClass = &registerClass(
            draft,
            [](ActorContext& c, const Class& k, const symbol_t& s) {
                return Reference::Local<IJEXObject>(Reference::Local<CellObject>::make(c, k, s));
            },
            [this](Class& cls) {
                for (const char* name : {"x", "y", "z", "v"}) {
                    const std::string key = name;
                    cls.registerMemberProperty(
                        symbol_t::fromString(string_t(QString::fromStdString(key))), ApiVersion::undefined,
                        [this, key](IJEXObject* target) { return value(target, key.c_str()); },
                        [this, key](IJEXObject* target, Variant&& value) {
                            const std::pair<std::uint64_t, std::string> slot{target->handleId().id(), key};
                            mValues[slot] = std::move(value);
                            ++mWrites[slot];
                        },
                        TypeInfo::Unspecified(), NodeType::Normal);
                }
            });
    }

    void defineRoot() {
        const Class& rootClass = registerClass(
            SpecDraft(u"T::Root")
                .method(u"report", MethodModifier::None, 0, -1)
                .method(u"count", MethodModifier::None, 1, 1)
                .method(u"onException", MethodModifier::None, 1, 1),
            testFactory(), [this](Class& cls) {
                cls.registerMemberMethod(
                    sym(u"report"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&& args) {
                        std::string line;
                        for (const Variant& value : args)
                            line += (line.empty() ? "" : " ") + str(value.toPrimitive().toString());
                        reports.push_back(line);
                        return Variant();
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"count"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&& args) {
                        ++counted;
                        return std::move(args.front());
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"onException"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&& args) {
                        if (auto* e = dynamic_cast<IJEXExceptionObject*>(args.front().object()))
                            if (const auto info = e->exceptionInfo())
                                uncaught.push_back(str(info->message()));
                        return Variant(Primitive::Boolean(true));
                    },
                    NodeType::Normal);
            });
        root = Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context(), rootClass, symbol_t()));
        context()._setRootObject(root);
    }

    Reference::Local<IJEXObject> makeCell(const char16_t* name) {
        Reference::Local<IJEXObject> cell(Reference::Local<CellObject>::make(context(), *cellClass, symbol_t()));
        root->appendChild(cell, sym(name), Handle::Id());
        return cell;
    }

    // Runs the script on the root; what it reported, then "! " and each exception message
    // that reached the root's handler.
    std::vector<std::string> run(const char* source) {
        reports.clear();
        uncaught.clear();
        vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal, compileScript(QString::fromUtf8(source)),
                             jex5::code_section_id_t(0), Reference::Local<IJEXObject>(), namespace_t());
        context().engine().execute(frame);
        std::vector<std::string> seen = reports;
        for (const std::string& e : uncaught)
            seen.push_back("! " + e);
        return seen;
    }

    Variant value(const IJEXObject* cell, const char* property) const {
        const auto it = mValues.find({cell->handleId().id(), property});
        return it == mValues.end() ? Variant() : it->second;
    }
    Variant value(const Reference::Local<IJEXObject>& cell, const char* property) const {
        return value(cell.get(), property);
    }
    int writes(const Reference::Local<IJEXObject>& cell, const char* property) const {
        const auto it = mWrites.find({cell.handleId().id(), property});
        return it == mWrites.end() ? 0 : it->second;
    }

    const Class* cellClass = nullptr;
    Reference::Local<IJEXObject> root;
    Reference::Local<IJEXObject> a;
    Reference::Local<IJEXObject> b;
    std::vector<std::string> reports;
    std::vector<std::string> uncaught;
    int counted = 0;

private:
    std::map<std::pair<std::uint64_t, std::string>, Variant> mValues;
    std::map<std::pair<std::uint64_t, std::string>, int> mWrites;
};

} // namespace jex::test

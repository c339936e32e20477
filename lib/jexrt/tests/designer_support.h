#pragma once

// An actor with a root object named "root" for the designer's tests, generic child objects
// placed by name, and display objects that carry a geometry scale.

#include "qstring_printer.h"
#include "simple_object_support.h"

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/runtime/scale_factor.h>

#include <QString>

#include <ostream>

namespace jex::test {

// A generic display object: the widget and total geometry scale a test gives it.
class ScaledObject : public TestObject, public IJEXDisplayObject {
public:
    using TestObject::TestObject;
    QWidget* widget() const override { return shown; }
    ScaleFactor totalGeometryScale() const override { return scale; }
    double totalFontScale() const override { return 1.0; }
    long long tabOrderIsLessThan(const IJEXDisplayObject&) const override { return 0; }

    QWidget* shown = nullptr;
    ScaleFactor scale;
};

class DesignerTest : public SimpleObjectTest {
protected:
    using Object = Reference::Local<IJEXObject>;

    DesignerTest() : mRoot(make(defineTest(SpecDraft(u"T::Root")), u"root")) { context()._setRootObject(mRoot); }

    const Class& cls(SpecDraft draft) { return defineTest(std::move(draft)); }
    // A class whose objects are ScaledObjects; its declared properties keep the object's stored value.
    const Class& displayClass(SpecDraft draft) {
        if (draft.super.empty())
            draft.base(u"__builtin::__Object");
        std::unique_ptr<Class> made = Class::make(context(), keep(draft),
                                                  [](ActorContext& c, const Class& k, const symbol_t& subType) {
                                                      return Object(Reference::Local<ScaledObject>::make(c, k, subType));
                                                  },
                                                  {});
        for (const auto& entry : made->specTables().memberProperties[0])
            made->registerMemberProperty(
                entry.first, ApiVersion::undefined, [](IJEXObject* o) { return static_cast<TestObject*>(o)->stored; },
                [](IJEXObject* o, Variant&& v) { static_cast<TestObject*>(o)->stored = std::move(v); },
                TypeInfo::Unspecified(), NodeType::Normal);
        return manager().registerClass(std::move(made), false);
    }
    Object child(const Object& parent, const Class& c, const char16_t* name) {
        Object object = make(c, name);
        parent->appendChild(object, sym(name), Handle::Id());
        return object;
    }
    Object root() { return mRoot; }

private:
    Object mRoot;
};

} // namespace jex::test

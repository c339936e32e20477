// The helpers every class of the object model declares, for the array holder interface.

#include <jexrt/interfaces/array_interface.h>

#include <jex/types/exception.h>

#include <QCoreApplication>

#include <string>

namespace jex {

Reference::Local<IJEXArrayHolder> IJEXArrayHolder::self() const { return Reference::Local<IJEXArrayHolder>(handleId()); }

QString IJEXArrayHolder::tr(const char* source, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(IJEXArrayHolder));
    return QCoreApplication::translate(context.c_str(), source, disambiguation, n);
}

void IJEXArrayHolder::_jex_class_definition_assert() const {
    JEX_ASSERT_X(false, "# for compiler check");
}

} // namespace jex

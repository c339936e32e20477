#pragma once

// The private members every script class of this library carries: self (a counted local
// reference to the object itself), tr (translation in a context named like the C++ class)
// and _jex_class_definition_assert (never called; it fails with this class's header and
// line). Written once here and placed in each class definition with JEX_CORE_CLASS_GLUE.

#include <jexrt/runtime/reference.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QCoreApplication>
#include <QString>

#include <string>
#include <typeinfo>

#define JEX_CORE_CLASS_GLUE(Cls)                                                                      \
private:                                                                                              \
    ::jex::Reference::Local<Cls> self() const { return ::jex::Reference::Local<Cls>(handleId()); }    \
    static QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1) {     \
        static const std::string context = ::jex::demangle(typeid(Cls));                             \
        return QCoreApplication::translate(context.c_str(), sourceText, disambiguation, n);           \
    }                                                                                                 \
    void _jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

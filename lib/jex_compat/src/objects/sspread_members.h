#pragma once

// The spreadsheet control's declared members in declaration order: each property with its
// declared type and access, each method with its signature texts and modifier.

#include <jexrt/runtime/member_spec.h>

#include <QString>

#include <vector>

namespace jex::objects::compatible {

struct SpreadProperty {
    QString name;
    const char16_t* type;
    bool readOnly;
};

struct SpreadMethod {
    QString name;
    const char16_t* signature;
    const char16_t* overload; // null for a method of one signature
    MethodModifier modifier;
};

const std::vector<SpreadProperty>& spreadProperties();
const std::vector<SpreadMethod>& spreadMethods();

} // namespace jex::objects::compatible

// The SYS catalogue as a whole: the base library's groups 1 to 8 and the runtime's groups
// 10 to 500. Every factory form is one row of the table below, so a renumbered error, a
// changed key or a lost form shows up here.

#include <jex/types/sys_errors.h>
#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_context.h>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using jex::jex_exception;
using jex::namespace_t;
using jex::qname_t;
using jex::string_t;
using jex::symbol_t;
namespace SYS = jex::exceptions::SYS;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication);

const qname_t kCls = qname_t::fromString(string_t(u"app::Form"));
const qname_t kOther = qname_t::fromString(string_t(u"app::Panel"));
const symbol_t kSym = symbol_t::fromString(string_t(u"caption"));
const namespace_t kNs = namespace_t::fromString(string_t(u"app::data"));
const string_t kStr(u"detail");

using Test = bool (*)(const jex_exception&);

struct Row {
    jex_exception error;
    Test test;
    std::int64_t code;
    std::int64_t subCode;
    const char16_t* source; // the message key with its arguments filled in
};

// One row per factory form, in catalogue order.
std::vector<Row> catalogue() {
    return {
        // 1 General, 2 Arithmetic, 3 Type, 8 Parcel (the base library's)
        {SYS::General_UnknownError(), SYS::is_General_UnknownError, 1, 1, u"General_UnknownError"},
        {SYS::General_UnknownError(kStr), SYS::is_General_UnknownError, 1, 1, u"General_UnknownError(detail)"},
        {SYS::General_MockError(), SYS::is_General_MockError, 1, 2, u"General_MockError"},
        {SYS::Arithmetic_DividedByZero({}), SYS::is_Arithmetic_DividedByZero, 2, 1, u"Arithmetic_DividedByZero"},
        {SYS::Type_InvalidCast(string_t(u"Integer"), string_t(u"Date")), SYS::is_Type_InvalidCast, 3, 1,
         u"Type_InvalidCast(Integer, Date)"},
        {SYS::Parcel_NotClonableData(kStr), SYS::is_Parcel_NotClonableData, 8, 1, u"Parcel_NotClonableData(detail)"},
        // 10 NamespaceDefinition
        {SYS::NamespaceDefinition_DuplicatedNamespace(kNs), SYS::is_NamespaceDefinition_DuplicatedNamespace, 10, 1,
         u"NamespaceDefinition_DuplicatedNamespace(app::data)"},
        {SYS::NamespaceDefinition_NamespaceNotFound(kNs), SYS::is_NamespaceDefinition_NamespaceNotFound, 10, 2,
         u"NamespaceDefinition_NamespaceNotFound(app::data)"},
        // 11 ClassDefinition
        {SYS::ClassDefinition_DuplicatedClassName(kCls), SYS::is_ClassDefinition_DuplicatedClassName, 11, 1,
         u"ClassDefinition_DuplicatedClassName(app::Form)"},
        {SYS::ClassDefinition_BaseClassNotFound(kCls, kOther), SYS::is_ClassDefinition_BaseClassNotFound, 11, 2,
         u"ClassDefinition_BaseClassNotFound(app::Form, app::Panel)"},
        {SYS::ClassDefinition_AmbiguousAliasTarget(kSym), SYS::is_ClassDefinition_AmbiguousAliasTarget, 11, 3,
         u"ClassDefinition_AmbiguousAliasTarget(caption)"},
        {SYS::ClassDefinition_CannotInheritAccessorClass(kCls), SYS::is_ClassDefinition_CannotInheritAccessorClass, 11,
         4, u"ClassDefinition_CannotInheritAccessorClass(app::Form)"},
        {SYS::ClassDefinition_MixinClassNotFound(kCls, kOther), SYS::is_ClassDefinition_MixinClassNotFound, 11, 5,
         u"ClassDefinition_MixinClassNotFound(app::Form, app::Panel)"},
        {SYS::ClassDefinition_ExtendingMixinClass(kCls), SYS::is_ClassDefinition_ExtendingMixinClass, 11, 6,
         u"ClassDefinition_ExtendingMixinClass(app::Form)"},
        {SYS::ClassDefinition_MixingNotMixinClass(kCls), SYS::is_ClassDefinition_MixingNotMixinClass, 11, 7,
         u"ClassDefinition_MixingNotMixinClass(app::Form)"},
        {SYS::ClassDefinition_InvalidFeatureAnnotaion(kSym), SYS::is_ClassDefinition_InvalidFeatureAnnotaion, 11, 8,
         u"ClassDefinition_InvalidFeatureAnnotaion(caption)"},
        // 12 PropertyDefinition
        {SYS::PropertyDefinition_DuplicatedPropertyName(kCls, kSym), SYS::is_PropertyDefinition_DuplicatedPropertyName,
         12, 1, u"PropertyDefinition_DuplicatedPropertyName(app::Form, caption)"},
        {SYS::PropertyDefinition_InvalidModifierAnnotaion(kSym), SYS::is_PropertyDefinition_InvalidModifierAnnotaion,
         12, 2, u"PropertyDefinition_InvalidModifierAnnotaion(caption)"},
        // 13 MethodDefinition
        {SYS::MethodDefinition_DuplicatedMethodName(kCls, kSym), SYS::is_MethodDefinition_DuplicatedMethodName, 13, 1,
         u"MethodDefinition_DuplicatedMethodName(app::Form, caption)"},
        {SYS::MethodDefinition_InvalidModifierAnnotaion(kSym), SYS::is_MethodDefinition_InvalidModifierAnnotaion, 13,
         2, u"MethodDefinition_InvalidModifierAnnotaion(caption)"},
        // 14 EventDefinition
        {SYS::EventDefinition_DuplicatedEventName(kCls, kSym), SYS::is_EventDefinition_DuplicatedEventName, 14, 1,
         u"EventDefinition_DuplicatedEventName(app::Form, caption)"},
        // 15 NamespaceConstantDefinition, 16 ClassConstantDefinition (neither has a sub-code 2)
        {SYS::NamespaceConstantDefinition_ValueMustBePrimitive(kNs, kSym),
         SYS::is_NamespaceConstantDefinition_ValueMustBePrimitive, 15, 1,
         u"NamespaceConstantDefinition_ValueMustBePrimitive(app::data, caption)"},
        {SYS::NamespaceConstantDefinition_DuplicatedNamespaceConstantName(kNs, kSym),
         SYS::is_NamespaceConstantDefinition_DuplicatedNamespaceConstantName, 15, 3,
         u"NamespaceConstantDefinition_DuplicatedNamespaceConstantName(app::data, caption)"},
        {SYS::ClassConstantDefinition_ValueMustBePrimitive(kCls, kSym),
         SYS::is_ClassConstantDefinition_ValueMustBePrimitive, 16, 1,
         u"ClassConstantDefinition_ValueMustBePrimitive(app::Form, caption)"},
        {SYS::ClassConstantDefinition_DuplicatedClassConstantName(kCls, kSym),
         SYS::is_ClassConstantDefinition_DuplicatedClassConstantName, 16, 3,
         u"ClassConstantDefinition_DuplicatedClassConstantName(app::Form, caption)"},
        // 20 ObjectAccess (12 is followed by 20)
        {SYS::ObjectAccess_InvalidReference(), SYS::is_ObjectAccess_InvalidReference, 20, 1,
         u"ObjectAccess_InvalidReference"},
        {SYS::ObjectAccess_NonChildAppendableObject(), SYS::is_ObjectAccess_NonChildAppendableObject, 20, 2,
         u"ObjectAccess_NonChildAppendableObject"},
        {SYS::ObjectAccess_AlreadyAppendedChild(), SYS::is_ObjectAccess_AlreadyAppendedChild, 20, 3,
         u"ObjectAccess_AlreadyAppendedChild"},
        {SYS::ObjectAccess_NonClonableObject(), SYS::is_ObjectAccess_NonClonableObject, 20, 4,
         u"ObjectAccess_NonClonableObject"},
        {SYS::ObjectAccess_NonArrayableObject(), SYS::is_ObjectAccess_NonArrayableObject, 20, 5,
         u"ObjectAccess_NonArrayableObject"},
        {SYS::ObjectAccess_ModifyReadOnlyObject(), SYS::is_ObjectAccess_ModifyReadOnlyObject, 20, 6,
         u"ObjectAccess_ModifyReadOnlyObject"},
        {SYS::ObjectAccess_UnsupportedChildType(kCls, kOther), SYS::is_ObjectAccess_UnsupportedChildType, 20, 7,
         u"ObjectAccess_UnsupportedChildType(app::Form, app::Panel)"},
        // The null pointer carries no text: "!3" stays as it is.
        {SYS::ObjectAccess_UnsupportedChildType(kCls, kOther, nullptr), SYS::is_ObjectAccess_UnsupportedChildType, 20,
         7, u"ObjectAccess_UnsupportedChildType(app::Form, app::Panel, !3)"},
        {SYS::ObjectAccess_NonObservableObject(), SYS::is_ObjectAccess_NonObservableObject, 20, 8,
         u"ObjectAccess_NonObservableObject"},
        {SYS::ObjectAccess_NonMarshallableObject(), SYS::is_ObjectAccess_NonMarshallableObject, 20, 9,
         u"ObjectAccess_NonMarshallableObject"},
        {SYS::ObjectAccess_UnsupportedMultipleObject(kCls, string_t(u"app::Row"), 3),
         SYS::is_ObjectAccess_UnsupportedMultipleObject, 20, 10,
         u"ObjectAccess_UnsupportedMultipleObject(app::Form, app::Row, 3)"},
        {SYS::ObjectAccess_UnsupportedMultipleObject(kCls, kStr, -12), SYS::is_ObjectAccess_UnsupportedMultipleObject,
         20, 10, u"ObjectAccess_UnsupportedMultipleObject(app::Form, detail, -12)"},
        {SYS::ObjectAccess_UnsupportedMultipleObject(kCls, kStr, std::numeric_limits<std::int64_t>::min()),
         SYS::is_ObjectAccess_UnsupportedMultipleObject, 20, 10,
         u"ObjectAccess_UnsupportedMultipleObject(app::Form, detail, -9223372036854775808)"},
        {SYS::ObjectAccess_DuplicatedGlobalObjectName(kCls), SYS::is_ObjectAccess_DuplicatedGlobalObjectName, 20, 11,
         u"ObjectAccess_DuplicatedGlobalObjectName(app::Form)"},
        {SYS::ObjectAccess_DuplicatedGlobalFunctionName(kCls), SYS::is_ObjectAccess_DuplicatedGlobalFunctionName, 20,
         12, u"ObjectAccess_DuplicatedGlobalFunctionName(app::Form)"},
        {SYS::ObjectAccess_ObjectsCannotBeCreatedInTheCurrentScope(),
         SYS::is_ObjectAccess_ObjectsCannotBeCreatedInTheCurrentScope, 20, 20,
         u"ObjectAccess_ObjectsCannotBeCreatedInTheCurrentScope"},
        // 21 ClassAccess
        {SYS::ClassAccess_ClassNotFound(kCls), SYS::is_ClassAccess_ClassNotFound, 21, 1,
         u"ClassAccess_ClassNotFound(app::Form)"},
        {SYS::ClassAccess_InvalidReference(), SYS::is_ClassAccess_InvalidReference, 21, 2,
         u"ClassAccess_InvalidReference"},
        {SYS::ClassAccess_AbstractClassInstanciation(kCls), SYS::is_ClassAccess_AbstractClassInstanciation, 21, 3,
         u"ClassAccess_AbstractClassInstanciation(app::Form)"},
        {SYS::ClassAccess_AbstractClassInheritanceFromScript(kCls),
         SYS::is_ClassAccess_AbstractClassInheritanceFromScript, 21, 4,
         u"ClassAccess_AbstractClassInheritanceFromScript(app::Form)"},
        {SYS::ClassAccess_ConstantNotFound(kCls, kSym), SYS::is_ClassAccess_ConstantNotFound, 21, 5,
         u"ClassAccess_ConstantNotFound(app::Form, caption)"},
        {SYS::ClassAccess_IndirectClassInstanciation(kCls), SYS::is_ClassAccess_IndirectClassInstanciation, 21, 6,
         u"ClassAccess_IndirectClassInstanciation(app::Form)"},
        {SYS::ClassAccess_ConstantGroupNotFound(kCls, kSym), SYS::is_ClassAccess_ConstantGroupNotFound, 21, 7,
         u"ClassAccess_ConstantGroupNotFound(app::Form, caption)"},
        // 22 PropertyAccess
        {SYS::PropertyAccess_PropertyNotFound(kCls, kSym), SYS::is_PropertyAccess_PropertyNotFound, 22, 1,
         u"PropertyAccess_PropertyNotFound(app::Form, caption)"},
        {SYS::PropertyAccess_InvalidAccessor(), SYS::is_PropertyAccess_InvalidAccessor, 22, 2,
         u"PropertyAccess_InvalidAccessor"},
        {SYS::PropertyAccess_NonReadableProperty(kCls, kSym), SYS::is_PropertyAccess_NonReadableProperty, 22, 3,
         u"PropertyAccess_NonReadableProperty(app::Form, caption)"},
        {SYS::PropertyAccess_NonWritableProperty(kCls, kSym), SYS::is_PropertyAccess_NonWritableProperty, 22, 4,
         u"PropertyAccess_NonWritableProperty(app::Form, caption)"},
        {SYS::PropertyAccess_OutOfRange(kCls, kSym), SYS::is_PropertyAccess_OutOfRange, 22, 5,
         u"PropertyAccess_OutOfRange(app::Form, caption)"},
        {SYS::PropertyAccess_InvalidValue(kCls, kSym), SYS::is_PropertyAccess_InvalidValue, 22, 6,
         u"PropertyAccess_InvalidValue(app::Form, caption)"},
        {SYS::PropertyAccess_NonObservableProperty(kCls, kSym), SYS::is_PropertyAccess_NonObservableProperty, 22, 7,
         u"PropertyAccess_NonObservableProperty(app::Form, caption)"},
        // 23 MethodAccess
        {SYS::MethodAccess_MethodNotFound(kCls, kSym), SYS::is_MethodAccess_MethodNotFound, 23, 1,
         u"MethodAccess_MethodNotFound(app::Form, caption)"},
        {SYS::MethodAccess_MethodNotFound(kSym, {}), SYS::is_MethodAccess_MethodNotFound, 23, 1,
         u"MethodAccess_MethodNotFound(caption)"},
        {SYS::MethodAccess_InvalidAccessor(), SYS::is_MethodAccess_InvalidAccessor, 23, 2,
         u"MethodAccess_InvalidAccessor"},
        {SYS::MethodAccess_TooManyArgs(kCls, kSym), SYS::is_MethodAccess_TooManyArgs, 23, 3,
         u"MethodAccess_TooManyArgs(app::Form, caption)"},
        {SYS::MethodAccess_TooFewArgs(kCls, kSym), SYS::is_MethodAccess_TooFewArgs, 23, 4,
         u"MethodAccess_TooFewArgs(app::Form, caption)"},
        {SYS::MethodAccess_InvalidArgs(), SYS::is_MethodAccess_InvalidArgs, 23, 5, u"MethodAccess_InvalidArgs"},
        {SYS::MethodAccess_InvalidArgs(kStr), SYS::is_MethodAccess_InvalidArgs, 23, 5,
         u"MethodAccess_InvalidArgs(detail)"},
        {SYS::MethodAccess_InvalidArgs(kCls, kSym), SYS::is_MethodAccess_InvalidArgs, 23, 5,
         u"MethodAccess_InvalidArgs(app::Form, caption)"},
        // Arguments are filled in one pass: a placeholder inside an argument stays text.
        {SYS::MethodAccess_InvalidArgs(kCls, kSym, string_t(u"%1 and %2")), SYS::is_MethodAccess_InvalidArgs, 23, 5,
         u"MethodAccess_InvalidArgs(app::Form, caption, %1 and %2)"},
        {SYS::MethodAccess_NonCallableObject(kCls), SYS::is_MethodAccess_NonCallableObject, 23, 6,
         u"MethodAccess_NonCallableObject(app::Form)"},
        {SYS::MethodAccess_NonCallableObject(kSym), SYS::is_MethodAccess_NonCallableObject, 23, 6,
         u"MethodAccess_NonCallableObject(caption)"},
        // 24 ArrayAccess
        {SYS::ArrayAccess_IndexOutOfBounds(), SYS::is_ArrayAccess_IndexOutOfBounds, 24, 1,
         u"ArrayAccess_IndexOutOfBounds"},
        {SYS::ArrayAccess_IllegalArraySize(), SYS::is_ArrayAccess_IllegalArraySize, 24, 2,
         u"ArrayAccess_IllegalArraySize"},
        {SYS::ArrayAccess_NonSupportedSubscriptAccess(), SYS::is_ArrayAccess_NonSupportedSubscriptAccess, 24, 3,
         u"ArrayAccess_NonSupportedSubscriptAccess"},
        {SYS::ArrayAccess_IllegalSubscriptAccess(), SYS::is_ArrayAccess_IllegalSubscriptAccess, 24, 4,
         u"ArrayAccess_IllegalSubscriptAccess"},
        {SYS::ArrayAccess_InvalidAppendingElement(), SYS::is_ArrayAccess_InvalidAppendingElement, 24, 5,
         u"ArrayAccess_InvalidAppendingElement"},
        {SYS::ArrayAccess_ModifyReadOnlyArray(), SYS::is_ArrayAccess_ModifyReadOnlyArray, 24, 6,
         u"ArrayAccess_ModifyReadOnlyArray"},
        // 25 IteratorAccess, 26 StreamAccess, 27 ConstantAccess
        {SYS::IteratorAccess_InvalidState(), SYS::is_IteratorAccess_InvalidState, 25, 1,
         u"IteratorAccess_InvalidState"},
        {SYS::StreamAccess_NonSupportedStreamInOperator(), SYS::is_StreamAccess_NonSupportedStreamInOperator, 26, 1,
         u"StreamAccess_NonSupportedStreamInOperator"},
        {SYS::StreamAccess_NonSupportedStreamOutOperator(), SYS::is_StreamAccess_NonSupportedStreamOutOperator, 26, 2,
         u"StreamAccess_NonSupportedStreamOutOperator"},
        {SYS::ConstantAccess_UnknownConstantName(kCls, kSym), SYS::is_ConstantAccess_UnknownConstantName, 27, 1,
         u"ConstantAccess_UnknownConstantName(app::Form, caption)"},
        {SYS::ConstantAccess_UnknownConstantName(kSym), SYS::is_ConstantAccess_UnknownConstantName, 27, 1,
         u"ConstantAccess_UnknownConstantName(caption)"},
        {SYS::ConstantAccess_UnknownCustomConstant(kSym), SYS::is_ConstantAccess_UnknownCustomConstant, 27, 2,
         u"ConstantAccess_UnknownCustomConstant(caption)"},
        // 50 ResourceLoading
        {SYS::ResourceLoading_CommunicationError(kStr), SYS::is_ResourceLoading_CommunicationError, 50, 1,
         u"ResourceLoading_CommunicationError(detail)"},
        {SYS::ResourceLoading_InvalidUrl(), SYS::is_ResourceLoading_InvalidUrl, 50, 2, u"ResourceLoading_InvalidUrl"},
        {SYS::ResourceLoading_RequestFailed(kStr), SYS::is_ResourceLoading_RequestFailed, 50, 3,
         u"ResourceLoading_RequestFailed(detail)"},
        {SYS::ResourceLoading_QueryIsNotAllowed(), SYS::is_ResourceLoading_QueryIsNotAllowed, 50, 4,
         u"ResourceLoading_QueryIsNotAllowed"},
        {SYS::ResourceLoading_FragmentIsNotAllowed(), SYS::is_ResourceLoading_FragmentIsNotAllowed, 50, 5,
         u"ResourceLoading_FragmentIsNotAllowed"},
        // 51 SslError, 80 SecurityControl
        {SYS::SslError_InvalidCertificate(), SYS::is_SslError_InvalidCertificate, 51, 1,
         u"SslError_InvalidCertificate"},
        {SYS::SslError_InvalidCertificate(kStr), SYS::is_SslError_InvalidCertificate, 51, 1,
         u"SslError_InvalidCertificate(detail)"},
        {SYS::SslError_CertificateNotFound(), SYS::is_SslError_CertificateNotFound, 51, 2,
         u"SslError_CertificateNotFound"},
        {SYS::SecurityControl_ExecuteNotPermitted(), SYS::is_SecurityControl_ExecuteNotPermitted, 80, 1,
         u"SecurityControl_ExecuteNotPermitted"},
        // 100 Script (2 to 6, 100, 101, 200)
        {SYS::Script_AssignToNullReference(), SYS::is_Script_AssignToNullReference, 100, 2,
         u"Script_AssignToNullReference"},
        {SYS::Script_AssignToNullReference(kStr), SYS::is_Script_AssignToNullReference, 100, 2,
         u"Script_AssignToNullReference(detail)"},
        {SYS::Script_InvalidSuperOperator(kSym), SYS::is_Script_InvalidSuperOperator, 100, 3,
         u"Script_InvalidSuperOperator(caption)"},
        {SYS::Script_NonThrowableObject(), SYS::is_Script_NonThrowableObject, 100, 4, u"Script_NonThrowableObject"},
        {SYS::Script_HandlingExceptionNotFound(), SYS::is_Script_HandlingExceptionNotFound, 100, 5,
         u"Script_HandlingExceptionNotFound"},
        {SYS::Script_NonPostableEvent(), SYS::is_Script_NonPostableEvent, 100, 6, u"Script_NonPostableEvent"},
        {SYS::Script_LoopedReflection(), SYS::is_Script_LoopedReflection, 100, 100, u"Script_LoopedReflection"},
        {SYS::Script_InvalidReflectOperator(kStr), SYS::is_Script_InvalidReflectOperator, 100, 101,
         u"Script_InvalidReflectOperator(detail)"},
        {SYS::Script_StackOverFlow(), SYS::is_Script_StackOverFlow, 100, 200, u"Script_StackOverFlow"},
        // 120 Task, 500 Internal
        {SYS::Task_Aborted(), SYS::is_Task_Aborted, 120, 1, u"Task_Aborted"},
        {SYS::Internal_IllegalOpCode(string_t(u"255")), SYS::is_Internal_IllegalOpCode, 500, 1,
         u"Internal_IllegalOpCode(255)"},
        {SYS::Internal_IllegalAssignOperation(string_t(u"Set")), SYS::is_Internal_IllegalAssignOperation, 500, 2,
         u"Internal_IllegalAssignOperation(Set)"},
        {SYS::Internal_NotImplemented(kStr), SYS::is_Internal_NotImplemented, 500, 3,
         u"Internal_NotImplemented(detail)"},
    };
}

std::string whatText(const Row& row) {
    return QStringLiteral("SYS-%1-%2[%3]").arg(row.code).arg(row.subCode).arg(QString::fromUtf16(row.source))
        .toStdString();
}

string_t displayText(const Row& row) {
    return string_t(QStringLiteral("SYS-%1:%2 %3").arg(row.code).arg(row.subCode).arg(QString::fromUtf16(row.source)));
}

TEST(SysErrors, EveryFormCarriesItsNumbersKeyAndTexts) {
    const std::vector<Row> rows = catalogue();
    const namespace_t sys = namespace_t::fromString(string_t(u"SYS"));
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.source).toStdString());
        const jex_exception& e = row.error;
        EXPECT_EQ(e.category(), sys);
        EXPECT_EQ(e.category().str(), string_t(u"SYS"));
        EXPECT_EQ(e.code(), row.code);
        EXPECT_EQ(e.sub_code(), row.subCode);
        EXPECT_EQ(e.info()->messageSource(), string_t(row.source));
        // No translation is installed: the message is the filled key as well.
        EXPECT_EQ(e.message(), string_t(row.source));
        EXPECT_EQ(std::string(e.what()), whatText(row));
        EXPECT_EQ(jex::AppContext::formatExceptionString(e.info()), displayText(row));
        EXPECT_TRUE(e.info()->extraInfo().empty());
        EXPECT_TRUE(row.test(e));
    }
}

// A test recognises its own error in every form and nothing else: not a neighbour in the
// same group, not an error of another group that shares the sub-code.
TEST(SysErrors, EachTestAcceptsExactlyItsOwnError) {
    const std::vector<Row> rows = catalogue();
    for (const Row& owner : rows)
        for (const Row& other : rows) {
            const bool same = owner.code == other.code && owner.subCode == other.subCode;
            EXPECT_EQ(owner.test(other.error), same)
                << QString::fromUtf16(owner.source).toStdString() << " on "
                << QString::fromUtf16(other.source).toStdString();
        }
}

TEST(SysErrors, TestsRejectAnotherCategoryWithTheSameNumbers) {
    for (const Row& row : catalogue()) {
        const jex_exception foreign(namespace_t::fromString(string_t(u"Compiler")), row.code, row.subCode,
                                    string_t(row.source), string_t(row.source));
        EXPECT_FALSE(row.test(foreign)) << QString::fromUtf16(row.source).toStdString();
    }
}

TEST(SysErrors, AttributeMapsAreMovedIntoTheRecordUnchanged) {
    const qname_t errnoKey = qname_t::fromString(string_t(u"spread.errno"));
    const qname_t noteKey = qname_t::fromString(string_t(u"note"));
    struct MapRow {
        const char* name;
        jex_exception (*make)(jex_exception::extra_info_t&&);
        int errnoValue;
    };
    const MapRow rows[] = {
        {"MethodNotFound",
         [](jex_exception::extra_info_t&& m) { return SYS::MethodAccess_MethodNotFound(kSym, std::move(m)); }, 6},
        {"DividedByZero",
         [](jex_exception::extra_info_t&& m) { return SYS::Arithmetic_DividedByZero(std::move(m)); }, 4},
    };
    for (const MapRow& row : rows) {
        SCOPED_TRACE(row.name);
        jex_exception::extra_info_t map;
        map.emplace(errnoKey, row.errnoValue);
        map.emplace(noteKey, string_t(u"kept"));
        const jex_exception e = row.make(std::move(map));
        const auto& extra = e.info()->extraInfo();
        ASSERT_EQ(extra.size(), 2u);
        ASSERT_TRUE(e.hasExtraInfo(errnoKey));
        const int* number = std::any_cast<int>(&extra.at(errnoKey));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(*number, row.errnoValue);
        const string_t* note = std::any_cast<string_t>(&extra.at(noteKey));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(*note, string_t(u"kept"));
    }
}

// Translates a few keys of the "e-SYS" context, some with their placeholders reordered;
// every other key stays untranslated.
class SysTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QLatin1String(context) != QLatin1String("e-SYS"))
            return {};
        const QLatin1String key(sourceText);
        if (key == QLatin1String("ClassAccess_ClassNotFound(%1)"))
            return QStringLiteral("class %1 not found");
        if (key == QLatin1String("ObjectAccess_UnsupportedMultipleObject(%1, %2, %3)"))
            return QStringLiteral("%3 x %2 under %1");
        if (key == QLatin1String("ObjectAccess_UnsupportedChildType(%1, %2, !3)"))
            return QStringLiteral("%2 takes no %1 (!3)");
        if (key == QLatin1String("ArrayAccess_IndexOutOfBounds"))
            return QStringLiteral("index out of bounds");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST(SysErrors, MessageIsTranslatedWhileTheSourceKeepsTheKey) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    SysTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    struct Case {
        jex_exception error;
        const char16_t* message;
        const char16_t* source;
        const char* what;
        const char16_t* display;
    };
    const Case cases[] = {
        {SYS::ClassAccess_ClassNotFound(kCls), u"class app::Form not found", u"ClassAccess_ClassNotFound(app::Form)",
         "SYS-21-1[class app::Form not found]", u"SYS-21:1 class app::Form not found"},
        {SYS::ObjectAccess_UnsupportedMultipleObject(kCls, kStr, -2), u"-2 x detail under app::Form",
         u"ObjectAccess_UnsupportedMultipleObject(app::Form, detail, -2)", "SYS-20-10[-2 x detail under app::Form]",
         u"SYS-20:10 -2 x detail under app::Form"},
        {SYS::ObjectAccess_UnsupportedChildType(kCls, kOther, nullptr), u"app::Panel takes no app::Form (!3)",
         u"ObjectAccess_UnsupportedChildType(app::Form, app::Panel, !3)",
         "SYS-20-7[app::Panel takes no app::Form (!3)]", u"SYS-20:7 app::Panel takes no app::Form (!3)"},
        {SYS::ArrayAccess_IndexOutOfBounds(), u"index out of bounds", u"ArrayAccess_IndexOutOfBounds",
         "SYS-24-1[index out of bounds]", u"SYS-24:1 index out of bounds"},
        // Untranslated keys fall back to the key itself.
        {SYS::Task_Aborted(), u"Task_Aborted", u"Task_Aborted", "SYS-120-1[Task_Aborted]", u"SYS-120:1 Task_Aborted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error.message(), string_t(c.message));
        EXPECT_EQ(c.error.info()->messageSource(), string_t(c.source));
        EXPECT_STREQ(c.error.what(), c.what);
        EXPECT_EQ(jex::AppContext::formatExceptionString(c.error.info()), string_t(c.display));
    }
    QCoreApplication::removeTranslator(&translator);
}

// what() is UTF-8, whatever the arguments hold.
TEST(SysErrors, NarrowTextIsUtf8) {
    const jex_exception e = SYS::ResourceLoading_RequestFailed(string_t(u"ファイル"));
    EXPECT_STREQ(e.what(), "SYS-50-3[ResourceLoading_RequestFailed(ファイル)]");
}

} // namespace

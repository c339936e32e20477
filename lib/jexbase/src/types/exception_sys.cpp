#include <jex/types/sys_errors.h>

#include <QCoreApplication>
#include <QString>

namespace jex::exceptions::SYS {

namespace {

constexpr std::int64_t kGeneral = 1;
constexpr std::int64_t kArithmetic = 2;
constexpr std::int64_t kType = 3;
constexpr std::int64_t kParcel = 8;

const namespace_t& sys() {
    static constexpr char16_t name[] = u"SYS";
    return namespace_t::fromStringLiteral(name, 3);
}

// The message source is the key with its arguments; the message is the translation
// of the key with the same arguments. Arguments are substituted in one pass so that
// a "%2" inside the first one is not replaced again.
jex_exception make(std::int64_t code, std::int64_t subCode, const char* key,
                   jex_exception::extra_info_t&& extraInfo = {}) {
    QString source = QString::fromLatin1(key);
    QString message = QCoreApplication::translate("e-SYS", key);
    return jex_exception(sys(), code, subCode, std::move(message), std::move(source), std::move(extraInfo));
}

jex_exception make(std::int64_t code, std::int64_t subCode, const char* key, const string_t& a1) {
    QString source = QString::fromLatin1(key).arg(a1.q_str());
    QString message = QCoreApplication::translate("e-SYS", key).arg(a1.q_str());
    return jex_exception(sys(), code, subCode, std::move(message), std::move(source), {});
}

jex_exception make(std::int64_t code, std::int64_t subCode, const char* key, const string_t& a1,
                   const string_t& a2) {
    QString source = QString::fromLatin1(key).arg(a1.q_str(), a2.q_str());
    QString message = QCoreApplication::translate("e-SYS", key).arg(a1.q_str(), a2.q_str());
    return jex_exception(sys(), code, subCode, std::move(message), std::move(source), {});
}

} // namespace

jex_exception Arithmetic_DividedByZero(jex_exception::extra_info_t&& extraInfo) {
    return make(kArithmetic, 1, "Arithmetic_DividedByZero", std::move(extraInfo));
}
bool is_Arithmetic_DividedByZero(const jex_exception& e) { return e.hitTest(sys(), kArithmetic, 1); }

jex_exception General_MockError() { return make(kGeneral, 2, "General_MockError"); }
bool is_General_MockError(const jex_exception& e) { return e.hitTest(sys(), kGeneral, 2); }

jex_exception General_UnknownError() { return make(kGeneral, 1, "General_UnknownError"); }
jex_exception General_UnknownError(const string_t& what) {
    return make(kGeneral, 1, "General_UnknownError(%1)", what);
}
bool is_General_UnknownError(const jex_exception& e) { return e.hitTest(sys(), kGeneral, 1); }

jex_exception Parcel_NotClonableData(const string_t& typeName) {
    return make(kParcel, 1, "Parcel_NotClonableData(%1)", typeName);
}
bool is_Parcel_NotClonableData(const jex_exception& e) { return e.hitTest(sys(), kParcel, 1); }

jex_exception Type_InvalidCast(const string_t& from, const string_t& to) {
    return make(kType, 1, "Type_InvalidCast(%1, %2)", from, to);
}
bool is_Type_InvalidCast(const jex_exception& e) { return e.hitTest(sys(), kType, 1); }

} // namespace jex::exceptions::SYS

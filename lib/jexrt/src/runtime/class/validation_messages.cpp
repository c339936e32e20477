#include "runtime/class/validation_messages.h"

#include <jex/logging/log.h>

namespace jex::validation {

QString kindText(Kind kind) {
    switch (kind) {
    case Kind::Constants:
        return QStringLiteral("定数");
    case Kind::StaticProperties:
        return QStringLiteral("スタティックプロパティ");
    case Kind::StaticMethods:
        return QStringLiteral("スタティックメソッド");
    case Kind::MemberProperties:
        return QStringLiteral("メンバプロパティ");
    case Kind::MemberPropertiesArrayPrototype:
        return QStringLiteral("メンバプロパティ(配列プロトタイプ)");
    case Kind::MemberPropertiesArrayElement:
        return QStringLiteral("メンバプロパティ(配列要素)");
    case Kind::MemberMethods:
        return QStringLiteral("メンバメソッド");
    case Kind::MemberMethodsArrayPrototype:
        return QStringLiteral("メンバメソッド(配列プロトタイプ)");
    case Kind::MemberMethodsArrayElement:
        return QStringLiteral("メンバメソッド(配列要素)");
    }
    return QString();
}

QString memberText(const Class& cls, const QString& member) {
    return QLatin1Char('\'') + cls.name().str().q_str() + QLatin1Char('.') + member + QLatin1Char('\'');
}

void fatal(const QString& text) { Log::f(LogType::ClsLib, string_t(text)); }

void warning(const QString& text) { Log::w(LogType::ClsLib, string_t(text)); }

} // namespace jex::validation

#include "module_errors.h"

#include <merrow/com.h>

namespace merrow {

QString messageText(int id) {
    switch (id) {
    case kAlreadyStarted: return QStringLiteral("同名のサービス、ポートが既に開始されています");
    case kListeningNow: return QStringLiteral("既に開始されています。");
    case kServiceTooLong: return QStringLiteral("サービス名が長すぎます");
    case kServiceInvalid: return QStringLiteral("サービス名が不正です");
    case kPortTooLong: return QStringLiteral("ポートIDが長すぎます");
    case kPortInvalid: return QStringLiteral("ポートIDが不正です");
    case kServiceMissing: return QStringLiteral("サービス名が設定されていません");
    case kPortMissing: return QStringLiteral("ポートIDが指定されていません");
    case kCannotStart: return QStringLiteral("開始できませんでした");
    case kNoDestination: return QStringLiteral("送付先のサービスまたはポートが見つかりません");
    case kEventTooLong: return QStringLiteral("イベント名が長すぎます");
    case kEventInvalid: return QStringLiteral("イベント名が不正です");
    case kParameterTooLong: return QStringLiteral("パラメータが長すぎます");
    case kProtectedMode:
        return QStringLiteral("Internet Explorerの保護モードが有効になっているため、動作できません。");
    default: return QStringLiteral("Unknown Error");
    }
}

HRESULT reportError(int id, const QString& progId) {
    com::setErrorInfo(messageText(id), progId);
    return moduleError(id);
}

} // namespace merrow

#pragma once

// The wire form of the debugger's conversation and the key text of its login challenge,
// shared by the debug receiver of a runtime process and the IDE that debugs it.

#include <jex/types/string.h>

#include <QByteArray>
#include <QJsonObject>

namespace jex::debugger {

// Per-user setting that holds the key text of the login challenge. The receiver and the IDE
// must hold the same text; a process that should only be debugged by IDEs set up alike gets
// its own text here (on both sides).
inline constexpr char kSharedKeySetting[] = "settings/debug/shared_key";
// The key text used while the setting is absent.
inline constexpr char16_t kDefaultSharedKey[] = u"Norvane Debug Receiver/1";

// The key text of the login challenge, from the per-user settings.
string_t sharedKeyText();

// One message of the conversation: a JSON object in Qt's binary JSON form.
QByteArray encodeMessage(const QJsonObject& object);
// The object of a message; an empty object when the bytes do not validate.
QJsonObject decodeMessage(const QByteArray& message);

} // namespace jex::debugger

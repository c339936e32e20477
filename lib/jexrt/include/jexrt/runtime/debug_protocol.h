#pragma once

// The wire form of the debugger's conversation and the key text of its login challenge,
// shared by the debug receiver of a runtime process and the IDE that debugs it.

#include <jex/types/string.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace jex::debugger {

// Per-user setting that, where given, holds the key text of the login challenge on both sides,
// in place of the receiver's token (for an IDE that cannot read the token file, on another
// machine say).
inline constexpr char kSharedKeySetting[] = "settings/debug/shared_key";

// The file of the user's runtime folder in which the receiver listening on the port keeps the
// token of its login challenge: random for every start, readable by the user only.
QString loginTokenPath(int port);
// Makes a new token and writes it to its file (mode 0600); empty when the file cannot be written.
string_t publishLoginToken(int port);
// Removes the token file of the port.
void withdrawLoginToken(int port);
// The key text of the login challenge of the receiver listening on the port, as the IDE finds
// it: the setting where given, else the receiver's token; empty when there is neither.
string_t loginKeyText(int port);
// The setting's key text; empty when it is not given.
string_t sharedKeySetting();

// One message of the conversation: a JSON object in Qt's binary JSON form.
QByteArray encodeMessage(const QJsonObject& object);
// The object of a message; an empty object when the bytes do not validate.
QJsonObject decodeMessage(const QByteArray& message);

} // namespace jex::debugger

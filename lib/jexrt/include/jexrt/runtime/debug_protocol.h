#pragma once

// The wire form of the debugger's conversation and the key text of its login challenge,
// shared by the debug receiver of a runtime process and the IDE that debugs it.

#include <jex/logging/log.h>
#include <jex/types/string.h>

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <functional>

namespace jex::debugger {

// The environment variable through which an IDE that starts a process to debug hands it the
// token of its login challenge (never the command line, which every local user can read).
inline constexpr char kTokenVariable[] = "NORVANE_DEBUG_TOKEN";

// The file "debug-<port>.token" of the user's runtime folder in which a receiver started by
// hand keeps the token of its login challenge: random for every start, readable by the user only.
QString loginTokenPath(int port);
// The token handed down in the environment, taken out of it so that no process started from
// this one inherits it; empty when none was given.
string_t takeTokenFromEnvironment();
// A new random token (64 hexadecimal digits).
string_t newLoginToken();
// Makes a new token and writes it to its file (mode 0600); empty when the file cannot be written.
string_t publishLoginToken(int port);
// Removes the token file of the port.
void withdrawLoginToken(int port);
// The token of the receiver listening on the port, read from its file; empty when there is none.
string_t loginKeyText(int port);
// Runs the work when an ending signal ends the process, before it ends (on the main thread or
// a watching thread); an empty work takes it back.
void beforeEndingSignalEnds(std::function<void()> work);

// The challenge of a connection: the session UUID enciphered under the token, in Base64 (32
// characters). The login key is the UUID that the token deciphers from it; null when the
// challenge does not decipher under that token.
QString makeChallenge(const QUuid& session, const string_t& token);
QUuid answerChallenge(const QString& challenge, const string_t& token);

// The log level that a peer's event names (the "level" of "errorMessage"), held to the levels a
// peer may write: a number below Verbose (1) is Verbose, one above Error (5) Error (the fatal and
// silent levels end the process that writes them), a value that is no number Verbose. What the
// other side sends is not checked by anyone before.
LogLevel logLevelOf(const QJsonValue& level);

// One message of the conversation: a JSON object in Qt's binary JSON form.
QByteArray encodeMessage(const QJsonObject& object);
// The object of a message; an empty object when the bytes do not validate.
QJsonObject decodeMessage(const QByteArray& message);

// The "debugPrint" params of the line that stands for `lines` lines of output left out just
// before it, with the words `why` gives: its text, and the count as a number, so that a side
// that must leave the line out in turn can count those lines rather than one.
QJsonObject leftOutLine(int lines, const QString& why);
// How many lines of output a "debugPrint" stands for: its count of lines left out, else 1.
int linesStoodFor(const QJsonObject& params);
// The same of a line's text, as a log shows it: the count of a text that `leftOutLine` made,
// else 1.
int linesStoodFor(const QString& text);

} // namespace jex::debugger

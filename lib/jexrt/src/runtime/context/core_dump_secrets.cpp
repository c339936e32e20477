#include <jexrt/runtime/actor_context.h>

#include <QRegularExpression>
#include <QString>

#include <array>

namespace jex {

namespace {

const QString kMask = QStringLiteral("********");

// Option names (without their dashes or slash) that carry a secret as their value.
bool isSecretOptionName(const QString& name) {
    // The archiver's one-letter option for the archive key.
    if (name == QLatin1String("k"))
        return true;
    static const std::array<QLatin1String, 8> kWords{
        QLatin1String("pass"),  QLatin1String("pwd"),        QLatin1String("key"),  QLatin1String("secret"),
        QLatin1String("token"), QLatin1String("credential"), QLatin1String("auth"), QLatin1String("cipher"),
    };
    for (const QLatin1String& word : kWords) {
        if (name.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// "--name", "-name" or "/name" without the value; empty for a plain argument.
QString optionName(const QString& argument) {
    int start = 0;
    while (start < argument.size() && start < 2 && argument.at(start) == QLatin1Char('-'))
        ++start;
    if (start == 0 && argument.startsWith(QLatin1Char('/')) && argument.size() > 1 &&
        argument.at(1) != QLatin1Char('/'))
        start = 1;
    if (start == 0)
        return {};
    const int equals = argument.indexOf(QLatin1Char('='), start);
    return argument.mid(start, equals < 0 ? -1 : equals - start);
}

// The user information of "scheme://user:password@host" and of a proxy written as
// "user:password@host" becomes the mask.
QString maskUserInfo(const QString& text) {
    static const QRegularExpression kUrlUserInfo(QStringLiteral("(://)[^/@\\s]*@"));
    static const QRegularExpression kBareUserInfo(QStringLiteral("^[^/@:\\s]+:[^/@\\s]*@"));
    QString masked = text;
    masked.replace(kUrlUserInfo, QStringLiteral("\\1") + kMask + QLatin1Char('@'));
    masked.replace(kBareUserInfo, kMask + QLatin1Char('@'));
    return masked;
}

} // namespace

std::vector<string_t> ActorContext::maskCommandLineSecrets(const std::vector<string_t>& arguments) {
    std::vector<string_t> masked;
    masked.reserve(arguments.size());
    bool valueIsSecret = false;
    for (const string_t& argument : arguments) {
        const QString& text = argument.q_str();
        if (valueIsSecret) {
            valueIsSecret = false;
            masked.emplace_back(kMask);
            continue;
        }
        const QString name = optionName(text);
        if (!name.isEmpty() && isSecretOptionName(name)) {
            const int equals = text.indexOf(QLatin1Char('='));
            if (equals < 0) {
                // The secret is the next argument.
                valueIsSecret = true;
                masked.emplace_back(text);
            } else {
                masked.emplace_back(text.left(equals + 1) + kMask);
            }
            continue;
        }
        masked.emplace_back(maskUserInfo(text));
    }
    return masked;
}

} // namespace jex

#pragma once

// The number edit's format record: the analysis of a previous-generation number format into
// what may be typed (sign, point, integer and decimal digits), and the renderings of a value
// through the core number formatter, for display and as a template whose literal characters
// show as "_". Each number edit embeds one; nothing is shared.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::objects::compatible {

struct NumberEditFormat {
    explicit NumberEditFormat(ActorContext& context) : context(&context) {}

    // Analyses a format (an empty or "@" one allows everything) and sets the limits.
    void parse(const QString& text);
    // Renders the value for display; a null-capable format shows a pending null zero empty.
    QString render(double value, bool pendingNull, std::optional<std::size_t> decimals, bool negative);
    // The text between the literals as a plain number text ("-", digits, "."), normalised.
    QString strip(const QString& text) const;
    // The formatter on the record's format, in the locale whose point is "." and group ",".
    QString formatted(const QString& pattern, double value, std::int64_t decimals, bool hasValue, bool negative,
                       bool showPlus, char16_t fill) const;

    ActorContext* context;
    QString format;
    double lastValue = 0;
    QString displayText;
    QString templateText;
    bool signAllowed = false;
    bool pointAllowed = false;
    std::size_t prefixLength = 0;
    std::size_t suffixLength = 0;
    std::size_t pointPosition = 0;
    std::size_t maxDigits = 15;
    std::size_t maxDecimals = 0;
    std::size_t formatDecimals = 0;
    std::size_t maxIntegerDigits = 0;
    bool nullFormat = false;
};

} // namespace jex::objects::compatible

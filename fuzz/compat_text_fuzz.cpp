// Reads arbitrary text as what the compatibility library's data classes take from scripts and
// typists: the first byte picks a masked edit's mask, a number edit's number format or a date
// edit's date format, the text up to the first newline is that pattern and the rest the text
// typed or set. Every reading must end in a value, an empty result or a catalogued error.
//
// Held: a mask's display text of any value has the mask's length and passes the mask's own
// test, and its value text reads back to the same display; a number format's stripped text is
// empty or a number.

#include "fuzz_world.h"

#include "objects/date_edit_field.h"
#include "objects/mask_pattern.h"
#include "objects/number_edit_format.h"

#include <jex/types/date.h>
#include <jex/types/exception.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace jex::objects::compatible;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void mask(const std::string& pattern, const std::string& text, std::uint8_t flags) {
    MaskPattern compiled;
    compiled.compile(pattern);
    (void)compiled.validateText(text);
    const std::string display = compiled.displayText(text, flags & 1);
    if (compiled.hasMask()) {
        check(display.size() == compiled.length());
        check(compiled.displayText(compiled.valueText(display), false) == display);
    }
    MaskEditInfo info;
    info.text = display + std::string(8, '\0');
    info.textLength = display.size();
    const std::uint64_t length = compiled.length();
    info.selStart = length ? text.size() % (length + 1) : 0;
    info.selEnd = info.selStart;
    for (std::size_t i = 0; i < text.size() && i < 16; ++i) {
        const std::int64_t code = characterCodeAt(text, i);
        if (compiled.isInput(info.selStart) && compiled.validateChar(info.selStart, code))
            info.selStart = compiled.write(info, info.selStart, code);
        (void)compiled.findRightPosition(info);
        (void)passesInputMode(flags >> 1, code);
    }
    compiled.clearRange(info, 0, length);
    (void)compiled.findLeftPosition(info);
    (void)compiled.findEditPosition(info);
}

void number(jex::ActorContext& context, const QString& pattern, const QString& text, std::uint8_t flags) {
    NumberEditFormat format(context);
    format.parse(pattern);
    double value = 0;
    const QByteArray bytes = text.toUtf8();
    std::memcpy(&value, bytes.leftJustified(sizeof value, '\0').constData(), sizeof value);
    (void)format.render(value, flags & 1, (flags & 2) ? std::optional<std::size_t>(flags >> 4) : std::nullopt, flags & 4);
    const QString stripped = format.strip(text);
    bool isNumber = false;
    (void)stripped.toDouble(&isNumber);
    check(stripped.isEmpty() || isNumber);
}

void date(jex::ActorContext& context, const QString& pattern, const QString& text, std::uint8_t flags) {
    const QString kinds = dateEditKindMask(context, pattern);
    if (kinds.isEmpty())
        return;
    DateEditField field(context, pattern, kinds, flags & 1);
    field.splitText(text);
    field.locateElement(int(flags >> 1), int(flags >> 1) + 1);
    const jex::date_t today = jex::date_t::fromString(jex::string_t(u"2024/02/29 12:30:00"));
    jex::date_t read;
    if (field.readDate(read, today) && read.valid())
        field.writeParts(datePartsWithEra(read));
    (void)field.composeText(today);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 4096)
        return 0;
    jex::ActorContext& context = jex::fuzz::consoleWorld({jex::string_t(u"jex_core")});
    const std::uint8_t flags = data[1];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), int(size - 2));
    const int newline = bytes.indexOf('\n');
    const QByteArray pattern = newline < 0 ? bytes : bytes.left(newline);
    const QByteArray text = newline < 0 ? QByteArray() : bytes.mid(newline + 1);
    try {
        switch (data[0] % 3) {
        case 0:
            mask(QByteArray(pattern).replace('\0', QByteArray()).toStdString(),
                 QByteArray(text).replace('\0', QByteArray()).toStdString(), flags);
            break;
        case 1:
            number(context, QString::fromUtf8(pattern), QString::fromUtf8(text), flags);
            break;
        default:
            date(context, QString::fromUtf8(pattern), QString::fromUtf8(text), flags);
            break;
        }
    } catch (const jex::jex_exception&) {
        // A catalogued error answers a pattern the class refuses.
    }
    jex::fuzz::collectGarbage(context);
    return 0;
}

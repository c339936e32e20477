#include <merrow/event_names.h>

namespace merrow {

bool isNameCharacter(QChar c, bool first) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || (!first && u >= u'0' && u <= u'9') ||
           (u >= 0x3041 && u <= 0x3093) ||  // hiragana ぁ to ん
           (u >= 0x30A1 && u <= 0x30F3) ||  // katakana ァ to ン
           (u >= 0x4E00 && u <= 0x9FA0) ||  // kanji 一 to 龠
           (u >= 0xFF10 && u <= 0xFF19) ||  // full-width digits ０ to ９
           u == 0x30FC;                     // the long-vowel mark ー
}

bool isEventName(const QString& text) {
    if (text.isEmpty() || text.size() > kNameLimit)
        return false;
    for (int i = 0; i < text.size(); ++i)
        if (!isNameCharacter(text.at(i), i == 0))
            return false;
    return true;
}

} // namespace merrow

#pragma once

// The masked edit's engine: a mask pattern compiled into one descriptor per position and a
// display template, the test whether a character may stand at a position (converting it as
// the previous generation did), the test of a whole text, the conversions between the text
// shown (literals included) and the value (input positions only), the input-mode classes of
// characters and the positions left and right of the caret. Texts are byte strings of the
// local code page; positions are byte offsets.

#include <QtGlobal>

#include <cstdint>
#include <string>
#include <vector>

namespace jex::objects::compatible {

// What the editing operations work on: the widget's text and selection as bytes.
struct MaskEditInfo {
    std::uint64_t selStart = 0;
    std::uint64_t selEnd = 0;
    std::uint64_t selChars = 0;
    std::uint64_t foundStart = 0;
    std::uint64_t foundEnd = 0;
    std::uint64_t textLength = 0;
    // The text followed by 8 NUL bytes, so that a look past any position reads NUL.
    std::string text;

    // Reads the byte at a position; NUL past the end.
    unsigned char at(std::uint64_t pos) const { return pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0; }
};

namespace maskbits {
constexpr std::uint64_t kDigit = 0x001;
constexpr std::uint64_t kSign = 0x002;
constexpr std::uint64_t kLetter = 0x004;
constexpr std::uint64_t kSpace = 0x008;
constexpr std::uint64_t kOther = 0x010;
constexpr std::uint64_t kWide = 0x020;
constexpr std::uint64_t kRequired = 0x040;
constexpr std::uint64_t kUpper = 0x080;
constexpr std::uint64_t kLower = 0x100;
} // namespace maskbits

// The input-mode class bits of a character code; all bits below 0x20 and for an allowed space.
Q_DECL_EXPORT std::int64_t characterClass(std::int64_t code, bool spaceAllowed);

// Whether the input mode lets a pasted or committed character pass.
Q_DECL_EXPORT bool passesInputMode(std::int64_t mode, std::int64_t code);

// The character code at a byte position: lead byte * 256 + trail at a lead byte.
std::int64_t characterCodeAt(const std::string& text, std::size_t pos);

class Q_DECL_EXPORT MaskPattern {
public:
    // An empty pattern means no mask.
    void compile(const std::string& pattern);
    bool hasMask() const { return !mFlags.empty(); }
    std::uint64_t length() const { return mLength; }
    char placeholder() const { return mPlaceholder; }
    bool isInput(std::uint64_t pos) const { return pos < mFlags.size() && mFlags[pos] != 0; }
    char templateByte(std::uint64_t pos) const { return pos < mTemplate.size() ? mTemplate[pos] : '\0'; }

    // The code to store at the position (possibly converted), or 0 when refused.
    std::int64_t validateChar(std::uint64_t pos, std::int64_t code) const;
    bool validateText(const std::string& display) const;
    // With `hasLiterals` the source is a display text, else a value text.
    std::string displayText(const std::string& source, bool hasLiterals) const;
    std::string valueText(const std::string& display) const;

    // Empties the input positions from a to b (all ones counting as 0) in the snapshot.
    void clearRange(MaskEditInfo& info, std::uint64_t a, std::uint64_t b) const;
    // Writes a code at an input position, mending a character cut in half; returns the
    // position after the bytes written.
    std::uint64_t write(MaskEditInfo& info, std::uint64_t pos, std::int64_t code) const;
    bool findEditPosition(MaskEditInfo& info) const;
    bool findLeftPosition(MaskEditInfo& info) const;
    bool findRightPosition(MaskEditInfo& info) const;

private:
    std::vector<std::uint64_t> mFlags;
    std::string mTemplate;
    char mPlaceholder = '_';
    std::uint64_t mLength = 0;
};

} // namespace jex::objects::compatible

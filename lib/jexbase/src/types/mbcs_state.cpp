#include "types/mbcs_state.h"

namespace jex::mbcs {

namespace {

struct ByteRange {
    std::uint8_t first;
    std::uint8_t last;
};

struct CodePageRow {
    CodePage codePage;
    std::array<std::uint16_t, CaseInfoSize> info;
    // Per class (single-byte, punctuation, lead, trail) up to two ranges; {0, 0} ends a list.
    ByteRange ranges[4][2];
};

// The upper/lower information and byte ranges of Windows' double-byte code pages.
constexpr CodePageRow kRows[] = {
    {CodePage::Japanese,
     {0x8260, 0x8279, 0x0021, 0x839F, 0x83B6, 0x0020, 0x8281, 0x829A, 0x83BF, 0x83D6, 0x824F, 0x8258},
     {{{0xA6, 0xDF}, {0, 0}}, {{0xA1, 0xA5}, {0, 0}}, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}}},
    {CodePage::SimplifiedChinese,
     {0xA3C1, 0xA3DA, 0x0020, 0x0000, 0x0000, 0x0000, 0xA3E1, 0xA3FA, 0x0000, 0x0000, 0xA3B0, 0xA3B9},
     {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0x81, 0xFE}, {0, 0}}, {{0x40, 0xFE}, {0, 0}}}},
    {CodePage::Korean,
     {0xA3C1, 0xA3DA, 0x0020, 0x0000, 0x0000, 0x0000, 0xA3E1, 0xA3FA, 0x0000, 0x0000, 0xA3B0, 0xA3B9},
     {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0x81, 0xFE}, {0, 0}}, {{0x41, 0xFE}, {0, 0}}}},
    {CodePage::TraditionalChinese,
     {0xA2CF, 0xA2E4, 0x001A, 0xA2E5, 0xA2E8, 0x005B, 0xA2E9, 0xA2FE, 0xA340, 0xA343, 0xA2AF, 0xA2B8},
     {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0x81, 0xFE}, {0, 0}}, {{0x40, 0x7E}, {0xA1, 0xFE}}}},
};

constexpr State build(const CodePageRow* row) {
    State s;
    if (row) {
        s.codePage = row->codePage;
        s.multibyte = true;
        s.info = row->info;
        for (int kind = 0; kind < 4; ++kind) {
            for (const ByteRange& range : row->ranges[kind]) {
                if (range.first == 0 || range.last == 0)
                    break;
                for (int b = range.first; b <= range.last; ++b)
                    s.classes[static_cast<std::size_t>(b)] |= static_cast<std::uint8_t>(1 << kind);
            }
        }
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        s.classes[static_cast<std::size_t>(c)] |= UpperAscii;
        s.caseMap[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + ('a' - 'A'));
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        s.classes[static_cast<std::size_t>(c)] |= LowerAscii;
        s.caseMap[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - ('a' - 'A'));
    }
    return s;
}

// Single-byte first; it is also the state before any initialize, so ASCII case conversion
// works from the start.
constexpr State kStates[] = {build(nullptr), build(&kRows[0]), build(&kRows[1]), build(&kRows[2]),
                             build(&kRows[3])};

} // namespace

std::atomic<const State*> activeState{&kStates[0]};

const State& stateFor(int codePage) {
    for (const State& s : kStates) {
        if (static_cast<int>(s.codePage) == codePage)
            return s;
    }
    return kStates[0];
}

} // namespace jex::mbcs

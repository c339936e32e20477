#pragma once

#include <jex/types/mbcs.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace jex::mbcs {

// Bits of the byte class table.
enum ByteClass : std::uint8_t {
    SingleByteChar = 0x01, // half-width kana in 932
    SingleBytePunct = 0x02,
    LeadByte = 0x04,
    TrailByte = 0x08,
    UpperAscii = 0x10,
    LowerAscii = 0x20,
};

// Indices into the upper/lower information of a code page.
enum CaseInfo : int {
    Upper1First, Upper1Last, Difference1,
    Upper2First, Upper2Last, Difference2,
    Lower1First, Lower1Last,
    Lower2First, Lower2Last,
    DigitFirst, DigitLast,
    CaseInfoSize
};

// Everything the operations read for one code page. The states are built at compile time and
// never change; switching code pages swaps one pointer, so a reader never sees half a switch.
struct State {
    CodePage codePage = CodePage::SingleByte;
    bool multibyte = false;
    std::array<std::uint8_t, 256> classes{};
    std::array<std::uint8_t, 256> caseMap{}; // A-Z to a-z and back, 0 for other bytes
    std::array<std::uint16_t, CaseInfoSize> info{};

    bool isLead(std::uint32_t byte) const { return classes[byte & 0xFF] & LeadByte; }
};

extern std::atomic<const State*> activeState;

inline const State& state() { return *activeState.load(std::memory_order_acquire); }

// The state of a code page; the single-byte state for a page without a table.
const State& stateFor(int codePage);

} // namespace jex::mbcs

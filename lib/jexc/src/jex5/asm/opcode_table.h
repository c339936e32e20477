#pragma once

#include <jexc/jex5/opcode.h>

#include <array>
#include <cstdint>

namespace jex::compiler::jex5::il {

// What the library knows of one opcode byte. An invalid code has no mnemonic.
struct OpInfo {
    const char16_t* mnemonic = nullptr;
    const char* mnemonic8 = nullptr; // the same text for assertion details
    OpSideEffect effect = OpSideEffect::None;
};

// Indexed by the opcode byte, so naming and classifying is one load.
const std::array<OpInfo, 256>& opTable() noexcept;

inline const OpInfo& opInfo(OpCode code) noexcept { return opTable()[static_cast<std::uint8_t>(code)]; }

} // namespace jex::compiler::jex5::il

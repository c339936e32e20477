#pragma once

#include <jexc/jex5/bytecode.h>

class QTextStream;

namespace jex::compiler::jex5 {

// Writes the readable listing of a compiled unit: its source tables, every namespace, class
// and code section, and every instruction with its position, flags and decoded operands.
// The runtime puts this listing into its core dumps; it is the only external form of a unit.
class BytecodeSerializer {
public:
    // The unit must not be null; copies of the serializer share it.
    explicit BytecodeSerializer(bytecode_ptr_t bytecode);

    // Writes the whole listing. The stream's codec, flushing and destination stay the
    // caller's; its number and field settings are used as the listing needs and restored.
    void dump(QTextStream& s) const;

private:
    bytecode_ptr_t mBytecode;
};

} // namespace jex::compiler::jex5

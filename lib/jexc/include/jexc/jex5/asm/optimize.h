#pragma once

#include <jexc/jex5/asm/context.h>

namespace jex::compiler::jex5::assemble {

// The local optimiser: peephole rewrites of an instruction list that fold stack traffic into
// operands, drop values pushed only to be popped, invert negated conditions, merge property
// paths and evaluate operations on constants. It runs before labels are resolved; a label is
// an instruction of its own, so no rewrite ever looks across a jump target.

// Rewrites the instruction list of every section of the context, in id order, at the
// context's optimise level (None leaves them as generated). Constants computed at level
// Full are registered in the context's constant table. An error of a value operation other
// than a division by zero propagates.
void optimize(Context& ctx);

// The same for one instruction list; `ctx` supplies the level, the constant table and the
// compatibility mode of the unit the list belongs to.
void optimize(Context& ctx, inst_list_t& insts);

} // namespace jex::compiler::jex5::assemble

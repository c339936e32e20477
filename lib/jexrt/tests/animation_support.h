#pragma once

// A line edit's clear button fades in and out over 160 ms through an animation that Qt makes
// without a parent and frees only at its end: a test that deletes the line edit sooner leaves
// that animation to the leak check. Fixtures whose tests may type into such boxes let the
// running animations end first, while the boxes still live.

namespace jex::test {

void letClearButtonFadesEnd();

} // namespace jex::test

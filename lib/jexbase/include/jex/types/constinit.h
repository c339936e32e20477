#pragma once

// JEX_CONSTINIT marks a thread-local whose initial value is a constant, on its declaration
// and its definition. Code of other files then reads an extern one directly; otherwise each
// read first asks whether the defining file has an initialisation function to run.
#if defined(__GNUC__) && !defined(__clang__)
#define JEX_CONSTINIT __constinit
#else
#define JEX_CONSTINIT
#endif

#pragma once

// The declaration helpers live with the library's public headers, for the libraries built on it.
#include <jex_core/declaration_text.h>

#pragma once

// The exception type under the name generated error catalogues include.
#include <jex/types/exception.h>

// A class-library file that calls a function no library defines, for the loader's check that
// such a file fails its load rather than its first call.

#include <jexrt/runtime/plugin_loader.h>

extern "C" void jexTestFunctionNoLibraryDefines();

JEX_CLASS_LIBRARY_ENTRY_POINT(jex::plugin::RecordList&) {
    jexTestFunctionNoLibraryDefines();
}

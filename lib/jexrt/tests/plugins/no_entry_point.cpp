// A plug-in file without the class-library entry point, for the loader tests.

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int jexTestPluginWithoutEntryPoint() { return 1; }

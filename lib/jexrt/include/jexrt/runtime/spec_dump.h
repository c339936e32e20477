#pragma once

// The declaration dump of class libraries without an application context: for a program that
// describes the classes this runtime offers without running scripts. AppContext::dumpSpecs
// writes the same file through these.

#include <jex/types/string.h>

#include <memory>
#include <vector>

namespace jex {

class ClassSpec;
namespace plugin {
class Loader;
}

// The class libraries that every application context offers its actors, in loading order.
std::vector<string_t> classLibraryNames();

// The declarations of the runtime's own classes that every actor has (the simple object, the
// class object, the iterators, the function object, the method reference and the stack
// information), in that order.
std::vector<const ClassSpec*> builtinClassSpecs();

// The declarations of the named class libraries, read through loaders of their own that keep
// them valid as long as this lives; a library that does not load is left out.
struct LibrarySpecs {
    LibrarySpecs();
    LibrarySpecs(LibrarySpecs&&) noexcept;
    ~LibrarySpecs();
    std::vector<std::unique_ptr<plugin::Loader>> loaders;
    std::vector<const ClassSpec*> specs;
};
LibrarySpecs readLibrarySpecs(const std::vector<string_t>& libraries);

// The dump of these declarations, sorted by class name, in the full or the digest form.
// Declarations announced only for a later API version than this runtime supports are left
// out; a file that cannot be written leaves the error entry "dump spec failed".
void writeSpecDump(const string_t& path, bool digest, std::vector<const ClassSpec*>& specs);

} // namespace jex

#include <jexc/jex5/bytecode.h>

#include <jex/types/assert.h>

namespace jex::compiler::jex5 {

Bytecode::Bytecode() : id(QUuid::createUuid()), codes(1) { codes.front().name = string_t(u"main"); }

Bytecode::CodeSection& Bytecode::code(code_section_id_t secId) {
    JEX_ASSERT(secId.id() < codes.size());
    return codes[secId.id()];
}

const Bytecode::CodeSection& Bytecode::code(code_section_id_t secId) const {
    JEX_ASSERT(secId.id() < codes.size());
    return codes[secId.id()];
}

std::vector<Annotation> Bytecode::to_annotations(const std::vector<annotation_id_t>& ids) const {
    std::vector<Annotation> list;
    list.reserve(ids.size());
    for (const annotation_id_t annotationId : ids) {
        // The compiler only records ids of its own table; another one is a broken unit.
        JEX_ASSERT(annotationId.id() < annotations.size());
        list.push_back(annotations[annotationId.id()]);
    }
    return list;
}

} // namespace jex::compiler::jex5

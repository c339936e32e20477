#include <jexc/jex5/type_info.h>

namespace jex::compiler::jex5 {

string_t TypeInfo::str() const {
    if (mIsVarArgs)
        return string_t(u"...");
    string_t text = mName.str();
    if (mIsArray)
        text.append(u"[]");
    return text;
}

} // namespace jex::compiler::jex5

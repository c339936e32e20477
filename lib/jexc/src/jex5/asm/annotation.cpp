#include <jexc/jex5/annotation.h>

namespace jex::compiler::jex5 {

const Primitive& Annotation::param(const symbol_t& key) const {
    static const Primitive sVoid;
    for (const param_t& p : mParams) {
        if (p.first == key)
            return p.second;
    }
    return sVoid;
}

Annotation::params_t Annotation::params(const symbol_t& key) const {
    params_t found;
    for (const param_t& p : mParams) {
        if (p.first == key)
            found.push_back(p);
    }
    return found;
}

string_t Annotation::toString() const {
    string_t text = mName.str();
    if (mParams.empty())
        return text;
    text.append(u"(");
    for (std::size_t i = 0; i < mParams.size(); ++i) {
        if (i > 0)
            text.append(u", ");
        text.append(mParams[i].first.str()).append(u"='").append(mParams[i].second.toString()).append(u"'");
    }
    return text.append(u")");
}

bool Annotation::operator==(const Annotation& other) const {
    if (this == &other)
        return true;
    if (mName != other.mName || mParams.size() != other.mParams.size())
        return false;
    for (std::size_t i = 0; i < mParams.size(); ++i) {
        if (mParams[i].first != other.mParams[i].first || mParams[i].second != other.mParams[i].second)
            return false;
    }
    return true;
}

} // namespace jex::compiler::jex5

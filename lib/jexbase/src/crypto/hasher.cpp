#include <jex/crypto/hasher.h>

#include <QCryptographicHash>

namespace jex::crypto {

binary_t Hasher::hashData(HashType type, const binary_t& input) {
    QCryptographicHash::Algorithm algorithm;
    switch (type) {
    case HashType::SHA1: algorithm = QCryptographicHash::Sha1; break;
    case HashType::MD4: algorithm = QCryptographicHash::Md4; break;
    case HashType::MD5: algorithm = QCryptographicHash::Md5; break;
    case HashType::SHA256: algorithm = QCryptographicHash::Sha256; break;
    default: return binary_t();
    }
    return binary_t(QCryptographicHash::hash(*input, algorithm));
}

} // namespace jex::crypto

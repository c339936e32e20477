#include <jex/crypto/hasher.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>

using jex::binary_t;
using jex::crypto::Hasher;
using jex::crypto::HashType;

namespace {

struct DigestCase {
    HashType type;
    QByteArray input;
    const char* hex;
};

const QByteArray kMillionA(1000000, 'a');
const QByteArray kFox("The quick brown fox jumps over the lazy dog");

TEST(Hasher, KnownDigests) {
    const DigestCase cases[] = {
        {HashType::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {HashType::SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {HashType::SHA1, kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {HashType::SHA1, kFox, "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {HashType::MD4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {HashType::MD4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {HashType::MD4, kMillionA, "bbce80cc6bb65e5c6745e30d4eeca9a4"},
        {HashType::MD4, kFox, "1bee69a46ba811185c194762abaeae90"},
        {HashType::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {HashType::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {HashType::MD5, kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},
        {HashType::MD5, kFox, "9e107d9d372bb6826bd81d3542a419d6"},
        {HashType::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {HashType::SHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {HashType::SHA256, kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {HashType::SHA256, kFox, "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<std::int64_t>(c.type) << ", "
                                        << c.input.size() << " bytes");
        EXPECT_EQ(Hasher::hashData(c.type, binary_t(c.input))->toHex(), QByteArray(c.hex));
    }
}

TEST(Hasher, DigestLengths) {
    const struct {
        HashType type;
        std::size_t length;
    } cases[] = {{HashType::SHA1, 20}, {HashType::MD4, 16}, {HashType::MD5, 16}, {HashType::SHA256, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(Hasher::hashData(c.type, binary_t(QByteArray("x"))).size(), c.length);
}

TEST(Hasher, ValuesWithoutADigestGiveEmpty) {
    for (std::int64_t value : {3, 4, 6, -1, 100})
        EXPECT_TRUE(Hasher::hashData(static_cast<HashType>(value), binary_t(QByteArray("abc"))).empty())
            << "value " << value;
}

} // namespace

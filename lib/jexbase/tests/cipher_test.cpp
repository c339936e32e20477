#include <jex/crypto/blowfish_engine.h>
#include <jex/crypto/cipher.h>
#include <jex/crypto/header_cipher_stream.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using jex::binary_t;
using jex::string_t;
using jex::crypto::BlowfishEngine;
using jex::crypto::Cipher;
using jex::crypto::CIPHER_IV;
using jex::crypto::CryptMode;
using jex::crypto::CryptPaddingType;
using jex::crypto::CryptType;
using jex::crypto::DecryptStatus;
using jex::crypto::EncryptStatus;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Published Blowfish vectors read each 4-byte half big-endian; the engine reads them
// little-endian. Reversing each half converts between the two.
QByteArray reverseHalves(QByteArray bytes) {
    char* b = bytes.data();
    for (int i = 0; i + 4 <= bytes.size(); i += 4) {
        std::swap(b[i], b[i + 3]);
        std::swap(b[i + 1], b[i + 2]);
    }
    return bytes;
}

QByteArray xorBlock(const QByteArray& a, const QByteArray& b) {
    QByteArray r(8, '\0');
    for (int i = 0; i < 8; ++i)
        r[i] = static_cast<char>(a[i] ^ b[i]);
    return r;
}

QByteArray engineEncode(const QByteArray& key, const QByteArray& plain) {
    BlowfishEngine engine;
    engine.initialize(reinterpret_cast<const unsigned char*>(key.constData()), static_cast<std::size_t>(key.size()));
    QByteArray out((plain.size() + 7) / 8 * 8, '\0');
    engine.encode(reinterpret_cast<const unsigned char*>(plain.constData()),
                  reinterpret_cast<unsigned char*>(out.data()), static_cast<std::size_t>(plain.size()));
    return out;
}

QByteArray engineDecode(const QByteArray& key, const QByteArray& cipher) {
    BlowfishEngine engine;
    engine.initialize(reinterpret_cast<const unsigned char*>(key.constData()), static_cast<std::size_t>(key.size()));
    QByteArray out(cipher.size(), '\0');
    engine.decode(reinterpret_cast<const unsigned char*>(cipher.constData()),
                  reinterpret_cast<unsigned char*>(out.data()), static_cast<std::size_t>(cipher.size()));
    return out;
}

binary_t encrypt(const QByteArray& input, const string_t& password, CryptType type, CryptPaddingType padding,
                 CryptMode mode) {
    binary_t out;
    EXPECT_EQ(Cipher::encryptData(binary_t(input), out, password, type, padding, mode), EncryptStatus::Success);
    return out;
}

string_t asciiPassword(const QByteArray& bytes) { return string_t(QString::fromLatin1(bytes)); }

QByteArray randomAscii(QRandomGenerator& random, int length) {
    QByteArray r(length, '\0');
    for (char& c : r)
        c = static_cast<char>(random.bounded(0x20, 0x7F));
    return r;
}

QByteArray randomBytes(QRandomGenerator& random, int length) {
    QByteArray r(length, '\0');
    for (char& c : r)
        c = static_cast<char>(random.bounded(256));
    return r;
}

const CryptType kTypes[] = {CryptType::Blowfish, CryptType::TripleDES2, CryptType::TripleDES3};
const CryptPaddingType kPaddings[] = {CryptPaddingType::DataHeader, CryptPaddingType::Raw, CryptPaddingType::PKCS5};
const CryptMode kModes[] = {CryptMode::ECB, CryptMode::CBC};

// ---------------------------------------------------------------- Blowfish engine

TEST(BlowfishEngine, PublishedVectorsWithHalvesReversed) {
    const char* const variableKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
    const struct {
        QByteArray key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {hex("0000000000000000"), "0000000000000000", "4EF997456198DD78"},
        {hex("FFFFFFFFFFFFFFFF"), "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {hex("3000000000000000"), "1000000000000001", "7D856F9A613063F2"},
        {hex("0123456789ABCDEF"), "1111111111111111", "61F9C3802281B096"},
        {hex("FEDCBA9876543210"), "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {hex(variableKey).left(1), "FEDCBA9876543210", "F9AD597C49DB005E"},
        {hex(variableKey).left(7), "FEDCBA9876543210", "8BB77032F960629D"},
        {hex(variableKey).left(16), "FEDCBA9876543210", "93142887EE3BE15C"},
        {hex(variableKey).left(24), "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toHex().toStdString() + " / " + c.plain);
        const QByteArray plain = reverseHalves(hex(c.plain));
        const QByteArray cipher = reverseHalves(hex(c.cipher));
        EXPECT_EQ(engineEncode(c.key, plain), cipher);
        EXPECT_EQ(engineDecode(c.key, cipher), plain);
    }
}

TEST(BlowfishEngine, BlockFunctionWorksOnWords) {
    BlowfishEngine engine;
    const unsigned char key[8] = {};
    engine.initialize(key, sizeof key);
    std::uint32_t left = 0, right = 0;
    engine.encipherBlock(left, right);
    EXPECT_EQ(left, 0x4EF99745u);
    EXPECT_EQ(right, 0x6198DD78u);
    engine.decipherBlock(left, right);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(right, 0u);
}

TEST(BlowfishEngine, KeyBytesBeyond72DoNotCount) {
    QRandomGenerator random(7);
    const QByteArray key = randomBytes(random, 72);
    const QByteArray plain = randomBytes(random, 32);
    EXPECT_EQ(engineEncode(key + "more key bytes", plain), engineEncode(key, plain));
    EXPECT_NE(engineEncode(key.left(71), plain), engineEncode(key, plain));
}

TEST(BlowfishEngine, EmptyKeyActsAsZeroKey) {
    const QByteArray plain = hex("0000000000000000");
    EXPECT_EQ(engineEncode(QByteArray(), plain), reverseHalves(hex("4EF997456198DD78")));
}

TEST(BlowfishEngine, PartialBlocksStayInsideTheirBuffers) {
    QRandomGenerator random(11);
    const QByteArray key("partial");
    for (std::size_t length : {1u, 5u, 7u, 9u, 13u, 15u}) {
        SCOPED_TRACE(length);
        // Exactly sized heap buffers, so an access past either end is caught by the sanitizers.
        const QByteArray plain = randomBytes(random, static_cast<int>(length));
        std::vector<unsigned char> in(plain.begin(), plain.end());
        std::vector<unsigned char> out((length + 7) / 8 * 8);
        BlowfishEngine engine;
        engine.initialize(reinterpret_cast<const unsigned char*>(key.constData()), key.size());
        EXPECT_EQ(engine.encode(in.data(), out.data(), length), out.size());
        // The final block was completed with zero bytes.
        const QByteArray padded = plain + QByteArray(static_cast<int>(out.size() - length), '\0');
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size())),
                  engineEncode(key, padded));

        std::vector<unsigned char> back(length);
        engine.decode(in.data(), back.data(), length);
        const QByteArray whole = engineDecode(key, plain.left(static_cast<int>(length / 8 * 8)));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.data()), static_cast<int>(length / 8 * 8)), whole);
    }
}

TEST(BlowfishEngine, InPlace) {
    QRandomGenerator random(3);
    const QByteArray key("in place"), plain = randomBytes(random, 40);
    QByteArray buffer = plain;
    auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
    BlowfishEngine engine;
    engine.initialize(reinterpret_cast<const unsigned char*>(key.constData()), key.size());
    engine.encode(bytes, bytes, 40);
    EXPECT_EQ(buffer, engineEncode(key, plain));
    engine.decode(bytes, bytes, 40);
    EXPECT_EQ(buffer, plain);
}

// ---------------------------------------------------------------- formats

// Cipher texts computed independently (libcrypto, with the engine's byte order applied to
// ECB Blowfish) for the fixed initialisation vector; they pin the stored formats.
TEST(Cipher, PinnedCipherTexts) {
    const QByteArray sixteen("0123456789ABCDEF");
    const struct {
        const char* name;
        CryptType type;
        CryptPaddingType padding;
        CryptMode mode;
        string_t password;
        QByteArray plain;
        const char* cipher;
    } cases[] = {
        {"bf header ecb", CryptType::Blowfish, CryptPaddingType::DataHeader, CryptMode::ECB, u"secret", "hello",
         "C8F1C51CE3A6DFC61A94E85DEA90CB2C58AD3C15690883F8"},
        {"bf pkcs5 ecb", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::ECB, u"secret", sixteen,
         "C758E4EAB0B471C53090963295D23286BC88DEC879F2D073"},
        {"bf pkcs5 cbc", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::CBC, u"secret", sixteen,
         "C77C4E0CFCB4322EBF8583D3EDD53DB49D329D6F2D72FB0B"},
        {"bf password as utf-8", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::CBC, u"\u00e9", sixteen,
         "B1E3C4C1FB8EC99ED757F7639D199714FC0328A9175388DC"},
        {"bf empty password cbc", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::CBC, u"", sixteen,
         "C3E6EA1F054E18D649E5F5DC1C5273F55620A1455151167A"},
        {"bf empty password ecb", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::ECB, u"", sixteen,
         "40FC4A84399ED3327753C2E43BF3A21FB2ACD4B0E3EBA58A"},
        {"3des3 ecb", CryptType::TripleDES3, CryptPaddingType::PKCS5, CryptMode::ECB, u"0123456789abcdefghijklmn",
         sixteen, "E0DEE91008DC460C27468F12C5CBCED7C46C5FE1558764E3"},
        {"3des3 cbc", CryptType::TripleDES3, CryptPaddingType::PKCS5, CryptMode::CBC, u"0123456789abcdefghijklmn",
         sixteen, "13D46484380A5820FFF3B8546AA8461BCA0E2B77CCD76495"},
        {"3des2 ecb", CryptType::TripleDES2, CryptPaddingType::PKCS5, CryptMode::ECB, u"0123456789abcdef", sixteen,
         "4CA0DA508F66F942784F66615705D129FA5916059A76B93B"},
        {"3des2 cbc", CryptType::TripleDES2, CryptPaddingType::PKCS5, CryptMode::CBC, u"0123456789abcdef", sixteen,
         "88EFB3F1B220B93067C26035B21F3FCD748A270A0E7026ED"},
        {"3des2 short key", CryptType::TripleDES2, CryptPaddingType::PKCS5, CryptMode::ECB, u"abc", sixteen,
         "97BAC229F9886218E20E93A83C67F32A63DD2583BDD661E0"},
        {"3des3 short key", CryptType::TripleDES3, CryptPaddingType::PKCS5, CryptMode::ECB, u"abc", sixteen,
         "E0DAA0662FBA2B8DEC7A6A6F82D50238990406540A2E5C5D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*encrypt(c.plain, c.password, c.type, c.padding, c.mode), hex(c.cipher));
        binary_t back;
        EXPECT_EQ(Cipher::decryptData(binary_t(hex(c.cipher)), back, c.password, c.type, c.padding, c.mode),
                  DecryptStatus::Success);
        EXPECT_EQ(*back, c.plain);
    }
}

TEST(Cipher, CipherTextLengths) {
    const struct {
        CryptPaddingType padding;
        int input;
        std::size_t output;
    } cases[] = {
        {CryptPaddingType::PKCS5, 0, 8},       {CryptPaddingType::PKCS5, 7, 8},
        {CryptPaddingType::PKCS5, 8, 16},      {CryptPaddingType::PKCS5, 16, 24},
        {CryptPaddingType::DataHeader, 0, 16}, {CryptPaddingType::DataHeader, 4, 16},
        {CryptPaddingType::DataHeader, 5, 24}, {CryptPaddingType::Raw, 0, 0},
        {CryptPaddingType::Raw, 5, 8},         {CryptPaddingType::Raw, 8, 8},
    };
    for (const auto& c : cases)
        for (CryptType type : kTypes)
            for (CryptMode mode : kModes)
                EXPECT_EQ(encrypt(QByteArray(c.input, 'x'), u"pw", type, c.padding, mode).size(), c.output)
                    << "padding " << static_cast<int>(c.padding) << ", input " << c.input;
}

TEST(Cipher, RoundTripEveryKind) {
    QRandomGenerator random(5);
    for (CryptType type : kTypes)
        for (CryptPaddingType padding : kPaddings)
            for (CryptMode mode : kModes)
                for (int length : {0, 1, 4, 5, 7, 8, 9, 12, 16, 17, 100, 1000}) {
                    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << ", padding "
                                                    << static_cast<int>(padding) << ", mode "
                                                    << static_cast<int>(mode) << ", length " << length);
                    const QByteArray plain = randomBytes(random, length);
                    const string_t password(u"p\u00e4ssw\u00f6rd");
                    const binary_t cipher = encrypt(plain, password, type, padding, mode);
                    binary_t back;
                    ASSERT_EQ(Cipher::decryptData(cipher, back, password, type, padding, mode),
                              DecryptStatus::Success);
                    // Raw keeps the zero fill.
                    const QByteArray expected = padding == CryptPaddingType::Raw
                                                    ? plain + QByteArray((8 - length % 8) % 8, '\0')
                                                    : plain;
                    EXPECT_EQ(*back, expected);
                }
}

TEST(Cipher, ThreeArgumentFormsAreBlowfishPkcs5Ecb) {
    const binary_t plain(QByteArray("three argument form"));
    binary_t a, b, back;
    EXPECT_EQ(Cipher::encryptData(plain, a, u"key"), EncryptStatus::Success);
    EXPECT_EQ(Cipher::encryptData(plain, b, u"key", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::ECB),
              EncryptStatus::Success);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Cipher::decryptData(a, back, u"key"), DecryptStatus::Success);
    EXPECT_EQ(back, plain);
}

TEST(Cipher, PlainDataLayout) {
    // Deciphering with Raw shows the header, data and fill exactly as they were enciphered.
    for (CryptType type : kTypes) {
        const binary_t withHeader =
            encrypt("hello", u"k", type, CryptPaddingType::DataHeader, CryptMode::ECB);
        binary_t plain;
        ASSERT_EQ(Cipher::decryptData(withHeader, plain, u"k", type, CryptPaddingType::Raw, CryptMode::ECB),
                  DecryptStatus::Success);
        EXPECT_EQ(plain->toHex(), QByteArray("4a45580000000001050000006865") + "6c6c6f00000000000000");

        const binary_t withCount = encrypt("abc", u"k", type, CryptPaddingType::PKCS5, CryptMode::CBC);
        ASSERT_EQ(Cipher::decryptData(withCount, plain, u"k", type, CryptPaddingType::Raw, CryptMode::CBC),
                  DecryptStatus::Success);
        EXPECT_EQ(plain->toHex(), QByteArray("6162630505050505"));
    }
}

// Blowfish ECB is the standard cipher with each half reversed on the way in and out; CBC is
// libcrypto's. A CBC block whose plain text is IV xor X enciphers to the standard ECB result
// of X, which makes libcrypto's CBC an independent check of the engine for every key length.
TEST(Cipher, BlowfishEcbDiffersFromLibcryptoOnlyByHalfOrder) {
    QRandomGenerator random(17);
    const QByteArray iv = CIPHER_IV->left(8);
    for (int keyLength = 1; keyLength <= 90; ++keyLength) {
        SCOPED_TRACE(keyLength);
        const QByteArray key = randomAscii(random, keyLength);
        const QByteArray block = randomBytes(random, 8);
        const binary_t standard =
            encrypt(xorBlock(iv, reverseHalves(block)), asciiPassword(key), CryptType::Blowfish, CryptPaddingType::Raw, CryptMode::CBC);
        const binary_t ours =
            encrypt(block, asciiPassword(key), CryptType::Blowfish, CryptPaddingType::Raw, CryptMode::ECB);
        EXPECT_EQ(*ours, reverseHalves(*standard));
        EXPECT_NE(*ours, *standard);
    }
}

TEST(Cipher, BlowfishCbcChainsFromTheFixedVector) {
    QRandomGenerator random(19);
    const QByteArray key("chained"), plain = randomBytes(random, 40);
    const binary_t cbc = encrypt(plain, u"chained", CryptType::Blowfish, CryptPaddingType::Raw, CryptMode::CBC);
    QByteArray chain = CIPHER_IV->left(8), expected;
    for (int i = 0; i < plain.size(); i += 8) {
        chain = reverseHalves(engineEncode(key, reverseHalves(xorBlock(plain.mid(i, 8), chain))));
        expected += chain;
    }
    EXPECT_EQ(*cbc, expected);
}

TEST(Cipher, KeyMaterialLimits) {
    const QByteArray plain("key material limits");
    const struct {
        CryptType type;
        string_t password;
        string_t samePassword;
    } same[] = {
        // Only the first 16 or 24 bytes count, and shorter keys are filled with zero bytes.
        {CryptType::TripleDES2, u"0123456789abcdef", u"0123456789abcdefIGNORED"},
        {CryptType::TripleDES2, u"abc", string_t(QString::fromUtf8("abc\0\0\0\0", 7))},
        {CryptType::TripleDES3, u"0123456789abcdefghijklmn", u"0123456789abcdefghijklmnIGNORED"},
        {CryptType::TripleDES3, u"", string_t(QString(24, QChar(0)))},
        // Blowfish reads at most 72 bytes; an empty password acts as zero bytes.
        {CryptType::Blowfish, string_t(QString(72, 'k')), string_t(QString(100, 'k'))},
        {CryptType::Blowfish, u"", string_t(QString(8, QChar(0)))},
    };
    for (const auto& c : same)
        for (CryptMode mode : kModes) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", mode "
                                            << static_cast<int>(mode) << ", " << c.samePassword->toStdString());
            EXPECT_EQ(encrypt(plain, c.password, c.type, CryptPaddingType::PKCS5, mode),
                      encrypt(plain, c.samePassword, c.type, CryptPaddingType::PKCS5, mode));
        }
    // The key byte right at the limit still counts.
    EXPECT_NE(encrypt(plain, u"0123456789abcdeX", CryptType::TripleDES2, CryptPaddingType::PKCS5, CryptMode::ECB),
              encrypt(plain, u"0123456789abcdef", CryptType::TripleDES2, CryptPaddingType::PKCS5, CryptMode::ECB));
}

TEST(Cipher, OutputMayBeTheInputObject) {
    const QByteArray plain("same object for input and output");
    for (CryptPaddingType padding : kPaddings) {
        binary_t data{plain};
        const binary_t shared = data; // a second owner of the bytes must keep them
        ASSERT_EQ(Cipher::encryptData(data, data, u"pw", CryptType::Blowfish, padding, CryptMode::ECB),
                  EncryptStatus::Success);
        EXPECT_EQ(data, encrypt(plain, u"pw", CryptType::Blowfish, padding, CryptMode::ECB));
        EXPECT_EQ(*shared, plain);
        ASSERT_EQ(Cipher::decryptData(data, data, u"pw", CryptType::Blowfish, padding, CryptMode::ECB),
                  DecryptStatus::Success);
        EXPECT_EQ(data->left(plain.size()), plain);
    }
}

TEST(Cipher, OutputIsReplaced) {
    binary_t out{QByteArray(100, 'z')};
    ASSERT_EQ(Cipher::encryptData(binary_t(QByteArray("ab")), out, u"pw"), EncryptStatus::Success);
    EXPECT_EQ(out.size(), 8u);
    binary_t back{QByteArray(100, 'z')};
    ASSERT_EQ(Cipher::decryptData(out, back, u"pw"), DecryptStatus::Success);
    EXPECT_EQ(*back, QByteArray("ab"));
}

TEST(Cipher, ConcurrentCallsAgree) {
    // Calls share nothing but the algorithms fetched from libcrypto once.
    const QByteArray plain("concurrent calls");
    const binary_t expected[] = {
        encrypt(plain, u"pw", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::ECB),
        encrypt(plain, u"pw", CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::CBC),
        encrypt(plain, u"pw", CryptType::TripleDES3, CryptPaddingType::PKCS5, CryptMode::CBC),
    };
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                binary_t a, b, c;
                Cipher::encryptData(binary_t(plain), a, u"pw", CryptType::Blowfish, CryptPaddingType::PKCS5,
                                    CryptMode::ECB);
                Cipher::encryptData(binary_t(plain), b, u"pw", CryptType::Blowfish, CryptPaddingType::PKCS5,
                                    CryptMode::CBC);
                Cipher::encryptData(binary_t(plain), c, u"pw", CryptType::TripleDES3, CryptPaddingType::PKCS5,
                                    CryptMode::CBC);
                if (a != expected[0] || b != expected[1] || c != expected[2])
                    ++mismatches;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// ---------------------------------------------------------------- bad input

TEST(Cipher, UnknownKindsAreRefused) {
    const struct {
        std::int64_t type, padding, mode;
    } cases[] = {{1, 2, 0}, {4, 2, 0}, {-1, 2, 0}, {0, 3, 0}, {0, -1, 0}, {0, 2, 2}, {2, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.padding << "/" << c.mode);
        const auto type = static_cast<CryptType>(c.type);
        const auto padding = static_cast<CryptPaddingType>(c.padding);
        const auto mode = static_cast<CryptMode>(c.mode);
        binary_t out{QByteArray("keep")};
        EXPECT_EQ(Cipher::encryptData(binary_t(QByteArray(16, 'a')), out, u"pw", type, padding, mode),
                  EncryptStatus::Failure);
        EXPECT_EQ(Cipher::decryptData(binary_t(QByteArray(16, 'a')), out, u"pw", type, padding, mode),
                  DecryptStatus::InvalidData);
        EXPECT_EQ(*out, QByteArray("keep"));
    }
}

// Cipher texts that encryptData cannot have made: refused before anything is deciphered,
// the output left as it was.
TEST(Cipher, MalformedCipherTextLengths) {
    const struct {
        CryptPaddingType padding;
        int length;
    } cases[] = {
        {CryptPaddingType::DataHeader, 0}, {CryptPaddingType::DataHeader, 8},  {CryptPaddingType::DataHeader, 12},
        {CryptPaddingType::DataHeader, 13}, {CryptPaddingType::DataHeader, 23}, {CryptPaddingType::PKCS5, 0},
        {CryptPaddingType::PKCS5, 1},       {CryptPaddingType::PKCS5, 7},       {CryptPaddingType::PKCS5, 15},
        {CryptPaddingType::Raw, 3},         {CryptPaddingType::Raw, 9},
    };
    for (const auto& c : cases)
        for (CryptType type : kTypes)
            for (CryptMode mode : kModes) {
                SCOPED_TRACE(testing::Message() << "padding " << static_cast<int>(c.padding) << ", length "
                                                << c.length << ", type " << static_cast<int>(type) << ", mode "
                                                << static_cast<int>(mode));
                // An exactly sized heap copy, so a read past the end is caught by the sanitizers.
                const binary_t input = binary_t::fromBytes(QByteArray(c.length, 'q').constData(), c.length);
                binary_t out{QByteArray("keep")};
                EXPECT_EQ(Cipher::decryptData(input, out, u"pw", type, c.padding, mode), DecryptStatus::InvalidData);
                EXPECT_EQ(*out, QByteArray("keep"));
            }
}

TEST(Cipher, EmptyRawCipherTextIsEmptyPlainText) {
    binary_t out{QByteArray("keep")};
    EXPECT_EQ(Cipher::decryptData(binary_t(), out, u"pw", CryptType::Blowfish, CryptPaddingType::Raw, CryptMode::ECB),
              DecryptStatus::Success);
    EXPECT_TRUE(out.empty());
}

QByteArray header(const char* tag, std::uint32_t version, std::uint32_t length) {
    QByteArray h(tag, 4);
    for (std::uint32_t word : {version, length})
        for (int shift = 0; shift < 32; shift += 8)
            h += static_cast<char>((word >> shift) & 0xFF);
    return h;
}

// Deciphered contents that do not carry a valid header or count, made by enciphering the
// crafted plain data with Raw (which adds nothing when it is whole blocks).
TEST(Cipher, BadDecipheredContents) {
    const char jex[] = "JEX\0";
    const struct {
        const char* name;
        CryptPaddingType padding;
        QByteArray plain;
        DecryptStatus status;
        QByteArray result; // on Success
    } cases[] = {
        {"good header", CryptPaddingType::DataHeader, header(jex, 0x01000000, 4) + "data", DecryptStatus::Success,
         "data"},
        {"older version", CryptPaddingType::DataHeader, header(jex, 0, 4) + "data", DecryptStatus::Success, "data"},
        {"length reaches into the fill", CryptPaddingType::DataHeader, header(jex, 0x01000000, 12) + QByteArray("data\0\0\0\0\0\0\0\0", 12),
         DecryptStatus::Success, QByteArray("data\0\0\0\0\0\0\0\0", 12)},
        {"zero length", CryptPaddingType::DataHeader, header(jex, 0x01000000, 0) + "data", DecryptStatus::Success, ""},
        {"wrong tag", CryptPaddingType::DataHeader, header("JEY", 0x01000000, 4) + "data", DecryptStatus::InvalidData,
         {}},
        {"tag without its NUL", CryptPaddingType::DataHeader, header("JEXX", 0x01000000, 4) + "data",
         DecryptStatus::InvalidData, {}},
        {"lower-case tag", CryptPaddingType::DataHeader, header("jex", 0x01000000, 4) + "data",
         DecryptStatus::InvalidData, {}},
        {"newer version", CryptPaddingType::DataHeader, header(jex, 0x01000001, 4) + "data",
         DecryptStatus::UnsupportedVersion, {}},
        {"largest version", CryptPaddingType::DataHeader, header(jex, 0xFFFFFFFF, 4) + "data",
         DecryptStatus::UnsupportedVersion, {}},
        {"newer version wins over bad length", CryptPaddingType::DataHeader, header(jex, 0x02000000, 99) + "data",
         DecryptStatus::UnsupportedVersion, {}},
        {"length past the end", CryptPaddingType::DataHeader, header(jex, 0x01000000, 5) + "data",
         DecryptStatus::InvalidData, {}},
        {"largest length", CryptPaddingType::DataHeader, header(jex, 0x01000000, 0xFFFFFFFF) + "data",
         DecryptStatus::InvalidData, {}},
        {"length that wraps with the header", CryptPaddingType::DataHeader, header(jex, 0x01000000, 0xFFFFFFF8) + "data",
         DecryptStatus::InvalidData, {}},
        {"count 9", CryptPaddingType::PKCS5, QByteArray("1234567") + '\x09', DecryptStatus::InvalidData, {}},
        {"count 255", CryptPaddingType::PKCS5, QByteArray("1234567") + '\xFF', DecryptStatus::InvalidData, {}},
        {"count 0 removes nothing", CryptPaddingType::PKCS5, QByteArray("1234567", 8), DecryptStatus::Success,
         QByteArray("1234567", 8)},
        {"count 8 removes a block", CryptPaddingType::PKCS5, QByteArray("12345678") + QByteArray(8, '\x08'),
         DecryptStatus::Success, "12345678"},
        {"only the count byte is examined", CryptPaddingType::PKCS5, QByteArray("12345xy") + '\x03',
         DecryptStatus::Success, "12345"},
    };
    for (const auto& c : cases)
        for (CryptType type : kTypes)
            for (CryptMode mode : kModes) {
                SCOPED_TRACE(testing::Message() << c.name << ", type " << static_cast<int>(type) << ", mode "
                                                << static_cast<int>(mode));
                ASSERT_EQ(c.plain.size() % 8, 0);
                const binary_t cipher = encrypt(c.plain, u"pw", type, CryptPaddingType::Raw, mode);
                binary_t out;
                EXPECT_EQ(Cipher::decryptData(cipher, out, u"pw", type, c.padding, mode), c.status);
                if (c.status == DecryptStatus::Success) {
                    EXPECT_EQ(*out, c.result);
                }
            }
}

TEST(Cipher, WrongPasswordIsNotDetectedWithRaw) {
    const binary_t cipher = encrypt("sixteen bytes!!!", u"right", CryptType::Blowfish, CryptPaddingType::Raw,
                                    CryptMode::ECB);
    binary_t out;
    EXPECT_EQ(Cipher::decryptData(cipher, out, u"wrong", CryptType::Blowfish, CryptPaddingType::Raw, CryptMode::ECB),
              DecryptStatus::Success);
    EXPECT_EQ(out.size(), 16u);
    EXPECT_NE(*out, QByteArray("sixteen bytes!!!"));
}

TEST(Cipher, FixedVectorIsSixtyFourSafeCharacters) {
    ASSERT_EQ(CIPHER_IV.size(), 64u);
    for (char c : *CIPHER_IV)
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.');
}

} // namespace

// The header cipher stream gives what encryptData gives for the whole data, whatever the data's
// length (none, within the header's blocks, on a block's edge, past it) and however it is cut
// into pieces (a byte at a time, uneven pieces, all at once).
TEST(HeaderCipherStream, GivesTheBytesOfTheWholeDataInAnyPieces) {
    const string_t password(u"päss wörd");
    QRandomGenerator random(7);
    for (std::size_t length : {0, 1, 3, 4, 5, 11, 12, 13, 19, 20, 21, 64, 1000, 70001}) {
        binary_t plain;
        plain.resize(length);
        for (std::size_t i = 0; i < length; ++i)
            plain.data()[i] = static_cast<unsigned char>(random.bounded(256));
        binary_t whole;
        ASSERT_EQ(jex::crypto::Cipher::encryptData(plain, whole, password, jex::crypto::CryptType::Blowfish,
                                              jex::crypto::CryptPaddingType::DataHeader, jex::crypto::CryptMode::ECB),
                  jex::crypto::EncryptStatus::Success);
        for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(13), length + 1}) {
            jex::crypto::HeaderCipherStream stream(password);
            QByteArray streamed(int(jex::crypto::HeaderCipherStream::kHeadSize), '\0');
            binary_t out;
            for (std::size_t at = 0; at < length; at += piece) {
                ASSERT_TRUE(stream.append(plain.data() + at, std::min(piece, length - at), out));
                streamed.append(reinterpret_cast<const char*>(out.data()), int(out.size()));
            }
            unsigned char head[jex::crypto::HeaderCipherStream::kHeadSize];
            stream.finish(out, head);
            streamed.append(reinterpret_cast<const char*>(out.data()), int(out.size()));
            streamed.replace(0, int(sizeof head), reinterpret_cast<const char*>(head), int(sizeof head));
            EXPECT_EQ(streamed, QByteArray(reinterpret_cast<const char*>(whole.data()), int(whole.size())))
                << "length " << length << ", pieces of " << piece;
        }
    }
}

// The decipher stream gives back the data that encryptData enciphered, whatever its length and
// however the enciphered bytes are cut, and refuses what decryptData refuses: a length that is
// no whole blocks past the header, a wrong tag, a newer version, a length the data does not hold.
TEST(HeaderDecipherStream, GivesBackTheDataInAnyPiecesAndRefusesWhatIsNone) {
    const string_t password(u"päss wörd");
    QRandomGenerator random(9);
    for (std::size_t length : {0, 1, 4, 5, 12, 13, 20, 1000, 70001}) {
        binary_t plain;
        plain.resize(length);
        for (std::size_t i = 0; i < length; ++i)
            plain.data()[i] = static_cast<unsigned char>(random.bounded(256));
        binary_t whole;
        ASSERT_EQ(Cipher::encryptData(plain, whole, password, CryptType::Blowfish, CryptPaddingType::DataHeader,
                                      CryptMode::ECB),
                  EncryptStatus::Success);
        for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(13), whole.size()}) {
            jex::crypto::HeaderDecipherStream stream(password, whole.size());
            ASSERT_TRUE(stream.valid());
            QByteArray back;
            binary_t out;
            for (std::size_t at = 0; at < whole.size(); at += piece) {
                ASSERT_TRUE(stream.append(whole.data() + at, std::min(piece, whole.size() - at), out));
                back.append(reinterpret_cast<const char*>(out.data()), int(out.size()));
            }
            EXPECT_TRUE(stream.finished());
            EXPECT_EQ(back, QByteArray(reinterpret_cast<const char*>(plain.data()), int(plain.size())))
                << "length " << length << ", pieces of " << piece;
        }
    }
    binary_t good;
    ASSERT_EQ(Cipher::encryptData(binary_t(QByteArray("some data")), good, password, CryptType::Blowfish,
                                  CryptPaddingType::DataHeader, CryptMode::ECB),
              EncryptStatus::Success);
    EXPECT_FALSE(jex::crypto::HeaderDecipherStream(password, good.size() - 1).valid());
    EXPECT_FALSE(jex::crypto::HeaderDecipherStream(password, 8).valid());
    binary_t out;
    EXPECT_FALSE(jex::crypto::HeaderDecipherStream(string_t(u"another"), good.size()).append(good.data(), good.size(), out));
    // A header that counts more data than the bytes hold.
    binary_t plain;
    binary_t forged;
    ASSERT_EQ(Cipher::encryptData(binary_t(QByteArray(16, 'x')), forged, password, CryptType::Blowfish,
                                  CryptPaddingType::Raw, CryptMode::ECB),
              EncryptStatus::Success);
    QByteArray head("JEX\0", 4);
    head += QByteArray("\0\0\0\1", 4) + QByteArray("\xff\0\0\0", 4) + QByteArray(4, 'x');
    ASSERT_EQ(Cipher::encryptData(binary_t(head), forged, password, CryptType::Blowfish, CryptPaddingType::Raw,
                                  CryptMode::ECB),
              EncryptStatus::Success);
    EXPECT_NE(Cipher::decryptData(forged, plain, password, CryptType::Blowfish, CryptPaddingType::DataHeader,
                                  CryptMode::ECB),
              DecryptStatus::Success);
    EXPECT_FALSE(jex::crypto::HeaderDecipherStream(password, forged.size()).append(forged.data(), forged.size(), out));
}


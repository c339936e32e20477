// A small program that exercises the base library from the outside: it logs through a
// formatted sink and prints names, paths, fixed-point numbers, dates, a cipher round trip
// and a looper round trip. It stands in for the launcher until the runtime exists.

#include <jex/crypto/cipher.h>
#include <jex/logging/log.h>
#include <jex/logging/loggers.h>
#include <jex/threading/thread_looper.h>
#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/exception.h>
#include <jex/types/fixed.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>
#include <jex/types/sys_errors.h>
#include <jex/types/virtual_path.h>

#include <QCoreApplication>
#include <QFile>

using namespace jex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    StreamLogger logger(out, true);
    Log::addLogger(&logger);
    Log::setLogLevel(LogLevel::Info);

    auto line = [](const string_t& what, const string_t& value) {
        Log::i(LogType::App, [&](QTextStream& s) { s << what << " : " << value; });
    };

    const symbol_t a(string_t(u"FormTitle")), b(string_t(u"formtitle"));
    line(u"symbols FormTitle == formtitle", a == b ? u"true" : u"false");
    line(u"qualified name", qname_t::fromString(string_t(u"JEX::Common::UI::Form")).str());
    line(u"virtual path a/./b/../c/", VirtualPath(string_t(u"a/./b/../c/")).toString());

    const fixed_t price = fixed_t::fromString(u"1234.5678");
    line(u"fixed 1234.5678 * 3", (price * fixed_t::fromInteger(3)).toString());
    try {
        (void)(price / fixed_t());
    } catch (const jex_exception& e) {
        line(u"fixed division by zero", string_t(QString::fromUtf8(e.what())));
    }

    const date_t d = date_t::fromString(string_t(u"2026/12/16 20:30:00"));
    line(u"date", d.toString());
    line(u"day number from the origin", string_t(QString::number(d.toNumber(), 'f', 4)));

    binary_t secret, plain;
    crypto::Cipher::encryptData(binary_t::fromString(u"hello, jex"), secret, string_t(u"password"));
    crypto::Cipher::decryptData(secret, plain, string_t(u"password"));
    line(u"blowfish ciphertext", secret.hex_str());
    line(u"deciphered", plain.str());

    ThreadLooper looper;
    string_t fromThread;
    looper.send([&] { fromThread = string_t(u"ran on looper thread"); });
    line(u"looper send", fromThread);

    Log::removeLogger(&logger);
    return 0;
}

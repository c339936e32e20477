// Parses arbitrary text as settings. The first byte picks the form: bit 0 the separator mode
// (conf-file lines or URL-query pairs), bit 1 whether the rest is UTF-8 (easy for the fuzzer
// to write settings in) or raw UTF-16 units (lone surrogates, NUL and U+001A included), bit 2
// whether the source has a URL. Every call must return, and only with values the language has.
// A sink that takes everything makes the warnings be written, positions and all.

#include <jexc/jexconf/parser.h>

#include <jex/logging/log.h>

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using jex::compiler::common::SourceHolder;
using jex::compiler::jexconf::Parser;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

class DiscardSink : public jex::ILogger {
public:
    bool isWritable(jex::LogLevel, jex::LogType) const override { return true; }
    void write(std::chrono::steady_clock::time_point, jex::LogLevel, jex::LogType, const QString& text,
               const std::vector<void*>*) override {
        check(!text.isEmpty());
    }
    void flush() override {}
    bool canOutputCriticalLog() const override { return true; }
};

bool setUp() {
    static DiscardSink sink;
    jex::Log::addLogger(&sink);
    jex::Log::setLogLevel(jex::LogLevel::Verbose);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size == 0)
        return 0;
    const auto mode = (data[0] & 1) ? Parser::UrlQuery : Parser::ConfFile;
    std::u16string text;
    if (data[0] & 2) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)).toStdU16String();
    }
    const QUrl url = (data[0] & 4) ? QUrl(QStringLiteral("file:///etc/app/settings.jexconf")) : QUrl();
    const SourceHolder source(url, jex::string_t(text));

    for (const auto& [key, value] : Parser::parse(source, mode)) {
        (void)key.str();
        check(value.isNull() || value.isBoolean() || value.isInteger() || value.isNumber() || value.isString());
        (void)value.toHRString();
    }
    return 0;
}

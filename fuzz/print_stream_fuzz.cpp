// Reads arbitrary bytes as a print stream, fed in pieces whose sizes the first byte picks
// (from one byte to the whole stream at once), and flattens every page decoded, as the
// document and the preview do. A broken stream fails the decoder; nothing else must happen.
// The pages are deep enough to reach the nesting bound only with inputs of several
// kilobytes: fuzz/print_stream_fuzz.flags raises the fuzzer's input cap.

#include <printwell/print_stream_decoder.h>
#include <printwell/svg_page.h>

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = std::size_t(1) << (data[0] % 16);
    ++data, --size;
    PrintStreamDecoder decoder;
    decoder.setStallTimeout(0);
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        if (!decoder.load(QByteArray(reinterpret_cast<const char*>(data + at), int(n))))
            break;
    }
    for (int i = 0; i < decoder.pageCount(); ++i)
        (void)decoder.getPage(i)->flatData();
    return 0;
}

#include <jex/archive/zip_package.h>

#include "arc_extractor.h"
#include "arc_packer.h"
#include "byte_source.h"

#include <jex/types/date.h>

#include <cstdint>

namespace jex::archive {

ZipReader::ZipReader(const binary_t& bytes, std::size_t entryLimit, std::size_t totalLimit)
    : mExtractor(std::make_unique<CArcExtractor>(ByteSource(bytes), totalLimit, ZipFlavour::PlainZip, entryLimit)) {}

ZipReader::~ZipReader() = default;

bool ZipReader::open() {
    if (!mExtractor->open(string_t()))
        return false;
    for (std::size_t i = 0; i < mExtractor->entryCount(); ++i)
        mIndex.insert(mExtractor->entryName(i), i);
    return true;
}

bool ZipReader::read(const QString& name, binary_t& body) {
    const auto it = mIndex.constFind(name);
    date_t modified;
    return it != mIndex.constEnd() && mExtractor->extract(it.value(), body, modified);
}

ZipWriter::ZipWriter(QIODevice& out)
    // Every body is in memory already: one batch, spread over threads when it is large.
    : mPacker(std::make_unique<CArcPacker>(string_t(), out, UINT64_MAX, UINT32_MAX, ZipFlavour::PlainZip)),
      mNow(date_t::now().toTimeT()) {}

ZipWriter::~ZipWriter() = default;

bool ZipWriter::add(const QString& name, const binary_t& body) {
    mOk = mOk && mPacker->addFile(string_t(name), mNow, body);
    return mOk;
}

bool ZipWriter::finish() {
    mOk = mOk && mPacker->finish();
    return mOk;
}

} // namespace jex::archive

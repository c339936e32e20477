#pragma once

#include "deflate.h"
#include "vesk_archive.h"

namespace jex::archive {

// Writes the archive container: records are made as entries are added, then every body is
// compressed (and enciphered), spread over worker threads when there is enough work, and the
// output is sized once from the totals and filled in one pass.
class CArcPacker final : public VESKArchive {
public:
    // An empty password writes an archive without password block and without encipherment.
    CArcPacker(const string_t& password, std::size_t expectedEntries);

    // Builds the password block text; false when the archive cannot carry the password.
    bool start(const string_t& passwordBlockKey);
    // Adds the next entry (callers add them in entry order); false fails the whole write.
    bool addFile(const string_t& name, std::int64_t modifiedSecondsSince1970, const binary_t& body);
    // The archive bytes, or false when a body cannot be compressed or enciphered or the
    // result does not fit the format's fields.
    bool finish(binary_t& out);

private:
    // CRC-32, deflate and encipherment of one record, whose `stored` holds the body on entry
    // and the stored data on success.
    bool compressRecord(CArcCentralDir& record, Deflater& deflater) const;
    bool compressAll();

    std::uint64_t mBodyTotal = 0;
};

} // namespace jex::archive

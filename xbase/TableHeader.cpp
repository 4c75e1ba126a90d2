/*
 * Reads and writes the fixed 32-byte header of a table file at fixed offsets, with its multi-byte
 * words little-endian. decode fills a TableHeader only after checking it against the file's size.
 * checkSize and checkLength recheck a decoded header later, each fault coming back as a corruption
 * status that names the file. touch and encode stamp and write back the last-update date with the
 * rest of the header.
 */
#include "xbase/TableHeader.h"

#include "xbase/Coding.h"

#include <algorithm>
#include <ctime>

namespace xbase {
namespace {

bool knownVersion(uint8_t v)
{
    // Exactly the five TableVersion values; decode rejects any other first byte.
    return v == kFoxBase || v == kFoxPro2Memo || v == kVisualFoxPro || v == kVisualFoxProAuto || v == kVisualFoxProVar;
}

std::string hex(uint8_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    // High nibble then low nibble, as two uppercase hex digits: 0x4A gives "0x4A".
    return std::string("0x") + digits[v >> 4] + digits[v & 15];
}

Status countFault(const std::string& fileName, uint32_t count, const char* relation, uint64_t holds)
{
    // With relation "more than" this reads "t.dbf: record count 500 is more than the file holds
    // (400)".
    return Status::corruption(fileName + ": record count " + std::to_string(count) + " is " + relation
                              + " the file holds (" + std::to_string(holds) + ")");
}

} // namespace

Status TableHeader::decode(const uint8_t* p, uint64_t fileSize, const std::string& fileName, TableHeader* out)
{
    // Checked before any byte of p is read; p must hold at least kSize bytes.
    if (fileSize < kSize)
        return Status::corruption(fileName + ": truncated header (" + std::to_string(fileSize) + " bytes)");
    TableHeader h;
    h.version = p[0];
    h.year = p[1];
    h.month = p[2];
    h.day = p[3];
    h.recordCount = coding::getU32LE(p + kCountOffset);
    h.headerLength = coding::getU16LE(p + 8);
    h.recordLength = coding::getU16LE(p + 10);
    h.flags = p[kFlagsOffset];
    h.codePage = p[29];
    if (!knownVersion(h.version))
        return Status::corruption(fileName + ": not a FoxPro table (version byte " + hex(h.version) + ")");
    // At least 33 bytes: the 32 fixed bytes plus the descriptor terminator.
    if (h.headerLength < kSize + 1 || h.headerLength > fileSize)
        return Status::corruption(fileName + ": header length " + std::to_string(h.headerLength)
                                  + " does not fit the file (" + std::to_string(fileSize) + " bytes)");
    // A length of at least 2 also keeps the division below from dividing by zero.
    if (h.recordLength < 2)
        return Status::corruption(fileName + ": record length " + std::to_string(h.recordLength) + " is too small");
    // File 1000 bytes, header 200, records of 40: it holds 20, so a count of 21 is rejected.
    const uint64_t holds = (fileSize - h.headerLength) / h.recordLength;
    if (h.recordCount > holds)
        return countFault(fileName, h.recordCount, "more than", holds);
    *out = h;
    return Status::ok();
}

Status TableHeader::checkSize(uint64_t fileSize, uint64_t spare, const std::string& fileName) const
{
    // Clamped to 0 when the file is shorter than the header, so the unsigned subtraction cannot
    // wrap.
    const uint64_t body = fileSize > headerLength ? fileSize - headerLength : 0;
    const uint64_t holds = body / recordLength;
    if (recordCount > holds)
        return countFault(fileName, recordCount, "more than", holds);
    // Cannot wrap: the check above ensures recordCount <= holds. Header 200, records of 40, count
    // 21, spare 1: a file of 1041 bytes is ok; 1081 bytes hold 22 records ("less than"); 1050
    // bytes leave 10 bytes that are no record.
    if (body - uint64_t(recordCount) * recordLength <= spare)
        return Status::ok();
    if (holds > recordCount)
        return countFault(fileName, recordCount, "less than", holds);
    return Status::corruption(fileName + ": the " + std::to_string(body - holds * recordLength)
                              + " bytes after the last whole record (" + std::to_string(holds) + ") are no record of "
                              + std::to_string(recordLength) + " bytes and no end byte");
}

Status TableHeader::checkLength(const uint8_t* bytes, size_t fields, const std::string& fileName) const
{
    // Five fields: 32 + 160 + 1 = 193 bytes; Visual FoxPro expects 193 + 263 = 456, and 193 is
    // accepted too.
    const size_t descriptors = kSize + 32 * fields + 1;
    const size_t expected = descriptors + (isVisualFoxPro() ? kDatabaseLinkSize : 0);
    if (headerLength == expected || (isVisualFoxPro() && headerLength == descriptors))
        return Status::ok();
    // A longer header passes only if every byte from the expected end up to headerLength is zero;
    // bytes must hold headerLength bytes.
    if (headerLength > expected
        && std::all_of(bytes + expected, bytes + headerLength, [](uint8_t b) { return b == 0; }))
        return Status::ok();
    return Status::corruption(fileName + ": header length " + std::to_string(headerLength) + " does not match its "
                              + std::to_string(fields) + " fields (" + std::to_string(expected) + " bytes)");
}

void TableHeader::encode(uint8_t* p) const
{
    // Bytes that no field covers are written as zeros.
    std::fill(p, p + kSize, uint8_t(0));
    p[0] = version;
    p[1] = year;
    p[2] = month;
    p[3] = day;
    coding::putU32LE(p + kCountOffset, recordCount);
    coding::putU16LE(p + 8, headerLength);
    coding::putU16LE(p + 10, recordLength);
    p[kFlagsOffset] = flags;
    p[29] = codePage;
}

void TableHeader::touch()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 gives 24; tm_mon counts from 0, hence the +1.
    year = uint8_t(local.tm_year % 100);
    month = uint8_t(local.tm_mon + 1);
    day = uint8_t(local.tm_mday);
}

} // namespace xbase

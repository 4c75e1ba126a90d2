/*
 * Reads and writes FoxPro memo text in a file of fixed-size blocks behind a 512-byte header. open
 * and create build a MemoFile around an open File and the header's block size. read and
 * blockHeader go through readBlockHeader's range checks after any batched writes have reached the
 * file. write rewrites a memo in place when it still fits its blocks; otherwise allocate places it
 * at the block nextFree gives. Between beginBatch and endBatch, the next free block is kept in
 * m_batchNext, and consecutive new memos gather in m_pending until endBatch writes them and then
 * the header word.
 */
#include "xbase/MemoFile.h"

#include "xbase/Coding.h"

#include <algorithm>
#include <vector>

namespace xbase {

Status MemoFile::open(Env* env, const std::string& path, bool readOnly, std::unique_ptr<MemoFile>* out)
{
    std::unique_ptr<File> file;
    XB_RETURN_IF_ERROR(env->open(path, readOnly ? Env::OpenMode::ReadOnly : Env::OpenMode::ReadWrite, &file));
    uint64_t size = 0;
    XB_RETURN_IF_ERROR(file->size(&size));
    uint8_t header[8];
    size_t got = 0;
    // A file shorter than the header leaves got at 0 and is reported as truncated. Only bytes 0–3
    // (the next free block) and 6–7 (the block size) are used.
    if (size >= kHeaderSize)
        XB_RETURN_IF_ERROR(file->readAt(0, header, sizeof header, &got));
    if (got != sizeof header)
        return Status::corruption(path + ": truncated memo header (" + std::to_string(size) + " bytes)");
    const uint16_t blockSize = coding::getU16BE(header + 6);
    if (blockSize == 0)
        return Status::corruption(path + ": memo block size 0");
    out->reset(new MemoFile(std::move(file), blockSize));
    return Status::ok();
}

Status MemoFile::create(Env* env, const std::string& path, std::unique_ptr<MemoFile>* out)
{
    std::unique_ptr<File> file;
    XB_RETURN_IF_ERROR(env->open(path, Env::OpenMode::CreateTruncate, &file));
    uint8_t header[kHeaderSize] = {};
    // The next free block is the first one after the header: 512 / 64 = 8.
    coding::putU32BE(header, kHeaderSize / kDefaultBlockSize);
    coding::putU16BE(header + 6, kDefaultBlockSize);
    XB_RETURN_IF_ERROR(file->writeAt(0, header, sizeof header));
    out->reset(new MemoFile(std::move(file), kDefaultBlockSize));
    return Status::ok();
}

Status MemoFile::readBlockHeader(uint32_t block, uint64_t fileSize, uint32_t* type, uint32_t* length)
{
    const std::string where = path() + ": memo pointer " + std::to_string(block);
    if (block < firstBlock())
        return Status::corruption(where + " points into the memo header");
    // 64-bit arithmetic: even block 2^32−1 times a 65535-byte block fits.
    const uint64_t offset = uint64_t(block) * m_blockSize;
    if (offset + 8 > fileSize)
        return Status::corruption(where + " is past the end of the memo file");
    uint8_t h[8];
    size_t got = 0;
    XB_RETURN_IF_ERROR(m_file->readAt(offset, h, sizeof h, &got, File::Access::Often));
    if (got != sizeof h)
        return Status::corruption(where + " is past the end of the memo file");
    *type = coding::getU32BE(h);
    *length = coding::getU32BE(h + 4);
    // length is at most 2^32−1, so this sum cannot overflow 64 bits.
    if (offset + 8 + *length > fileSize)
        return Status::corruption(where + ": memo of " + std::to_string(*length)
                                  + " bytes runs past the end of the file");
    return Status::ok();
}

Status MemoFile::read(uint32_t block, std::string* out)
{
    out->clear();
    if (block == 0)
        return Status::ok();
    uint32_t type = 0, length = 0;
    XB_RETURN_IF_ERROR(blockHeader(block, &type, &length));
    out->resize(length);
    size_t got = 0;
    const uint64_t offset = uint64_t(block) * m_blockSize + 8;
    XB_RETURN_IF_ERROR(m_file->readAt(offset, out->data(), length, &got, File::Access::Often));
    if (got != length)
        return Status::corruption(path() + ": memo at block " + std::to_string(block) + " is cut short");
    return Status::ok();
}

Status MemoFile::blockHeader(uint32_t block, uint32_t* type, uint32_t* length)
{
    // Pending batch blocks are written first, so a memo stored earlier in the batch is read from
    // the file.
    XB_RETURN_IF_ERROR(writePending());
    uint64_t size = 0;
    XB_RETURN_IF_ERROR(m_file->size(&size));
    return readBlockHeader(block, size, type, length);
}

void MemoFile::encodeBlocks(std::string_view text, std::vector<uint8_t>* out) const
{
    const size_t at = out->size();
    // The memo is padded with zeros to whole blocks: 100 bytes of text in 64-byte blocks need (8 +
    // 100 + 63) / 64 = 2 blocks, 128 bytes.
    out->resize(at + blocksFor(text.size()) * m_blockSize, 0);
    uint8_t* p = out->data() + at;
    coding::putU32BE(p, kTextType);
    coding::putU32BE(p + 4, uint32_t(text.size()));
    std::copy(text.begin(), text.end(), p + 8);
}

Status MemoFile::writeBlocks(uint32_t block, std::string_view text)
{
    m_blocks.clear();
    encodeBlocks(text, &m_blocks);
    return m_file->writeAt(uint64_t(block) * m_blockSize, m_blocks.data(), m_blocks.size());
}

// Kept until it gets through: the records that point to these blocks are
// written already, and the end of the batch tries again (or undoes it).
Status MemoFile::writePending()
{
    if (m_pending.empty())
        return Status::ok();
    XB_RETURN_IF_ERROR(m_file->writeAt(m_pendingStart * m_blockSize, m_pending.data(), m_pending.size()));
    m_pending.clear();
    return Status::ok();
}

// Where the next new memo goes: the header's word, but never below the end
// of the file. The word is written with the blocks it counts, so it names
// the block where the file ends; only a writer that died between the two
// leaves it behind, at the memo it wrote last. Anything else means the
// header is damaged (its block size most likely): memos written after it
// would be found at other places once it is mended.
Status MemoFile::nextFree(uint64_t* out)
{
    uint8_t h[4];
    size_t got = 0;
    uint64_t size = 0;
    XB_RETURN_IF_ERROR(m_file->readAt(0, h, sizeof h, &got, File::Access::Often));
    XB_RETURN_IF_ERROR(m_file->size(&size));
    const uint64_t word = got == 4 ? coding::getU32BE(h) : 0;
    // Counts a partly filled last block: a 1000-byte file of 64-byte blocks gives (1000 + 63) / 64
    // = 16.
    const uint64_t end = (size + m_blockSize - 1) / m_blockSize;
    const std::string damaged = path() + ": the memo header is damaged (next free block " + std::to_string(word)
        + " of " + std::to_string(m_blockSize) + " bytes ";
    if (word < firstBlock())
        return Status::corruption(damaged + "lies inside the header); nothing is written to it");
    if (word > end)
        return Status::corruption(damaged + "lies past the end of the file, " + std::to_string(size)
                                  + " bytes); nothing is written to it");
    uint32_t type = 0, length = 0;
    // A word below the end is accepted only where it points to a memo of a known type ending
    // within the last block. For example, with end 16, word 14 and length 100: 14 * 64 + 8 + 100 =
    // 1004 > 15 * 64 = 960. The file size check is skipped here, so that memo may run past the
    // end.
    if (word < end
        && (!readBlockHeader(uint32_t(word), UINT64_MAX, &type, &length).isOk() || type > kLastType
            || word * m_blockSize + 8 + length <= (end - 1) * m_blockSize))
        return Status::corruption(damaged + "lies before the end of the file, " + std::to_string(size)
                                  + " bytes, where no memo ends it); nothing is written to it");
    *out = end;
    return Status::ok();
}

Status MemoFile::checkHeader()
{
    // Inside a batch, the header word lags behind the blocks already taken, so comparing it with
    // the file would find a mismatch.
    if (m_batch && m_batchNext != 0)
        return Status::ok(); // the word waits for the end of the batch
    uint64_t next = 0;
    return nextFree(&next);
}

Status MemoFile::allocate(std::string_view text, uint32_t* block)
{
    uint64_t start = m_batchNext;
    // Only the first allocation of a batch reads the header; later ones continue from m_batchNext.
    if (!m_batch || start == 0)
        XB_RETURN_IF_ERROR(nextFree(&start));
    const uint64_t next = start + blocksFor(text.size());
    // Block numbers are stored as 32 bits in records and in the header.
    if (next > UINT32_MAX)
        return Status::ioError(path() + ": memo file is full");
    uint8_t h[4];
    if (m_batch) {
        XB_RETURN_IF_ERROR(m_file->willWrite({{start * m_blockSize, (next - start) * m_blockSize}}));
        // m_pending is written with a single writeAt, so it must hold consecutive blocks. A memo
        // that does not start right after them flushes them first.
        if (!m_pending.empty() && start != m_pendingStart + m_pending.size() / m_blockSize)
            XB_RETURN_IF_ERROR(writePending());
        if (m_pending.empty())
            m_pendingStart = start;
        encodeBlocks(text, &m_pending);
        m_batchNext = next;
        // Keeps the memory held by a long batch to about 256 KiB.
        if (m_pending.size() >= kPendingBytes)
            XB_RETURN_IF_ERROR(writePending());
    } else {
        XB_RETURN_IF_ERROR(m_file->willWrite({{start * m_blockSize, (next - start) * m_blockSize}, {0, sizeof h}}));
        // The blocks are written before the header word, so a writer that dies between the two
        // leaves the word at this memo, which nextFree accepts.
        XB_RETURN_IF_ERROR(writeBlocks(uint32_t(start), text));
        coding::putU32BE(h, uint32_t(next));
        XB_RETURN_IF_ERROR(m_file->writeAt(0, h, sizeof h));
    }
    *block = uint32_t(start);
    return Status::ok();
}

Status MemoFile::endBatch()
{
    XB_RETURN_IF_ERROR(writePending());
    const uint64_t next = m_batchNext;
    m_batch = false;
    m_batchNext = 0;
    // A batch that took no new blocks leaves the header untouched.
    if (next == 0)
        return Status::ok();
    uint8_t h[4];
    XB_RETURN_IF_ERROR(m_file->willWrite({{0, sizeof h}}));
    coding::putU32BE(h, uint32_t(next));
    return m_file->writeAt(0, h, sizeof h);
}

Status MemoFile::write(uint32_t oldBlock, std::string_view text, const LockWaiter& waitLock, uint32_t* newBlock)
{
    // The 8-byte block header and a 32-bit length must together fit.
    if (text.size() > UINT32_MAX - 8)
        return Status::invalidArgument(path() + ": memo too long");
    *newBlock = 0;
    if (text.empty())
        return Status::ok();
    if (oldBlock != 0) {
        // A damaged header stops any write. Pending blocks are written so the old memo's header is
        // read as stored.
        XB_RETURN_IF_ERROR(checkHeader());
        XB_RETURN_IF_ERROR(writePending());
        uint64_t size = 0;
        uint32_t type = 0, oldLength = 0;
        XB_RETURN_IF_ERROR(m_file->size(&size));
        // A damaged old pointer only means the text goes to new blocks.
        if (readBlockHeader(oldBlock, size, &type, &oldLength).isOk()
            && blocksFor(text.size()) <= blocksFor(oldLength)) {
            *newBlock = oldBlock;
            return writeBlocks(oldBlock, text);
        }
    }
    if (waitLock)
        XB_RETURN_IF_ERROR(waitLock(*m_file, 0));
    return allocate(text, newBlock);
}

} // namespace xbase

/*
 * Implements the block cache. load reads a run of consecutive records with one read and keeps it
 * in one of at most kMaxBlocks slots; find and findSlow serve records from kept blocks while they
 * are fresh; store and forget keep blocks in step with the handle's own writes. Slots carry block
 * number + 1, so 0 marks an empty slot. m_last short-cuts repeat hits, and m_low/m_high bound the
 * records any block read since clear can hold. configure must run first, since it sizes blocks and
 * reserves the slots.
 */
#include "xbase/RecordCache.h"

#include <algorithm>
#include <cstring>

namespace xbase {

void RecordCache::configure(Env* clock, uint64_t firstOffset, uint32_t recordLength, bool ageLimited)
{
    m_clock = clock;
    m_firstOffset = firstOffset;
    // The length is clamped to 1 so no division is by zero. A block then holds 65536 / length
    // records, at least 1: length 100 gives 655, length 70000 gives 1.
    m_recordLength = std::max<uint32_t>(recordLength, 1);
    m_perBlock = std::max<uint32_t>(uint32_t(kBlockBytes / m_recordLength), 1);
    m_ageLimited = ageLimited;
    m_blocks.clear();
    m_blocks.reserve(kMaxBlocks); // blocks never move: m_last stays valid
    clear();
}

RecordCache::Block* RecordCache::slotOf(uint32_t block)
{
    // The +1 tells block 0 apart from an empty slot, whose number is 0.
    if (m_last && m_last->number == block + 1)
        return m_last;
    for (Block& b : m_blocks)
        if (b.number == block + 1)
            return &b;
    return nullptr;
}

const uint8_t* RecordCache::findSlow(uint32_t recno)
{
    // Tag walks switch between a few blocks at every step.
    for (Block& b : m_blocks) {
        // The subtraction is unsigned, so a recno below b.first wraps to a huge index and fails
        // the same test; empty slots have records 0 and never match.
        const uint32_t index = recno - b.first;
        if (index >= b.records)
            continue;
        // A stale block is emptied on sight so later searches skip it, and the caller loads it
        // afresh.
        if (!fresh(b)) {
            b.number = b.records = 0;
            return nullptr;
        }
        m_last = &b;
        b.lastUse = ++m_tick;
        return b.bytes.data() + size_t(index) * m_recordLength;
    }
    return nullptr;
}

RecordCache::Block& RecordCache::freeSlot()
{
    if (m_blocks.size() < kMaxBlocks)
        return m_blocks.emplace_back();
    // Empty slots rank 0 and used ones lastUse + 1, so an empty slot is reused first, else the
    // least recently used one.
    auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(), [](const Block& a, const Block& b) {
        return (a.number != 0 ? a.lastUse + 1 : 0) < (b.number != 0 ? b.lastUse + 1 : 0);
    });
    return *oldest;
}

Status RecordCache::readRecords(File& file, uint64_t offset, uint8_t* buf, size_t n, uint32_t recordLength, size_t* got)
{
    uint8_t after = 0;
    // The map is used only when n is whole records and it serves both the range and the byte after
    // it, and wholeRecords accepts them; otherwise a plain readAt runs.
    if (n % recordLength == 0 && fromMap(file, offset, buf, n) && fromMap(file, offset + n, &after, 1)
        && wholeRecords(buf, n, recordLength, after)) {
        *got = n;
        return Status::ok();
    }
    return file.readAt(offset, buf, n, got);
}

Status RecordCache::load(File& file, uint32_t recno, const uint8_t** image)
{
    *image = nullptr;
    const uint32_t block = blockOf(recno);
    Block* slot = slotOf(block);
    Block& b = slot ? *slot : freeSlot();
    // The slot is marked empty first, so a failed read leaves no block claiming any records.
    b.number = 0; // until the read succeeds
    b.records = 0;
    b.bytes.resize(size_t(m_perBlock) * m_recordLength);
    const uint64_t first = uint64_t(block) * m_perBlock;
    size_t got = 0;
    const uint64_t offset = m_firstOffset + first * m_recordLength;
    XB_RETURN_IF_ERROR(readRecords(file, offset, b.bytes.data(), b.bytes.size(), m_recordLength, &got));
    // A record the file holds only in part is not served: it may be an
    // append still under way, or the file was cut short.
    b.records = uint32_t(got / m_recordLength);
    // Records count from 1: with 655 per block, block 2 starts at record 1311.
    b.first = uint32_t(first + 1);
    b.number = block + 1;
    // This widens [m_low, m_high) to cover the block just read.
    m_low = std::min(m_low, b.first);
    m_high = std::max(m_high, b.first + b.records);
    b.readAt = m_ageLimited ? m_clock->nowMillis() : 0;
    b.lastUse = ++m_tick;
    m_last = &b;
    // Record 1400 in block 2 sits at index 1400 - 1 - 1310 = 89.
    const uint32_t index = recno - 1 - block * m_perBlock;
    if (index < b.records)
        *image = b.bytes.data() + size_t(index) * m_recordLength;
    return Status::ok();
}

bool RecordCache::revisits(uint32_t recno)
{
    // The ring stores block + 1 so zeros mean unused entries; with 32 entries the oldest mark is
    // overwritten.
    const uint32_t mark = blockOf(recno) + 1;
    for (uint32_t v : m_visits)
        if (v == mark)
            return true;
    m_visits[m_nextVisit] = mark;
    m_nextVisit = (m_nextVisit + 1) % kVisits;
    return false;
}

void RecordCache::store(uint32_t recno, const uint8_t* image)
{
    // Record 0 would wrap in blockOf, so it is ignored.
    if (recno == 0)
        return;
    Block* b = slotOf(blockOf(recno));
    if (!b)
        return;
    const uint32_t index = recno - 1 - blockOf(recno) * m_perBlock;
    // A block that ends before recno cannot take the image, so it is dropped.
    if (index < b->records)
        std::memcpy(b->bytes.data() + size_t(index) * m_recordLength, image, m_recordLength);
    else
        forget(recno);
}

void RecordCache::forget(uint32_t recno)
{
    if (recno == 0)
        return;
    if (Block* b = slotOf(blockOf(recno))) {
        b->number = 0;
        b->records = 0;
        // m_last is reset so find no longer starts from the emptied block.
        if (m_last == b)
            m_last = nullptr;
    }
}

void RecordCache::clear()
{
    for (Block& b : m_blocks)
        b.number = b.records = 0;
    m_last = nullptr;
    // An empty range makes find return null at once until the next load.
    m_low = UINT32_MAX;
    m_high = 0;
    std::fill(std::begin(m_visits), std::end(m_visits), 0u);
    m_nextVisit = 0;
}

} // namespace xbase

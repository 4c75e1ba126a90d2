#include "xbase/CdxNode.h"

#include "xbase/Coding.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>

namespace xbase::cdx {
namespace {

using namespace xbase::coding;

struct LeafBits {
    int entryBytes;
    int recBits;
    int countBits; // bits of the duplicate and of the trailing count
};

// Smallest entry that holds the largest record number; the count fields are
// as wide as the key length needs, widened only so the record mask stays
// within 32 bits.
LeafBits chooseLeafBits(uint16_t keyLen, uint32_t maxRecno, bool empty)
{
    const int countBits = std::bit_width(unsigned(keyLen));
    const int needBits = std::max(1, int(std::bit_width(maxRecno)));
    for (int eb = empty ? 3 : 2; eb <= 8; ++eb) {
        const int cb = std::max(countBits, (8 * eb - 32 + 1) / 2);
        const int rb = 8 * eb - 2 * cb;
        if (rb >= needBits)
            return {eb, rb, cb};
    }
    return {8, 32, 16};
}

static_assert(std::endian::native == std::endian::little, "the word-wise key scans assume little-endian loads");

// Both counts run eight bytes at a time: every key of every node passes
// through them whenever a node is measured or written.
size_t trailingFill(const uint8_t* k, size_t len, uint8_t fill)
{
    const uint64_t pattern = 0x0101010101010101ULL * fill;
    size_t n = 0;
    while (n + 8 <= len) {
        uint64_t word;
        std::memcpy(&word, k + len - n - 8, 8);
        const uint64_t diff = word ^ pattern;
        if (diff != 0)
            return n + size_t(std::countl_zero(diff) / 8); // little-endian: high bytes come last
        n += 8;
    }
    while (n < len && k[len - 1 - n] == fill)
        ++n;
    return n;
}

size_t commonPrefix(const uint8_t* a, const uint8_t* b, size_t len)
{
    size_t n = 0;
    while (n + 8 <= len) {
        uint64_t wa, wb;
        std::memcpy(&wa, a + n, 8);
        std::memcpy(&wb, b + n, 8);
        if (wa != wb)
            return n + size_t(std::countr_zero(wa ^ wb) / 8);
        n += 8;
    }
    while (n < len && a[n] == b[n])
        ++n;
    return n;
}

// Stored bytes of entry i and its duplicate/trailing counts.
struct Packed {
    size_t dup, trail;
};

// Entry i's counts, given the trailing count of the entry before it.
Packed packEntry(const CdxNode& node, size_t i, size_t prevTrail)
{
    const size_t len = node.keyLen;
    const size_t trail = trailingFill(node.key(i), len, node.fill);
    if (i == 0)
        return {0, trail};
    // Shared bytes come from what the previous entry stores: its padding is
    // not stored, so a key that continues where the previous one was padded
    // ("PHONE CALL" after "PHONE") must store those bytes itself.
    const size_t dup = std::min({commonPrefix(node.key(i - 1), node.key(i), len), len - trail, len - prevTrail});
    return {dup, trail};
}

Packed packEntry(const CdxNode& node, size_t i)
{
    return packEntry(node, i, i == 0 ? 0 : trailingFill(node.key(i - 1), node.keyLen, node.fill));
}

// packEntry for the entries of a leaf in order, each key's padding measured
// once: an entry's trailing count limits what the next one shares. Writing
// and measuring a leaf go through every entry this way.
class LeafPacker {
public:
    // From entry `from` on.
    explicit LeafPacker(const CdxNode& node, size_t from = 0)
        : m_node(node), m_prevTrail(from == 0 ? 0 : trailingFill(node.key(from - 1), node.keyLen, node.fill))
    {
    }
    Packed next(size_t i)
    {
        const Packed packed = packEntry(m_node, i, m_prevTrail);
        m_prevTrail = packed.trail;
        return packed;
    }

private:
    const CdxNode& m_node;
    size_t m_prevTrail;
};

// Key bytes that entries [from, to) of a leaf store.
size_t storedBetween(const CdxNode& node, size_t from, size_t to)
{
    LeafPacker packer(node, from);
    size_t sum = 0;
    for (size_t i = from; i < to; ++i) {
        const auto [dup, trail] = packer.next(i);
        sum += node.keyLen - dup - trail;
    }
    return sum;
}

uint32_t maxRecno(const CdxNode& node)
{
    uint32_t m = 0;
    for (uint32_t r : node.recnos)
        m = std::max(m, r);
    return m;
}

Status damaged(uint32_t offset, const char* what)
{
    return Status::corruption("index page at " + std::to_string(offset) + ": " + what);
}

void writeCommonHeader(const CdxNode& node, uint8_t* page)
{
    putU16LE(page, uint16_t((node.root ? 1 : 0) | (node.leaf ? 2 : 0)));
    putU16LE(page + 2, uint16_t(node.count()));
    putU32LE(page + 4, node.left);
    putU32LE(page + 8, node.right);
}

// The packed word of entry i of a leaf page with eb-byte entries.
uint64_t entryWord(const uint8_t* page, size_t i, int eb)
{
    uint64_t e = 0;
    for (int b = eb - 1; b >= 0; --b)
        e = (e << 8) | page[kLeafHeader + i * size_t(eb) + size_t(b)];
    return e;
}

void putEntryWord(uint8_t* page, size_t i, const LeafBits& bits, uint32_t recno, size_t dup, size_t trail)
{
    uint64_t e = uint64_t(recno) | (uint64_t(dup) << bits.recBits)
        | (uint64_t(trail) << (bits.recBits + bits.countBits));
    for (int b = 0; b < bits.entryBytes; ++b, e >>= 8)
        page[kLeafHeader + i * size_t(bits.entryBytes) + size_t(b)] = uint8_t(e);
}

// The record mask and the count mask a layout writes into a leaf's header.
uint32_t recordMask(const LeafBits& bits) { return bits.recBits >= 32 ? 0xFFFFFFFFu : ((1u << bits.recBits) - 1); }
uint8_t countMask(const LeafBits& bits) { return uint8_t((1u << bits.countBits) - 1); }

// How a leaf page lays out its entries, as its header says.
struct LeafLayout {
    explicit LeafLayout(const uint8_t* page)
        : recMask(getU32LE(page + 14)), dupMask(page[18]), trailMask(page[19]), recBits(page[20]), dupBits(page[21]),
          trailBits(page[22]), entryBytes(page[23])
    {
    }
    bool sound() const
    {
        return entryBytes >= 1 && entryBytes <= 8 && recBits <= 32 && recBits + dupBits + trailBits <= 8 * entryBytes;
    }
    // The entries take this many bytes from the page's start.
    size_t floor(size_t n) const { return kLeafHeader + n * size_t(entryBytes); }

    uint32_t recMask, dupMask, trailMask;
    int recBits, dupBits, trailBits, entryBytes;
};

// Reads entries [from, n) of a leaf page: their key bytes fill the page
// downwards from *p (which ends where the last one read begins), each key
// taking its shared bytes from the key before it (`before` for the first;
// entry 0 shares none). With `keys`, the keys (padding restored) and the
// record numbers are written there; without, only *p moves. Gives what is
// wrong with the page, or nullptr.
const char* readEntries(const uint8_t* page, const LeafLayout& l, size_t from, size_t n, size_t len, uint8_t fill,
                        const uint8_t* before, size_t* p, uint8_t* keys = nullptr, uint32_t* recnos = nullptr)
{
    const size_t floor = l.floor(n);
    for (size_t i = from; i < n; ++i) {
        const uint64_t e = entryWord(page, i, l.entryBytes);
        const size_t dup = i == 0 ? 0 : size_t((e >> l.recBits) & l.dupMask);
        const size_t trail = size_t((e >> (l.recBits + l.dupBits)) & l.trailMask);
        if (dup + trail > len)
            return "bad duplicate or trailing count";
        const size_t stored = len - dup - trail;
        if (*p < floor + stored)
            return "key bytes overlap the entries";
        *p -= stored;
        if (!keys)
            continue;
        uint8_t* k = keys + (i - from) * len;
        if (dup)
            std::memcpy(k, before, dup);
        std::memcpy(k + dup, page + *p, stored);
        std::memset(k + dup + stored, fill, trail);
        recnos[i - from] = uint32_t(e) & l.recMask;
        before = k;
    }
    return nullptr;
}

Status decodeLeaf(const uint8_t* page, uint32_t offset, uint8_t fill, CdxNode* out)
{
    const size_t n = getU16LE(page + 2);
    const LeafLayout layout(page);
    if (!layout.sound())
        return damaged(offset, "bad leaf entry layout");
    if (n * size_t(layout.entryBytes) > kPageSize - kLeafHeader)
        return damaged(offset, "key count past the end of the page");
    const size_t len = out->keyLen;
    out->keys.resize(n * len);
    out->recnos.resize(n);
    size_t p = kPageSize;
    if (const char* fault = readEntries(page, layout, 0, n, len, fill, nullptr, &p, out->keys.data(),
                                        out->recnos.data()))
        return damaged(offset, fault);
    out->sumValid = false; // a writer may have compressed less than we would
    return Status::ok();
}

Status decodeInterior(const uint8_t* page, uint32_t offset, CdxNode* out)
{
    const size_t n = getU16LE(page + 2);
    const size_t len = out->keyLen;
    if (n > interiorCapacity(out->keyLen))
        return damaged(offset, "key count past the end of the page");
    out->keys.resize(n * len);
    out->recnos.resize(n);
    out->children.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* e = page + kInteriorHeader + i * (len + 8);
        std::memcpy(out->key(i), e, len);
        out->recnos[i] = getU32BE(e + len);
        out->children[i] = getU32BE(e + len + 4);
        if (out->children[i] == 0 || out->children[i] % kPageSize != 0)
            return damaged(offset, "bad child page offset");
    }
    return Status::ok();
}

// How many leading entries of a leaf can be written as its image holds
// them: those the image holds as the node does, when the image is a leaf
// in the layout `bits` of the whole node.
size_t reusableEntries(const CdxNode& node, const LeafBits& bits)
{
    const size_t have = node.imageEntries;
    if (node.image.size() != kPageSize || have == 0 || have > node.count())
        return 0;
    const uint8_t* image = node.image.data();
    if ((getU16LE(image) & 2) == 0 || getU16LE(image + 2) < have || getU32LE(image + 14) != recordMask(bits)
        || image[18] != countMask(bits) || image[19] != countMask(bits) || image[20] != bits.recBits
        || image[21] != bits.countBits || image[22] != bits.countBits || image[23] != bits.entryBytes)
        return 0;
    return have;
}

// The entries a node's image holds as the node does are written as the
// image holds them, and only those after them are packed. The image's
// entries are packed as this encoder packs them wherever it wrote the
// image, so the page is the one a whole encoding gives; what another
// writer packed otherwise is kept as it packed it.
bool encodeLeaf(const CdxNode& node, uint8_t* page, bool reuse = true)
{
    const LeafBits bits = chooseLeafBits(node.keyLen, maxRecno(node), node.count() == 0);
    const size_t n = node.count();
    const size_t floor = kLeafHeader + n * bits.entryBytes;
    if (floor > kPageSize)
        return false;
    size_t from = reuse ? reusableEntries(node, bits) : 0;
    size_t p = kPageSize;
    if (from > 0) {
        if (readEntries(node.image.data(), LeafLayout(node.image.data()), 0, from, node.keyLen, node.fill, nullptr, &p)
            || p < floor) {
            from = 0;
            p = kPageSize;
        } else {
            std::memcpy(page + kLeafHeader, node.image.data() + kLeafHeader, from * size_t(bits.entryBytes));
            std::memcpy(page + p, node.image.data() + p, kPageSize - p);
        }
    }
    LeafPacker packer(node, from);
    for (size_t i = from; i < n; ++i) {
        const auto [dup, trail] = packer.next(i);
        const size_t stored = node.keyLen - dup - trail;
        if (p < floor + stored)
            return from > 0 && encodeLeaf(node, page, false);
        p -= stored;
        std::memcpy(page + p, node.key(i) + dup, stored);
        putEntryWord(page, i, bits, node.recnos[i], dup, trail);
    }
    // What the entries store is known now, for the next measure of the
    // node; kept entries that another writer packed otherwise may store
    // more than a measure counts.
    if (from == 0) {
        node.storedSum = kPageSize - p;
        node.sumValid = true;
    }
    std::memset(page + floor, 0, p - floor);
    writeCommonHeader(node, page);
    putU16LE(page + 12, uint16_t(p - floor));
    putU32LE(page + 14, recordMask(bits));
    page[18] = page[19] = countMask(bits);
    page[20] = uint8_t(bits.recBits);
    page[21] = page[22] = uint8_t(bits.countBits);
    page[23] = uint8_t(bits.entryBytes);
    return true;
}

bool encodeInterior(const CdxNode& node, uint8_t* page)
{
    const size_t n = node.count();
    const size_t len = node.keyLen;
    if (n > interiorCapacity(node.keyLen))
        return false;
    std::memset(page, 0, kPageSize);
    writeCommonHeader(node, page);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* e = page + kInteriorHeader + i * (len + 8);
        std::memcpy(e, node.key(i), len);
        putU32BE(e + len, node.recnos[i]);
        putU32BE(e + len + 4, node.children[i]);
    }
    return true;
}

} // namespace

size_t CdxNode::storedBytes(size_t i) const
{
    const Packed pk = packEntry(*this, i);
    return keyLen - pk.dup - pk.trail;
}

void CdxNode::insertAt(size_t i, const uint8_t* k, uint32_t recno, uint32_t child)
{
    imageEntries = std::min(imageEntries, i);
    const bool track = leaf && sumValid;
    if (track && i < count())
        storedSum -= storedBytes(i);
    keys.insert(keys.begin() + std::ptrdiff_t(i * keyLen), k, k + keyLen);
    recnos.insert(recnos.begin() + std::ptrdiff_t(i), recno);
    if (!leaf)
        children.insert(children.begin() + std::ptrdiff_t(i), child);
    if (track)
        storedSum += storedBytes(i) + (i + 1 < count() ? storedBytes(i + 1) : 0);
}

void CdxNode::eraseAt(size_t i)
{
    imageEntries = std::min(imageEntries, i);
    const bool track = leaf && sumValid;
    if (track)
        storedSum -= storedBytes(i) + (i + 1 < count() ? storedBytes(i + 1) : 0);
    keys.erase(keys.begin() + std::ptrdiff_t(i * keyLen), keys.begin() + std::ptrdiff_t((i + 1) * keyLen));
    recnos.erase(recnos.begin() + std::ptrdiff_t(i));
    if (!leaf)
        children.erase(children.begin() + std::ptrdiff_t(i));
    if (track && i < count())
        storedSum += storedBytes(i);
}

void CdxNode::clear()
{
    keys.clear();
    recnos.clear();
    children.clear();
    storedSum = 0;
    sumValid = true;
    imageEntries = 0;
}

void CdxNode::moveTail(size_t from, CdxNode& to)
{
    sumValid = to.sumValid = false;
    imageEntries = std::min(imageEntries, from);
    to.imageEntries = std::min(to.imageEntries, to.count());
    to.keys.insert(to.keys.end(), keys.begin() + std::ptrdiff_t(from * keyLen), keys.end());
    to.recnos.insert(to.recnos.end(), recnos.begin() + std::ptrdiff_t(from), recnos.end());
    keys.resize(from * keyLen);
    recnos.resize(from);
    if (!leaf) {
        to.children.insert(to.children.end(), children.begin() + std::ptrdiff_t(from), children.end());
        children.resize(from);
    }
}

void CdxNode::setEntry(size_t i, const uint8_t* k, uint32_t recno)
{
    sumValid = false;
    imageEntries = std::min(imageEntries, i);
    std::memcpy(key(i), k, keyLen);
    recnos[i] = recno;
}

Status decodeNode(const uint8_t* page, uint32_t offset, uint16_t keyLen, uint8_t fill, CdxNode* out)
{
    const uint16_t attr = getU16LE(page);
    out->offset = offset;
    out->root = attr & 1;
    out->leaf = attr & 2;
    out->left = getU32LE(page + 4);
    out->right = getU32LE(page + 8);
    out->keyLen = keyLen;
    out->fill = fill;
    out->dirty = false;
    out->imageEntries = 0;
    out->keys.clear();
    out->recnos.clear();
    out->children.clear();
    if (attr > 7)
        return damaged(offset, "not a tree page");
    return out->leaf ? decodeLeaf(page, offset, fill, out) : decodeInterior(page, offset, out);
}

bool decodeChanged(const uint8_t* page, CdxNode* node, size_t* kept)
{
    const size_t have = node->count(), len = node->keyLen;
    if (!node->leaf || node->image.size() != kPageSize || have == 0 || node->imageEntries != have)
        return false;
    const uint8_t* image = node->image.data();
    const uint16_t attr = getU16LE(page);
    const size_t n = getU16LE(page + 2);
    const LeafLayout layout(page);
    const size_t eb = size_t(layout.entryBytes);
    if (attr > 7 || (attr & 2) == 0 || getU16LE(image + 2) != have || std::memcmp(page + 14, image + 14, 10) != 0
        || !layout.sound() || n * eb > kPageSize - kLeafHeader)
        return false;
    // The entries before the first that changed, and the key bytes they
    // store at the page's end, are as the image holds them.
    size_t same = 0;
    while (same < std::min(have, n)
           && std::memcmp(page + kLeafHeader + same * eb, image + kLeafHeader + same * eb, eb) == 0)
        ++same;
    if (same == 0)
        return false;
    size_t p = kPageSize;
    if (readEntries(image, layout, 0, same, len, node->fill, nullptr, &p) || p < layout.floor(n)
        || std::memcmp(page + p, image + p, kPageSize - p) != 0)
        return false;
    std::vector<uint8_t> keys((n - same) * len);
    std::vector<uint32_t> recnos(n - same);
    if (readEntries(page, layout, same, n, len, node->fill, node->key(same - 1), &p, keys.data(), recnos.data()))
        return false;
    node->root = attr & 1;
    node->left = getU32LE(page + 4);
    node->right = getU32LE(page + 8);
    // The entries from the first that changed are replaced at once; the
    // measure goes by what the ones that left and the ones that came store.
    if (node->sumValid)
        node->storedSum -= storedBetween(*node, same, have);
    node->keys.resize(same * len);
    node->keys.insert(node->keys.end(), keys.begin(), keys.end());
    node->recnos.resize(same);
    node->recnos.insert(node->recnos.end(), recnos.begin(), recnos.end());
    if (node->sumValid)
        node->storedSum += storedBetween(*node, same, n);
    node->imageEntries = same;
    *kept = same;
    return true;
}

bool encodeNode(const CdxNode& node, uint8_t* page)
{
    return node.leaf ? encodeLeaf(node, page) : encodeInterior(node, page);
}

size_t leafEncodedSize(const CdxNode& node)
{
    const LeafBits bits = chooseLeafBits(node.keyLen, maxRecno(node), node.count() == 0);
    if (!node.sumValid) {
        node.storedSum = storedBetween(node, 0, node.count());
        node.sumValid = true;
    }
    return kLeafHeader + node.count() * bits.entryBytes + node.storedSum;
}

int leafEntryBytes(uint16_t keyLen, uint32_t maxRecno, bool empty)
{
    return chooseLeafBits(keyLen, maxRecno, empty).entryBytes;
}

bool nodeFits(const CdxNode& node)
{
    return node.leaf ? leafEncodedSize(node) <= kPageSize : node.count() <= interiorCapacity(node.keyLen);
}

} // namespace xbase::cdx

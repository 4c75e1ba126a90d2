#include "xbase/CdxNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace xbase::cdx;

namespace {

CdxNode leafOf(const std::vector<std::string>& keys, uint16_t keyLen, uint8_t fill)
{
    CdxNode n;
    n.offset = 1024;
    n.leaf = true;
    n.root = true;
    n.keyLen = keyLen;
    n.fill = fill;
    uint32_t recno = 1;
    for (std::string k : keys) {
        k.resize(keyLen, char(fill));
        n.insertAt(n.count(), reinterpret_cast<const uint8_t*>(k.data()), recno++);
    }
    return n;
}

// Free bytes a written leaf reports (between its entries and its key bytes).
size_t freeBytes(const uint8_t* page) { return size_t(page[12]) | size_t(page[13]) << 8; }

// The duplicate count of entry i of a written leaf, as its header lays
// entries out.
size_t sharedBytes(const uint8_t* page, size_t i)
{
    const int recBits = page[20], dupBits = page[21], entryBytes = page[23];
    uint64_t e = 0;
    for (int b = entryBytes - 1; b >= 0; --b)
        e = e << 8 | page[kLeafHeader + i * size_t(entryBytes) + size_t(b)];
    return size_t(e >> recBits) & ((size_t(1) << dupBits) - 1);
}

} // namespace

// What a leaf measures before it is written is what the written page holds,
// and the page reads back as the same keys: measuring and writing share how
// keys give up the bytes they share with the entry before and their padding.
// The cases include keys that go on where the one before was padded, which
// must store those bytes themselves.
TEST(CdxNode, ALeafMeasuresWhatItsWrittenPageHoldsAndReadsBack)
{
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        uint16_t keyLen;
        uint8_t fill;
        std::vector<size_t> shared; // bytes each entry takes from the one before, where the case says
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"names with shared beginnings", {"ADAMS", "ADAMSON", "BAKER", "BAKERY", "BAKERY"}, 12, ' ', {0, 5, 0, 5, 6}},
        {"a key that goes on past the padding before it", {"PHONE", "PHONE CALL", "PHONE CALLS"}, 12, ' ', {0, 5, 10}},
        {"padding only, then a full key", {"", "", "ABCDEFGHIJKL", "ABCDEFGHIJKL"}, 12, ' ', {0, 0, 0, 12}},
        {"long keys, eight bytes at a time", {std::string(40, 'A'), std::string(39, 'A') + "B", std::string(20, 'A')}, 40, ' ', {}},
        {"binary keys with zero padding", {std::string("\x01\x02", 2), std::string("\x01\x02\x03", 3), std::string("\x01\x03", 2)}, 4, 0, {}},
        {"one key", {"X"}, 8, ' ', {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdxNode n = leafOf(c.keys, c.keyLen, c.fill);
        n.sumValid = false; // measured afresh, as after a page read
        const size_t measured = leafEncodedSize(n);
        uint8_t page[kPageSize];
        ASSERT_TRUE(encodeNode(n, page));
        EXPECT_EQ(measured, kPageSize - freeBytes(page));
        for (size_t i = 0; i < c.shared.size(); ++i)
            EXPECT_EQ(sharedBytes(page, i), c.shared[i]) << "entry " << i;
        // The written page leaves the node measured: the next measure agrees.
        EXPECT_TRUE(n.sumValid);
        EXPECT_EQ(leafEncodedSize(n), measured);

        CdxNode back;
        ASSERT_TRUE(decodeNode(page, n.offset, c.keyLen, c.fill, &back).isOk());
        ASSERT_EQ(back.count(), n.count());
        EXPECT_EQ(back.keys, n.keys);
        EXPECT_EQ(back.recnos, n.recnos);
    }
}

namespace {

std::vector<uint8_t> keyOf(std::string k, uint16_t keyLen, uint8_t fill)
{
    k.resize(keyLen, char(fill));
    return {k.begin(), k.end()};
}

// The page a whole encoding writes for the node, and the node with that
// page as its image, as a shared handle keeps it once written or read.
std::vector<uint8_t> keptAsWritten(CdxNode& n)
{
    CdxNode whole = n;
    whole.image.clear();
    std::vector<uint8_t> page(kPageSize);
    EXPECT_TRUE(encodeNode(whole, page.data()));
    n.image = page;
    n.imageEntries = n.count();
    return page;
}

CdxNode readBack(const std::vector<uint8_t>& page, uint16_t keyLen, uint8_t fill)
{
    CdxNode n;
    EXPECT_TRUE(decodeNode(page.data(), 1024, keyLen, fill, &n).isOk());
    n.image = page;
    n.imageEntries = n.count();
    return n;
}

void expectSameEntries(const CdxNode& a, const CdxNode& b)
{
    EXPECT_EQ(a.keys, b.keys);
    EXPECT_EQ(a.recnos, b.recnos);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.root, b.root);
}

} // namespace

// A leaf written from its image (the entries it holds as the node does kept
// as they are, the rest packed) is byte for byte the page a whole encoding
// writes; a page read as a change of the image holds what a whole decoding
// gives. Appends, which change a leaf only at its end, must take both
// shortcuts; any other change must come out as if there were none.
TEST(CdxNode, ALeafWrittenOrReadAgainstItsImageIsAsAWholeCodingHasIt)
{
    const uint16_t keyLen = 12;
    const uint8_t fill = ' ';
    const std::vector<std::string> start = {"ADAMS", "ADAMSON", "BAKER", "BAKERY", "CLARK", "PHONE"};
    struct Case {
        const char* what;
        std::function<void(CdxNode&)> change;
        bool readsOnlyTheChange; // the page read holds the image's first entries as they were
    };
    const auto add = [&](CdxNode& n, size_t at, const char* k, uint32_t recno) {
        const auto key = keyOf(k, keyLen, fill);
        n.insertAt(at, key.data(), recno);
    };
    const std::vector<Case> cases = {
        {"one key appended", [&](CdxNode& n) { add(n, n.count(), "PHONE CALL", 7); }, true},
        {"keys appended that go on past the padding before them",
         [&](CdxNode& n) {
             add(n, n.count(), "PHONE CALL", 7);
             add(n, n.count(), "PHONE CALLS", 8);
             add(n, n.count(), "ZED", 9);
         },
         true},
        {"a key inserted between", [&](CdxNode& n) { add(n, 3, "BAKERS", 10); }, true},
        {"a key inserted first", [&](CdxNode& n) { add(n, 0, "AARON", 11); }, false},
        {"the last key removed", [&](CdxNode& n) { n.eraseAt(n.count() - 1); }, true},
        {"a key removed between", [&](CdxNode& n) { n.eraseAt(2); }, true},
        {"a key changed",
         [&](CdxNode& n) {
             const auto key = keyOf("BAKERIES", keyLen, fill);
             n.setEntry(3, key.data(), 4);
         },
         true},
        {"a key's last byte changed, its packing the same",
         [&](CdxNode& n) {
             const auto key = keyOf("BAKERZ", keyLen, fill);
             n.setEntry(3, key.data(), n.recnos[3]);
         },
         false},
        {"a record number that needs wider entries", [&](CdxNode& n) { add(n, n.count(), "ZED", 1u << 20); }, false},
        {"the tail moved to a new right neighbour",
         [&](CdxNode& n) {
             CdxNode right;
             right.keyLen = keyLen;
             right.fill = fill;
             n.moveTail(4, right);
             n.right = 2048;
         },
         true},
        {"the links changed only",
         [&](CdxNode& n) {
             n.left = 3072;
             n.root = false;
         },
         true},
        {"the page filled to the last byte",
         [&](CdxNode& n) {
             for (uint32_t r = 100; n.count() < 60; ++r)
                 add(n, n.count(), ("Z" + std::to_string(r)).c_str(), r);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdxNode writer = leafOf(start, keyLen, fill);
        const std::vector<uint8_t> before = keptAsWritten(writer);
        CdxNode reader = readBack(before, keyLen, fill);
        reader.sumValid = false;
        (void)leafEncodedSize(reader); // measured, as a change measures it

        c.change(writer);
        CdxNode whole = writer;
        whole.image.clear();
        uint8_t fromImage[kPageSize], fromScratch[kPageSize];
        const bool fits = encodeNode(whole, fromScratch);
        ASSERT_EQ(encodeNode(writer, fromImage), fits);
        if (!fits)
            continue;
        EXPECT_EQ(0, std::memcmp(fromImage, fromScratch, kPageSize));

        const std::vector<uint8_t> after(fromImage, fromImage + kPageSize);
        const CdxNode expected = readBack(after, keyLen, fill);
        const CdxNode untouched = reader;
        size_t kept = 0;
        const bool readChange = decodeChanged(after.data(), &reader, &kept);
        EXPECT_EQ(readChange, c.readsOnlyTheChange);
        expectSameEntries(reader, readChange ? expected : untouched);
        // A measure kept up to date through the change agrees with one
        // taken afresh.
        CdxNode fresh = reader;
        fresh.sumValid = false;
        EXPECT_EQ(leafEncodedSize(reader), leafEncodedSize(fresh));
    }
}

// A leaf packed by another writer that shares more than this encoder would
// (the bytes of a key's padding that the next key goes on with) keeps its
// entries as they were packed when written from its image, and entries
// added behind them are packed as this encoder packs them: the page reads
// back as the node, whole or as a change.
TEST(CdxNode, AnotherWritersPackingIsKeptAndExtended)
{
    const uint16_t keyLen = 12;
    // Packed with zero padding, keys padded with spaces store their spaces
    // and share them with the key after, which this encoder never does.
    CdxNode other = leafOf({"PHONE", "PHONE CALL", "PHONE CALLS"}, keyLen, ' ');
    other.fill = 0;
    std::vector<uint8_t> page(kPageSize);
    ASSERT_TRUE(encodeNode(other, page.data()));
    ASSERT_EQ(sharedBytes(page.data(), 1), 6u);

    CdxNode writer = readBack(page, keyLen, ' ');
    EXPECT_EQ(writer.keys, other.keys);
    CdxNode reader = readBack(page, keyLen, ' ');
    const auto key = keyOf("PHONE CALLS 2", keyLen, ' ');
    writer.insertAt(writer.count(), key.data(), 4);
    uint8_t written[kPageSize];
    ASSERT_TRUE(encodeNode(writer, written));
    EXPECT_EQ(sharedBytes(written, 1), 6u) << "the other writer's packing is kept";

    const std::vector<uint8_t> after(written, written + kPageSize);
    const CdxNode whole = readBack(after, keyLen, ' ');
    expectSameEntries(whole, writer);
    size_t kept = 0;
    ASSERT_TRUE(decodeChanged(after.data(), &reader, &kept));
    EXPECT_EQ(kept, 3u);
    expectSameEntries(reader, writer);
}

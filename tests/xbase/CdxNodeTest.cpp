#include "xbase/CdxNode.h"

#include <gtest/gtest.h>

#include <cstring>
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
    const std::vector<Case> cases = {
        {"names with shared beginnings", {"ADAMS", "ADAMSON", "BAKER", "BAKERY", "BAKERY"}, 12, ' ', {0, 5, 0, 5, 6}},
        {"a key that goes on past the padding before it", {"PHONE", "PHONE CALL", "PHONE CALLS"}, 12, ' ', {0, 5, 10}},
        {"padding only, then a full key", {"", "", "ABCDEFGHIJKL", "ABCDEFGHIJKL"}, 12, ' ', {0, 0, 0, 12}},
        {"long keys, eight bytes at a time", {std::string(40, 'A'), std::string(39, 'A') + "B", std::string(20, 'A')}, 40, ' ', {}},
        {"binary keys with zero padding", {std::string("\x01\x02", 2), std::string("\x01\x02\x03", 3), std::string("\x01\x03", 2)}, 4, 0, {}},
        {"one key", {"X"}, 8, ' ', {}},
    };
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

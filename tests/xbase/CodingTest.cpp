#include "xbase/Coding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

using namespace xbase::coding;

namespace {

using Bytes = std::array<uint8_t, 8>;

// Each word as the files hold it, with its value. The top bits are set in
// most of them: a byte shifted as a signed int, or a missed cast, shows there.
struct WordCase {
    Bytes image;
    uint64_t value;
};

// Each image reads as its value, and the value writes back its image.
template <typename Word>
void expectWords(std::initializer_list<WordCase> cases, Word (*get)(const uint8_t*), void (*put)(uint8_t*, Word))
{
    for (const WordCase& c : cases) {
        EXPECT_EQ(get(c.image.data()), c.value);
        Bytes out{};
        put(out.data(), Word(c.value));
        EXPECT_EQ(out, c.image) << std::hex << c.value;
    }
}

} // namespace

TEST(Coding, LittleEndianWordsReadAndWriteTheirByteImages)
{
    expectWords<uint16_t>({{{0x01, 0x02}, 0x0201}, {{0xFF, 0x80}, 0x80FF}, {{0x00, 0xFF}, 0xFF00}}, getU16LE, putU16LE);
    expectWords<uint32_t>({{{0x78, 0x56, 0x34, 0x12}, 0x12345678u},
                           {{0xFE, 0xFF, 0xFF, 0x7F}, 0x7FFFFFFEu},
                           {{0x01, 0x00, 0x00, 0x80}, 0x80000001u},
                           {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu}},
                          getU32LE, putU32LE);
    expectWords<uint64_t>({{{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}, 0x0102030405060708ull},
                           {{0x00, 0x00, 0x00, 0x80, 0xFF, 0x00, 0x00, 0x80}, 0x800000FF80000000ull}},
                          getU64LE, putU64LE);
}

TEST(Coding, BigEndianWordsReadAndWriteTheirByteImages)
{
    expectWords<uint16_t>({{{0x02, 0x01}, 0x0201}, {{0x80, 0xFF}, 0x80FF}, {{0x00, 0x40}, 0x0040}}, getU16BE, putU16BE);
    expectWords<uint32_t>({{{0x12, 0x34, 0x56, 0x78}, 0x12345678u},
                           {{0x80, 0x00, 0x00, 0x01}, 0x80000001u},
                           {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu}},
                          getU32BE, putU32BE);
}

TEST(Coding, AWordTouchesOnlyItsOwnBytes)
{
    // Header words sit side by side: a write must leave its neighbours be.
    Bytes image;
    image.fill(0xAA);
    putU16BE(image.data() + 1, 0x0102);
    putU32LE(image.data() + 3, 0x03040506u);
    EXPECT_EQ(image, (Bytes{0xAA, 0x01, 0x02, 0x06, 0x05, 0x04, 0x03, 0xAA}));
}

TEST(Coding, DoublesAreStoredAsLittleEndianIeeeImages)
{
    struct DoubleCase {
        Bytes image;
        double value;
    };
    const DoubleCase cases[] = {{{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 1.0},
                                {{0, 0, 0, 0, 0, 0, 0x00, 0xC0}, -2.0},
                                {{0, 0, 0, 0, 0, 0, 0, 0x80}, -0.0},
                                {{0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40}, 3.141592653589793}};
    for (const DoubleCase& c : cases) {
        const double got = getDoubleLE(c.image.data());
        EXPECT_EQ(got, c.value);
        EXPECT_EQ(std::signbit(got), std::signbit(c.value));
        Bytes out{};
        putDoubleLE(out.data(), c.value);
        EXPECT_EQ(out, c.image) << c.value;
    }
    // A NaN keeps its payload bits both ways.
    const Bytes nan{0x01, 0, 0, 0, 0, 0, 0xF8, 0x7F};
    EXPECT_TRUE(std::isnan(getDoubleLE(nan.data())));
    Bytes out{};
    putDoubleLE(out.data(), getDoubleLE(nan.data()));
    EXPECT_EQ(out, nan);
}

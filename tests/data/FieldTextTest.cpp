#include "DataFixture.h"

#include "data/FieldText.h"

#include <string>

namespace bmtest {
namespace {

// A field's bytes lose the blanks before and after the text and nothing
// else, wherever the text ends in the field: at each position of a field
// far longer than sixteen, so that every stretch the trim passes over at
// once is met.
TEST_F(DataTest, TrimmedFieldBytesDropOnlyTheSurroundingBlanks)
{
    DATA4* t = m_db.OpenTable(m_db.CustomerTable());
    ASSERT_NE(t, nullptr);
    FIELD4* field = d4field(t, "emailname");
    ASSERT_NE(field, nullptr);
    const int width = int(f4len_v(field));
    ASSERT_GE(width, 40);
    ASSERT_EQ(d4appendStartVB(t, 0), 0);
    ASSERT_EQ(d4blank(t), 0);
    const auto trimmedAs = [&](const std::string& stored) {
        f4assignNVB(field, stored.data(), int(stored.size()));
        return std::string(trimmedFieldBytes(field));
    };
    const struct {
        const char* what;
        std::string stored;
        std::string trimmed;
    } cases[] = {
        {"blank", "", ""},
        {"one character", "x", "x"},
        {"blanks around and inside", "   a  b   ", "a  b"},
        {"a blank within sixteen of the end", std::string(20, 'p') + " q", std::string(20, 'p') + " q"},
        {"a byte past 0x7f last", std::string(17, 'r') + "\xe9", std::string(17, 'r') + "\xe9"},
        {"filled to the end", std::string(size_t(width), 'f'), std::string(size_t(width), 'f')},
        {"blanks only after a lead", "  " + std::string(size_t(width) - 2, 'g'), std::string(size_t(width) - 2, 'g')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimmedAs(c.stored), c.trimmed) << c.what;
    // A text ending at each position, after a blank and with one inside
    // where it is long enough.
    for (int length = 1; length <= width; ++length) {
        std::string text = " " + std::string(size_t(length) - 1, 'z');
        if (length >= 5)
            text[size_t(length) / 2] = ' ';
        const std::string expected = length == 1 ? std::string() : text.substr(1);
        EXPECT_EQ(trimmedAs(text), expected) << length;
    }
    d4close(t);
}

} // namespace
} // namespace bmtest

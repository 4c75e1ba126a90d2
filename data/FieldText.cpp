#include "data/FieldText.h"

#include "common/Win1252.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

std::string_view trimmedFieldBytes(FIELD4* field)
{
    const char* first = f4ptr(field);
    const char* end = first + f4len_v(field);
    while (first < end && *first == ' ')
        ++first;
        // Texts are mostly shorter than their fields: trailing blanks go sixteen
        // at a time first, the last of those sixteen that is no blank ending
        // the text, then eight at a time.
#ifdef __SSE2__
    const __m128i blanks = _mm_set1_epi8(' ');
    for (; end - first >= 16; end -= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const unsigned others = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blanks))) & 0xFFFFu;
        if (others != 0)
            return std::string_view(first, size_t(end - 16 + (32 - __builtin_clz(others)) - first));
    }
#endif
    constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
    for (uint64_t last8 = 0; end - first >= 8; end -= 8) {
        std::memcpy(&last8, end - 8, sizeof last8);
        if (last8 != kEightBlanks)
            break;
    }
    while (end > first && end[-1] == ' ')
        --end;
    return std::string_view(first, size_t(end - first));
}

QString trimmedFieldText(FIELD4* field)
{
    const std::string_view bytes = trimmedFieldBytes(field);
    return fromWin1252(bytes.data(), qsizetype(bytes.size()));
}

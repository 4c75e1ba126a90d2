#pragma once

#include <QtGlobal>

#include <vector>

// Sorts `words` by their bits from `lowBit` up to (not including) `endBit`,
// `digitBits` at a time, least significant digit first. Stable: words equal
// in those bits keep their order, so that the bits below `lowBit` can carry
// a row's position along. `afterPass` (an object with operator()) runs after
// each pass over the words. The passes take turns with `spare`, which holds
// as many words as `words` and whose words are lost.
template <class AfterPass>
void radixSortWords(std::vector<quint64>& words, std::vector<quint64>& spare, int lowBit, int endBit, int digitBits,
                    AfterPass afterPass)
{
    const quint64 mask = (quint64(1) << digitBits) - 1;
    std::vector<size_t> start(size_t(mask) + 2);
    for (int shift = lowBit; shift < endBit; shift += digitBits) {
        std::fill(start.begin(), start.end(), 0);
        for (const quint64 w : words)
            ++start[size_t((w >> shift) & mask) + 1];
        for (size_t d = 1; d < start.size(); ++d)
            start[d] += start[d - 1];
        for (const quint64 w : words)
            spare[start[size_t((w >> shift) & mask)]++] = w;
        words.swap(spare);
        afterPass();
    }
}

inline void radixSortWords(std::vector<quint64>& words, int lowBit, int endBit, int digitBits)
{
    std::vector<quint64> spare(words.size());
    radixSortWords(words, spare, lowBit, endBit, digitBits, [] {});
}

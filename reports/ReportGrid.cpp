#include "reports/ReportGrid.h"

#include "common/RadixSort.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace {

// A whole-number sort key of a cell; the plain decimal texts that the run
// writes are read directly, anything else as the shared comparison reads it.
qint64 wholeKey(QStringView text)
{
    // An optional minus and up to 18 digits, as addWholeCell writes them,
    // cannot overflow and read the same as the general path below.
    const bool negative = !text.isEmpty() && text.front() == u'-';
    const qsizetype digits = text.size() - (negative ? 1 : 0);
    if (digits >= 1 && digits <= 18) {
        qint64 value = 0;
        qsizetype i = negative ? 1 : 0;
        for (; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            if (unit < u'0' || unit > u'9')
                break;
            value = value * 10 + (unit - u'0');
        }
        if (i == text.size())
            return negative ? -value : value;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : Sys().Str2Int(text.toString());
}

// The first twenty characters of a text, case-folded, packed four to a word
// so that two keys compare as the texts' beginnings compare in any letter
// case (a shorter text first). Equal keys leave the order to the whole
// texts. Kept side by side, the keys spare most compares a visit to texts
// spread over the whole grid; twenty characters tell apart most names that
// begin alike (a customer's first and last name).
using PrefixKey = std::array<quint64, 5>;
PrefixKey prefixKey(QStringView text)
{
    PrefixKey key{};
    for (qsizetype i = 0; i < qsizetype(key.size()) * 4; ++i) {
        char16_t unit = 0;
        if (i < text.size()) {
            const QChar c = text[i];
            unit = c.isSurrogate() ? c.unicode() : c.toCaseFolded().unicode();
        }
        key[size_t(i / 4)] = (key[size_t(i / 4)] << 16) | unit;
    }
    return key;
}

// Sorts `items` stably by `less` in runs and merge passes, calling
// pacer.step() for each item placed, so that no stretch of the sort goes
// long without the pacer's say.
template <class Items, class Pacer, class Less>
void pacedStableSort(Items& items, Pacer& pacer, Less less)
{
    constexpr size_t kRun = 4096;
    const size_t n = items.size();
    for (size_t begin = 0; begin < n; begin += kRun) {
        std::stable_sort(items.begin() + qsizetype(begin), items.begin() + qsizetype(std::min(n, begin + kRun)), less);
        pacer.step(kRun);
    }
    Items merged(n);
    for (size_t width = kRun; width < n; width *= 2) {
        size_t out = 0;
        for (size_t low = 0; low < n; low += 2 * width) {
            const size_t middle = std::min(n, low + width);
            const size_t high = std::min(n, low + 2 * width);
            size_t left = low;
            size_t right = middle;
            // The left run wins ties: equal items keep their order.
            while (left < middle && right < high) {
                merged[out++] = less(items[right], items[left]) ? items[right++] : items[left++];
                pacer.step(1);
            }
            while (left < middle)
                merged[out++] = items[left++];
            while (right < high)
                merged[out++] = items[right++];
            pacer.step(0);
        }
        items.swap(merged);
    }
}

// Orders `order` stably by the rows' keys when the keys span less than
// 2^32: each key, less the smallest, is packed above its row's position in
// `order` and the words are radix sorted by the key's bits, 11 at a time,
// which keeps equal keys in the order they had. One pass over contiguous
// words per digit scales with the rows, where comparing keys read through
// row numbers leaves the cache at every step. False, with `order`
// untouched, for keys that span more.
template <class Order, class Pacer>
bool radixSortByKey(Order& order, const std::vector<qint64>& keys, Pacer& pacer)
{
    const size_t n = order.size();
    if (n == 0 || n >= (size_t(1) << 32))
        return n == 0;
    const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
    const quint64 span = quint64(*high) - quint64(*low);
    if (span >= (quint64(1) << 32))
        return false;
    // Both buffers are new memory, whose pages cost most when first
    // touched: they are filled in the paced loop, not made whole at once.
    std::vector<quint64> words;
    std::vector<quint64> spare;
    words.reserve(n);
    spare.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        words.push_back(((quint64(keys[size_t(order[i])]) - quint64(*low)) << 32) | i);
        spare.push_back(0);
        pacer.step();
    }
    int spanBits = 0;
    while (spanBits < 32 && (span >> spanBits) != 0)
        ++spanBits;
    radixSortWords(words, spare, 32, 32 + spanBits, 11, [&pacer, n] { pacer.step(n); });
    // The rows in their new order, put in the sorted words' place first.
    for (size_t i = 0; i < n; ++i) {
        words[i] = quint64(order[quint32(words[i])]);
        pacer.step();
    }
    for (size_t i = 0; i < n; ++i) {
        order[i] = typename Order::value_type(words[i]);
        pacer.step();
    }
    return true;
}

// The distinct texts of a column, each numbered in the order first seen.
// Each slot keeps its text's hash beside its number, so that a look-up
// reads a text of the grid only where the hashes agree: the texts lie far
// apart in the grid's blocks, and comparing one costs a trip to memory.
class DistinctTexts {
public:
    DistinctTexts() : m_slots(1024) {}

    static quint64 hashOf(QStringView text) { return quint64(qHash(text, 0)) | 1; } // 0 marks a free slot
    // Starts bringing the slot where a look-up of `hash` begins into the
    // processor's cache.
    void willFind(quint64 hash) const { __builtin_prefetch(&m_slots[size_t(hash) & (m_slots.size() - 1)]); }

    // The number of `text` (whose hashOf is `hash`), which becomes the next
    // one (its place in `distinct`, where it is added) when the text is new.
    // The views added stay valid while this object lives.
    qint32 find(QStringView text, quint64 hash, std::vector<QStringView>& distinct)
    {
        for (size_t at = size_t(hash) & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.hash == 0) {
                slot = {hash, qint32(distinct.size())};
                distinct.push_back(kept(text));
                if (distinct.size() * 2 > m_slots.size())
                    grow();
                return qint32(distinct.size() - 1);
            }
            if (slot.hash == hash && distinct[size_t(slot.number)] == text)
                return slot.number;
        }
    }

private:
    struct Slot {
        quint64 hash = 0;
        qint32 number = 0;
    };

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.hash == 0)
                continue;
            size_t at = size_t(slot.hash) & (m_slots.size() - 1);
            while (m_slots[at].hash != 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    // The first texts are kept side by side in copies, so that comparing
    // with one reads memory close to the others; past kCopied characters
    // (8 MB, held only while the sort lasts) a text is compared where the
    // grid holds it.
    QStringView kept(QStringView text)
    {
        if (m_copies.empty() || m_copies.back().size() + size_t(text.size()) > kCopyBlock) {
            if (m_copied + size_t(text.size()) > kCopied || size_t(text.size()) > kCopyBlock)
                return text;
            m_copies.emplace_back().reserve(kCopyBlock);
        }
        std::vector<char16_t>& block = m_copies.back();
        const size_t at = block.size();
        block.insert(block.end(), text.utf16(), text.utf16() + text.size());
        m_copied += size_t(text.size());
        return QStringView(block.data() + at, text.size());
    }

    static constexpr size_t kCopyBlock = 64 * 1024; // characters: a block never moves once made
    static constexpr size_t kCopied = size_t(4) << 20;
    std::vector<Slot> m_slots; // a power of two, at most half of them taken
    std::vector<std::vector<char16_t>> m_copies;
    size_t m_copied = 0;
};

} // namespace

// Reports to the progress once ProgressPace::kPauseMs have passed since the last report;
// the clock is read once every kClockEvery steps only.
class ReportGrid::Pacer {
public:
    explicit Pacer(Progress* progress) : m_progress(progress) {}
    void step(size_t items = 1)
    {
        if (m_progress && m_pace.step(items))
            (void)m_progress->report(-1);
    }

private:
    static constexpr size_t kClockEvery = 2048;
    Progress* m_progress;
    ProgressPace m_pace{kClockEvery};
};

void ReportGrid::reset(const QList<Column>& columns)
{
    m_columns = columns;
    m_rowNumberColumn = !columns.isEmpty() && columns.first().data == kRowColumnData;
    m_dataColumns = int(columns.size()) - (m_rowNumberColumn ? 1 : 0);
    m_blocks.clear();
    m_textEnd = 0;
    m_cellEnd.clear();
    m_rowData.clear();
    RowList().swap(m_order);
    RowList().swap(m_rowNumber);
    std::vector<bool>().swap(m_blanked);
    m_blankedColumn = -1;
}

void ReportGrid::completeRow()
{
    const size_t wanted = m_rowData.size() * size_t(m_dataColumns);
    while (m_cellEnd.size() < wanted)
        m_cellEnd.push_back(m_textEnd);
}

void ReportGrid::addRow(qint32 rowData)
{
    completeRow();
    // Rows added after a sort show below the sorted ones.
    if (!m_order.empty())
        m_order.push_back(qint32(m_rowData.size()));
    m_rowData.push_back(rowData);
}

// Room in the blocks for the next cell's `length` characters, its end
// recorded; null when the row takes no more cells or the cell is empty.
char16_t* ReportGrid::nextCell(qsizetype length)
{
    if (m_rowData.empty() || m_cellEnd.size() >= m_rowData.size() * size_t(m_dataColumns))
        return nullptr;
    const quint32 kept = quint32(qMin<qsizetype>(length, kMaxCellLength));
    char16_t* at = nullptr;
    if (kept > 0) {
        quint32 begin = m_textEnd;
        if (begin / kMaxCellLength != (begin + kept - 1) / kMaxCellLength)
            begin = (begin / kMaxCellLength + 1) * kMaxCellLength;
        const size_t block = (begin + kept - 1) / kMaxCellLength;
        // A report of a few rows takes only the pages its texts fill; the
        // blocks after the first have all their pages in place at once.
        while (m_blocks.size() <= block)
            m_blocks.push_back(mapBlock<char16_t>(kMaxCellLength, !m_blocks.empty()));
        at = m_blocks[block].get() + (begin - block * kMaxCellLength);
        m_textEnd = begin + kept;
    }
    m_cellEnd.push_back(m_textEnd);
    return at;
}

void ReportGrid::addCell(QStringView text)
{
    if (char16_t* at = nextCell(text.size()))
        std::memcpy(at, text.utf16(), size_t(qMin<qsizetype>(text.size(), kMaxCellLength)) * sizeof(char16_t));
}

void ReportGrid::addCellBytes(std::string_view win1252)
{
    const qsizetype length = qMin<qsizetype>(qsizetype(win1252.size()), kMaxCellLength);
    if (char16_t* at = nextCell(length))
        fromWin1252(win1252.data(), length, at);
}

void ReportGrid::addJoinedCell(const QStringView* parts, qsizetype count, char16_t separator)
{
    qsizetype length = count > 0 ? count - 1 : 0;
    for (qsizetype i = 0; i < count; ++i)
        length += parts[i].size();
    char16_t* at = nextCell(length);
    if (!at)
        return;
    // As addCell keeps it: the first kMaxCellLength characters.
    const char16_t* const end = at + qMin<qsizetype>(length, kMaxCellLength);
    for (qsizetype i = 0; i < count && at < end; ++i) {
        if (i > 0)
            *at++ = separator;
        const qsizetype n = qMin<qsizetype>(parts[i].size(), end - at);
        // An empty piece may have no characters at all to point to.
        std::copy_n(parts[i].utf16(), n, at);
        at += n;
    }
}

void ReportGrid::addWholeCell(qint64 value)
{
    // Written backwards into a small buffer: no allocation per cell.
    char16_t digits[24];
    char16_t* end = digits + sizeof digits / sizeof digits[0];
    char16_t* p = end;
    quint64 magnitude = value < 0 ? 0ULL - quint64(value) : quint64(value);
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = u'-';
    addCell(QStringView(p, end - p));
}

QStringView ReportGrid::cell(int physicalRow, int dataColumn) const
{
    const size_t index = size_t(physicalRow) * size_t(m_dataColumns) + size_t(dataColumn);
    if (index >= m_cellEnd.size())
        return {};
    const quint32 end = m_cellEnd[index];
    const quint32 previous = index == 0 ? 0 : m_cellEnd[index - 1];
    if (end == previous)
        return {};
    // A cell that did not fit behind the one before starts its block.
    const quint32 block = (end - 1) / kMaxCellLength;
    const quint32 begin = qMax(previous, block * kMaxCellLength);
    return QStringView(m_blocks[block].get() + (begin - block * kMaxCellLength), qsizetype(end - begin));
}

QString ReportGrid::text(int row, int column) const
{
    const qint32 physical = physicalRow(row);
    // Rows added after the numbering or the blanking have neither.
    if (m_rowNumberColumn && column == 0)
        return size_t(physical) < m_rowNumber.size() ? QString::number(m_rowNumber[size_t(physical)]) : QString();
    if (column == m_blankedColumn && size_t(physical) < m_blanked.size() && m_blanked[size_t(physical)])
        return {};
    return cell(physical, column - firstDataColumn()).toString();
}

void ReportGrid::sortBy(int column, Progress* progress)
{
    if (column < 0 || column >= columnCount() || m_rowData.empty())
        return;
    completeRow();
    Pacer pacer(progress);
    const QString type = m_columns.at(column).sortType;
    const int dataColumn = column - firstDataColumn();
    // One key per row, read once, then a stable sort of whole numbers. The
    // keys are new memory, filled in the paced loops rather than made whole
    // first (see radixSortByKey).
    const size_t rows = m_rowData.size();
    std::vector<qint64> keys;
    keys.reserve(rows);
    if (type == QLatin1String("R")) {
        for (size_t r = 0; r < rows; ++r) {
            keys.push_back(r < m_rowNumber.size() ? m_rowNumber[r] : 0);
            pacer.step();
        }
    } else if (type == QLatin1String("I")) {
        for (size_t r = 0; r < rows; ++r) {
            keys.push_back(wholeKey(cell(int(r), dataColumn)));
            pacer.step();
        }
    } else if (type == QLatin1String("D")) {
        QHash<QStringView, qint64> known;
        for (size_t r = 0; r < rows; ++r) {
            const QStringView date = cell(int(r), dataColumn);
            auto it = known.constFind(date);
            if (it == known.constEnd())
                it = known.insert(date, Sys().Str2Date(date.toString()).toJulianDay());
            keys.push_back(it.value());
            pacer.step();
        }
    } else {
        textRanks(dataColumn, keys, pacer);
    }
    // The rows are sorted in a copy of their order, so that whatever the
    // progress lets run meanwhile reads the grid in the order it showed.
    RowList order(m_rowData.size());
    if (m_order.empty())
        std::iota(order.begin(), order.end(), 0);
    else
        std::copy(m_order.begin(), m_order.end(), order.begin());
    if (!radixSortByKey(order, keys, pacer))
        pacedStableSort(order, pacer, [&keys](qint32 a, qint32 b) { return keys[size_t(a)] < keys[size_t(b)]; });
    m_order.swap(order);
}

void ReportGrid::textRanks(int dataColumn, std::vector<qint64>& keys, Pacer& pacer) const
{
    // Rows often repeat a text (a customer's detail on each of its issues):
    // the distinct texts are ordered once, and each row takes its text's rank.
    // The rows' texts lie far apart in the grid, and so do the slots of the
    // distinct texts: a first pass hashes the rows' texts, each fetched a
    // few rows ahead; a second looks each text up, its slot and its text
    // fetched a few rows ahead.
    constexpr size_t kAhead = 16;
    const size_t n = m_rowData.size();
    const auto fetchText = [&](size_t row) {
        const QStringView text = cell(int(row), dataColumn);
        if (!text.isEmpty()) {
            __builtin_prefetch(text.utf16());
            __builtin_prefetch(text.utf16() + text.size() - 1);
        }
    };
    std::vector<quint64> hashes;
    hashes.reserve(n);
    for (size_t r = 0; r < n; ++r) {
        if (r + kAhead < n)
            fetchText(r + kAhead);
        hashes.push_back(DistinctTexts::hashOf(cell(int(r), dataColumn)));
        pacer.step();
    }
    DistinctTexts index; // holds texts that `distinct` shows
    std::vector<QStringView> distinct;
    for (size_t r = 0; r < n; ++r) {
        if (r + kAhead < n) {
            index.willFind(hashes[r + kAhead]);
            fetchText(r + kAhead);
        }
        keys.push_back(index.find(cell(int(r), dataColumn), hashes[r], distinct));
        pacer.step();
    }
    // The distinct texts are sorted as their keys, each beside its number,
    // so that most compares read only what lies next to them.
    struct Entry {
        PrefixKey prefix;
        qint32 number;
    };
    std::vector<Entry> sorted(distinct.size());
    for (size_t i = 0; i < distinct.size(); ++i) {
        sorted[i] = {prefixKey(distinct[i]), qint32(i)};
        pacer.step();
    }
    const auto compare = [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        return distinct[size_t(a.number)].compare(distinct[size_t(b.number)], Qt::CaseInsensitive);
    };
    pacedStableSort(sorted, pacer, [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    std::vector<qint64> rank(distinct.size());
    qint64 current = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && compare(sorted[i - 1], sorted[i]) != 0)
            ++current;
        rank[size_t(sorted[i].number)] = current;
        pacer.step();
    }
    for (qint64& key : keys) {
        key = rank[size_t(key)];
        pacer.step();
    }
}

void ReportGrid::numberRows()
{
    m_rowNumber.assign(m_rowData.size(), 0);
    for (size_t pos = 0; pos < m_rowNumber.size(); ++pos)
        m_rowNumber[size_t(physicalRow(int(pos)))] = qint32(pos + 1);
}

void ReportGrid::blankRepeats(int column, Progress* progress)
{
    if (column < firstDataColumn() || column >= columnCount())
        return;
    completeRow();
    m_blankedColumn = column;
    m_blanked.assign(m_rowData.size(), false);
    Pacer pacer(progress);
    QStringView remembered;
    for (int row = 0; row < rowCount(); ++row) {
        const qint32 physical = physicalRow(row);
        const QStringView value = cell(physical, column - firstDataColumn());
        if (value == remembered)
            m_blanked[size_t(physical)] = true;
        else
            remembered = value;
        pacer.step();
    }
}

qint64 ReportGrid::bytesUsed() const
{
    return qint64(m_blocks.size() * kMaxCellLength * sizeof(char16_t) + m_cellEnd.capacity() * sizeof(quint32)
                  + m_rowData.capacity() * sizeof(qint32) + m_order.capacity() * sizeof(qint32)
                  + m_rowNumber.capacity() * sizeof(qint32) + m_blanked.capacity() / 8);
}

/*
 * Lists the issues of a search. LoadIssues walks the issues table in PSID tag order, from the
 * given product/service when psid is above 0 or else from the top, and adds a row for each record
 * that passes the search. A WordMatcher built once per walk holds the upper-case Windows-1252
 * words. It upper-cases each field's bytes through a 256-entry table and looks for the words in
 * them, so short descriptions and memos are matched as bytes. Category texts are shared through
 * Lookups as rows are added, while customer names are filled in by Lookups::finish() after the
 * walk.
 */
#include "issues/core/IssueSearchCore.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/FieldText.h"
#include "data/TableWalk.h"
#include "xbase/IndexC4.h"
#include "xbase/LetterCase.h"

#include <array>
#include <string_view>

namespace IssueSearchCore {

using Source = IssueListModel::Source;

QStringList headings()
{
    return {QStringLiteral("Short Description"), QStringLiteral("Product/Service"), QStringLiteral("Status"),
            QStringLiteral("Customer")};
}

QList<Source> columns() { return {Source::Own, Source::Shared, Source::Shared, Source::Shared}; }

namespace {

// Each byte's upper case as the engine's UPPER() gives it.
const std::array<char, 256>& upperBytes()
{
    // Built once, on the first call, from upper1252 of each of the 256 byte values; later calls
    // reuse it.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = char(xbase::upper1252(uint8_t(b)));
        return t;
    }();
    return table;
}

} // namespace

WordMatcher::WordMatcher(const QString& text, int type) : m_type(type)
{
    QStringList pieces;
    Sys().StrParse2Array(upperWin1252(Sys().trimBlanks(text)), pieces, QLatin1Char(' '), false);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString word = Sys().trimBlanks(pieces.at(i));
        if (word.isEmpty())
            continue;
        // A word that the code page cannot hold occurs in no stored text;
        // it keeps a byte no text has, so that "?" does not stand in for it.
        std::string bytes = toWin1252(word);
        if (fromWin1252(bytes) != word)
            bytes.assign(1, '\0');
        m_words.push_back(std::move(bytes));
    }
}

QStringList WordMatcher::words() const
{
    QStringList list;
    for (const std::string& word : m_words)
        list.append(fromWin1252(word));
    return list;
}

bool WordMatcher::Matched(const QString& text) const
{
    const std::string bytes = toWin1252(text);
    return matchedBytes(bytes.data(), bytes.size());
}

bool WordMatcher::matchedBytes(const char* data, size_t length) const
{
    if (m_type != 1 && m_type != 2)
        return true;
    const std::array<char, 256>& upper = upperBytes();
    // m_upper is reused from call to call, so a long memo grows it once instead of allocating per
    // field; calls on one matcher must not overlap.
    m_upper.resize(length);
    for (size_t i = 0; i < length; ++i)
        m_upper[i] = upper[static_cast<unsigned char>(data[i])];
    const std::string_view text(m_upper);
    // Type 1 returns at the first word found, type 2 at the first word missing: for words "BUG",
    // "CRASH" over "A CRASH", type 1 is true at CRASH and type 2 is false at BUG.
    for (const std::string& word : m_words) {
        const bool found = text.find(word) != std::string_view::npos;
        if (m_type == 1 && found)
            return true;
        if (m_type == 2 && !found)
            return false;
    }
    // Reached after every word was tried: type 1 found none, type 2 found all; with no words, type
    // 1 gives false and type 2 true.
    return m_type == 2;
}

namespace {

// A memo with no pointer or no length is not matched at all; otherwise its bytes go to the matcher
// with their length, not as a NUL-terminated text.
bool memoMatched(const WordMatcher& matcher, FIELD4* memo)
{
    const char* p = f4memoPtr(memo);
    const uint32_t n = f4memoLenVB(memo);
    return p && n > 0 && matcher.matchedBytes(p, n);
}

} // namespace

Result LoadIssues(DATA4* issues, DATA4* customers, DATA4* categories, const Search& search, IssueListModel& model,
                  const WalkYield& yield)
{
    Result result;
    IssueWalk::Lookups lookups(model, categories, customers);
    const WordMatcher matcher(search.text, search.type);
    TableWalk walk(issues);
    walk.selectTag("PSID");
    FIELD4* rowid = walk.field("rowid");
    FIELD4* shortdesc = walk.field("shortdesc");
    FIELD4* desc = walk.field("desc");
    FIELD4* status = walk.field("status");
    FIELD4* resolution = walk.field("resolution");
    FIELD4* psid = walk.field("psid");
    FIELD4* custid = walk.field("custid");
    walk.tick(IssueWalk::kRecordsBetweenYields, yield);
    // After the fields: a walk that failed above never starts.
    if (search.psid > 0)
        walk.seek(double(search.psid));
    else
        walk.top();
    for (; walk.valid(); walk.next()) {
        // Memos are read only while no earlier field has matched.
        const bool listed = !matcher.hasWords()
            || (search.shortDesc && matcher.matchedBytes(f4ptr(shortdesc), size_t(f4len_v(shortdesc))))
            || (search.desc && memoMatched(matcher, desc)) || (search.resolution && memoMatched(matcher, resolution));
        if (listed) {
            // The cells follow columns(): the own short description, then the product/service and
            // status descriptions from the categories table, and the customer, whose entry is only
            // reserved here.
            model.addRowBytes(qint32(f4long(rowid)),
                              {lookups.category(qint32(f4long(psid))), lookups.category(qint32(f4long(status))),
                               lookups.customer(qint32(f4long(custid)))},
                              trimmedFieldBytes(shortdesc));
        }
    }
    result.walked = walk.rows();
    const bool stopped = walk.stopped();
    result.error = walk.status();
    // The customers' names of the rows listed, even after a stop or a fault.
    lookups.finish(stopped ? WalkYield() : yield);
    return result;
}

} // namespace IssueSearchCore

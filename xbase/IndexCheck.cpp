/*
 * Compares a table's structural index with the table's records and reports each disagreement as
 * one text line. checkIndex flushes the table, holds other writers and runs checkTags. checkTags
 * first checks the tag directory's names and, when given, the wanted definitions. Then, for each
 * tag, it verifies the tree, walks its leaves collecting (key, record) pairs, recomputes the pairs
 * the records give, and compares the two. Page offsets reached by the directory and by every tag
 * tree go into one set, against which the free-page list is checked last.
 */
#include "xbase/IndexCheck.h"

#include "xbase/CdxVerify.h"
#include "xbase/Index.h"
#include "xbase/Table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_set>

namespace xbase {
namespace {

using Pair = std::pair<std::string, uint32_t>;

// Quotes the key with trailing blanks dropped when every byte is 0x20 or above and not 0x7F, so
// bytes from 0x80 up count as text; otherwise the key is shown in hex. For example, "SMITH   "
// gives 'SMITH' and the bytes 0x41 0x01 give 4101. A blank-only or empty key gives '', since
// find_last_not_of returns npos and npos + 1 wraps to 0.
std::string printable(const std::string& key)
{
    std::string out;
    bool text = std::all_of(key.begin(), key.end(), [](char c) { return uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F; });
    if (text) {
        // Built by appending: GCC 12 at -O3 takes "'" + std::string for an
        // overlapping copy (-Wrestrict), a false alarm.
        out.reserve(key.size() + 2);
        out.append(1, '\'').append(key, 0, key.find_last_not_of(' ') + 1).append(1, '\'');
        return out;
    }
    // Two hex digits and the terminator.
    char hex[4];
    for (char c : key) {
        std::snprintf(hex, sizeof hex, "%02X", uint8_t(c));
        out += hex;
    }
    return out;
}

// Every line names the part of the index and the file: "tag NAME: /db/t.cdx: ".
std::string about(Index& index, const std::string& part) { return part + ": " + index.path() + ": "; }

std::string aboutTag(Index& index, const IndexTag& tag) { return about(index, "tag " + tag.name()); }

// How far a walk of a tag got: the pairs in walking order up to the first
// fault, and the leaf it last stood on.
struct Walk {
    // In walking order, not sorted; compare sorts them after checking that order.
    std::vector<Pair> pairs;
    // Stays kNoPage until the walk reaches a leaf.
    uint32_t page = cdx::kNoPage;
};

// Steps from the first entry, appending each key with its record number, and returns at the first
// error. out->pairs and out->page then show how far the walk got, for stopLine. The one
// keyLen-byte buffer is reused; emplace_back copies it into each pair.
Status walk(IndexTag& tag, Walk* out)
{
    cdx::CdxTree& tree = tag.tree();
    cdx::TreePos pos;
    XB_RETURN_IF_ERROR(tree.first(&pos));
    std::string k(tag.keyLen(), '\0');
    while (pos.valid()) {
        out->page = pos.leaf;
        uint32_t recno = 0;
        XB_RETURN_IF_ERROR(tree.entry(pos, reinterpret_cast<uint8_t*>(k.data()), &recno));
        out->pairs.emplace_back(k, recno);
        XB_RETURN_IF_ERROR(tree.next(&pos));
    }
    return Status::ok();
}

// The walk's own status names the file.
std::string stopLine(IndexTag& tag, const Walk& w, const Status& why)
{
    // For example, a walk that collected 37 pairs and last stood on page 4608 gives "walk stopped
    // on index page at 4608 after 37 keys (the last record 12, key 'SMITH')".
    std::string where = "walk stopped before its first key";
    if (!w.pairs.empty())
        where = "walk stopped on index page at " + std::to_string(w.page) + " after " + std::to_string(w.pairs.size())
            + " keys (the last record " + std::to_string(w.pairs.back().second) + ", key "
            + printable(w.pairs.back().first) + ")";
    return "tag " + tag.name() + ": " + where + ": " + why.message();
}

// Reads records 1 to count straight from the data file at headerLength + (r-1)*recLen; with a
// 290-byte header and 50-byte records, record 3 sits at 390. A record that makeKey rejects (its
// FOR expression is false) gives no pair. The result is sorted, so set_difference can use it.
Status expected(Table& table, IndexTag& tag, std::vector<Pair>* out)
{
    uint32_t count = 0;
    XB_RETURN_IF_ERROR(table.recordCount(&count));
    const uint32_t recLen = table.layout().recordLength();
    std::vector<uint8_t> rec(recLen);
    std::string key;
    for (uint32_t r = 1; r <= count; ++r) {
        size_t got = 0;
        XB_RETURN_IF_ERROR(
            table.dataFile().readAt(table.header().headerLength + uint64_t(r - 1) * recLen, rec.data(), recLen, &got));
        // A short read aborts the whole check as corruption, unlike index damage, which only adds
        // lines.
        if (got != recLen)
            return Status::corruption(table.path() + ": record " + std::to_string(r) + " is cut short");
        if (tag.makeKey(rec.data(), &key))
            out->emplace_back(key, r);
    }
    std::sort(out->begin(), out->end());
    return Status::ok();
}

// Missing keys are told only by a walk that went through a sound tree: one
// that stopped, or was led astray, has not seen what lies past the fault.
void tellMissing(const std::string& prefix, const std::vector<Pair>& missing, size_t held, size_t wanted,
                 bool treeSound, std::vector<std::string>* problems)
{
    if (treeSound) {
        for (const Pair& p : missing)
            problems->push_back(prefix + "record " + std::to_string(p.second) + " missing, key " + printable(p.first));
    } else if (!missing.empty()) {
        problems->push_back(prefix + "the walk met " + std::to_string(held) + " of the " + std::to_string(wanted)
                            + " keys the table gives; missing keys are not counted over a damaged tree");
    }
}

// Reports pairs out of walking order, then pairs no record gives, then duplicate keys in a unique
// tag, then missing pairs. Missing pairs are reported only for a non-unique tag whose walk
// finished. A unique tag holds one record per key while want lists every record, so its absent
// pairs are expected. held is sorted in place, as set_difference requires.
void compare(const std::string& prefix, IndexTag& tag, std::vector<Pair>& held, const std::vector<Pair>& want,
             bool walkFinished, bool treeSound, std::vector<std::string>* problems)
{
    // Pairs order by key, then record. A pair not strictly above the one before, including an
    // exact repeat, counts as out of order.
    for (size_t i = 1; i < held.size(); ++i)
        if (held[i] <= held[i - 1])
            problems->push_back(prefix + "record " + std::to_string(held[i].second) + " out of order, key "
                                + printable(held[i].first));
    std::sort(held.begin(), held.end());
    const bool unique = tag.options() & cdx::kOptUnique;
    std::vector<Pair> missing, extra;
    std::set_difference(want.begin(), want.end(), held.begin(), held.end(), std::back_inserter(missing));
    std::set_difference(held.begin(), held.end(), want.begin(), want.end(), std::back_inserter(extra));
    for (const Pair& p : extra)
        problems->push_back(prefix + "record " + std::to_string(p.second) + " extra, key " + printable(p.first));
    // held is sorted by now, so equal keys sit side by side; three records under one key give two
    // lines.
    for (size_t i = 0; unique && i + 1 < held.size(); ++i)
        if (held[i].first == held[i + 1].first)
            problems->push_back(prefix + "key " + printable(held[i].first) + " held twice in a unique tag");
    if (!unique && walkFinished)
        tellMissing(prefix, missing, held.size(), want.size(), treeSound, problems);
}

// Pages on the free-page list must be used by nothing else.
void checkFreeList(Index& index, const std::unordered_set<uint32_t>& used, std::vector<std::string>* problems)
{
    // A failure to read the list becomes a line, and the loop still checks whatever free holds.
    std::vector<uint32_t> free;
    const Status s = index.file().read([&] { return index.file().freePages(&free); });
    if (!s.isOk())
        problems->push_back("free-page list: " + s.message());
    for (uint32_t page : free)
        if (used.count(page))
            problems->push_back(about(index, "free-page list") + "page " + std::to_string(page) + " is in use");
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Accepts 1 to 10 ASCII letters, digits or underscores that do not start with a digit. LAST_NAME
// passes; 1ST and the 13-character CUSTOMER_NAME fail.
bool isTagName(const std::string& name)
{
    if (name.empty() || name.size() > 10 || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The directory: names that are names, each once, and when the caller knows
// what the index must hold, exactly those tags.
void checkDirectory(Index& index, const std::vector<TagDefinition>* wanted, std::vector<std::string>* problems)
{
    const std::string directory = about(index, "tag directory");
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < index.tagCount(); ++i) {
        const IndexTag& tag = *index.tag(i);
        if (!isTagName(tag.name()))
            problems->push_back(directory + printable(tag.name()) + " is not a tag name");
        // Compared in upper case, so Name and NAME count as one name listed twice.
        if (!seen.insert(upper(tag.name())).second)
            problems->push_back(directory + "tag " + tag.name() + " is listed twice");
        if (!wanted)
            continue;
        // A directory tag whose name no wanted definition shares, case aside, gets one line and no
        // expression checks.
        const auto want = std::find_if(wanted->begin(), wanted->end(),
                                       [&](const TagDefinition& d) { return upper(d.name) == upper(tag.name()); });
        if (want == wanted->end()) {
            problems->push_back(directory + printable(tag.name()) + " is not a tag of this table");
            continue;
        }
        const TagDefinition have = tag.definition();
        // Compared as upper-cased text, so upper(name) matches UPPER(NAME), but NAME+CITY differs
        // from NAME + CITY.
        if (upper(have.keyExpr) != upper(want->keyExpr))
            problems->push_back(aboutTag(index, tag) + "key expression " + have.keyExpr + ", wanted " + want->keyExpr);
        if (upper(have.forExpr) != upper(want->forExpr))
            problems->push_back(aboutTag(index, tag) + "FOR expression " + have.forExpr + ", wanted " + want->forExpr);
    }
    // seen holds every directory name, including those flagged above, so a wanted name is missing
    // only if no tag bears it at all.
    if (wanted)
        for (const TagDefinition& d : *wanted)
            if (!seen.count(upper(d.name)))
                problems->push_back(directory + "tag " + upper(d.name) + " is missing");
}

Status checkTags(Table& table, Index* index, const std::vector<TagDefinition>* wanted,
                 std::vector<std::string>* problems)
{
    checkDirectory(*index, wanted, problems);
    // The page at 0 and the one after it belong to the directory tree's header. This mirrors the
    // two pages each tag's header claims below.
    std::unordered_set<uint32_t> used = {0, cdx::kPageSize};
    cdx::TreeStats dir;
    const Status dirStatus = index->file().read([&] {
        // The directory is itself a tree at offset 0 whose 10-byte keys are names filled with
        // 0x20. Only when it verifies do its pages join used.
        return cdx::verifyTree(&index->file(), cdx::TreeShape{0, 10, 0x20, {}}, &dir);
    });
    if (dirStatus.isOk())
        used.insert(dir.pageOffsets.begin(), dir.pageOffsets.end());
    else
        problems->push_back("tag directory: " + dirStatus.message());
    for (size_t i = 0; i < index->tagCount(); ++i) {
        IndexTag& tag = *index->tag(i);
        std::vector<Pair> want;
        cdx::TreeStats stats;
        const Status sound = index->file().read([&] { return cdx::verifyTree(&index->file(), tag.shape(), &stats); });
        if (!sound.isOk())
            problems->push_back("tag " + tag.name() + ": " + sound.message());
        // A tag's header page and the page after it are in use even when the tree fails to verify.
        used.insert({tag.shape().header, tag.shape().header + cdx::kPageSize});
        used.insert(stats.pageOffsets.begin(), stats.pageOffsets.end());
        Walk w;
        const Status walked = index->file().read([&] {
            // w is reset inside the read, so each run of the body starts from an empty walk.
            w = Walk();
            return walk(tag, &w);
        });
        if (!walked.isOk())
            problems->push_back(stopLine(tag, w, walked));
        // Only a failure to read the table returns an error here; every index fault above was
        // turned into a line.
        XB_RETURN_IF_ERROR(expected(table, tag, &want));
        // walked.isOk() says the walk reached the end, and sound.isOk() says the tree verified;
        // tellMissing needs both before it names missing records.
        compare(aboutTag(*index, tag), tag, w.pairs, want, walked.isOk(), sound.isOk(), problems);
    }
    checkFreeList(*index, used, problems);
    return Status::ok();
}

} // namespace

// Flushes first so pending keys are in the file, then holds other writers for the whole check.
// releaseWriters runs whether or not checkTags failed, and the check's own error takes precedence
// over a release error.
Status checkIndex(Table& table, std::vector<std::string>* problems, const std::vector<TagDefinition>* wanted)
{
    Index* index = Index::of(table);
    // With no index, *problems is left untouched.
    if (!index)
        return Status::ok();
    XB_RETURN_IF_ERROR(table.flush());
    XB_RETURN_IF_ERROR(table.holdWriters());
    Status s = checkTags(table, index, wanted, problems);
    Status r = table.releaseWriters();
    return s.isOk() ? r : s;
}

} // namespace xbase

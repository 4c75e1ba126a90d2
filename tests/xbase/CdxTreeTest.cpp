/*
 * Checks one index tag in a fresh file against a sorted set of (key, record number) pairs, across
 * several key widths, padding bytes, insert orders and amounts of duplication. TreeFixture routes
 * each insert and remove through the file's write wrapper and mirrors it in the model, then checks
 * that the reported added or removed flag matches the model. verify runs the structural checker,
 * compares the pair count and walks the leaves in both directions. probe compares lowerBound with
 * the model's lower_bound. The test fills, churns, empties and refills the tree, and checks depth
 * and file size along the way.
 */
#include "xbase/CdxTree.h"
#include "xbase/CdxBuilder.h"
#include "xbase/CdxVerify.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

using namespace xbase;
using namespace xbase::cdx;

namespace {

enum class Order { Ascending, Descending, Random };

struct TreeConfig {
    const char* name;
    uint16_t keyLen;
    uint8_t fill;
    Order order;
    int count;
    // Keys repeat every distinct values, so with 37 the values 3 and 40 give the same key but
    // different record numbers (4 and 41).
    int distinct; // distinct key values; fewer than count gives duplicates
    int churn;    // random inserts and removes after the first fill
};

using Pair = std::pair<std::string, uint32_t>;

// One tag in a fresh index file, with an in-memory model to compare against.
class TreeFixture {
public:
    explicit TreeFixture(const TreeConfig& c) : m_config(c)
    {
        std::vector<TagImage> tags(1);
        tags[0].name = "T";
        tags[0].header.keyLen = c.keyLen;
        tags[0].fill = c.fill;
        m_path = m_dir.fileStd(QStringLiteral("t.cdx"));
        EXPECT_TRUE(writeCdx(Env::standard(), m_path, tags).isOk());
        CdxFile::Options o;
        o.cacheNodes = 64; // small, so pages are read back from the file
        EXPECT_TRUE(CdxFile::open(Env::standard(), m_path, o, &m_file).isOk());
        m_tree = std::make_unique<CdxTree>(m_file.get(), TreeShape{0x600, c.keyLen, c.fill, {}});
    }

    // Keys are built so leaves hold long shared prefixes and long runs of padding, and wide keys
    // still differ in the middle.
    std::string key(int value) const
    {
        // Long runs of shared prefixes and of padding, as real keys have.
        std::string k = std::to_string(value % m_config.distinct);
        // Numbers are zero-padded to six digits and keep only their last keyLen characters, so
        // with keyLen 4 the value 123 becomes "000123" and then "0123".
        k = std::string(k.size() < 6 ? 6 - k.size() : 0, '0') + k;
        if (k.size() > m_config.keyLen)
            k = k.substr(k.size() - m_config.keyLen);
        k.resize(m_config.keyLen, char(m_config.fill));
        // For keyLen 20 and value 40 with 37 distinct keys, the key is "000003" padded with
        // spaces, with byte 10 set to 'b' (40 % 3 is 1).
        if (m_config.keyLen > 12)
            k[m_config.keyLen / 2] = char('a' + value % 3);
        return k;
    }

    void insert(const std::string& k, uint32_t recno)
    {
        // A pair already present must come back as not added, because std::set::insert reports
        // false for it as well.
        bool added = false;
        ASSERT_TRUE(m_file->write([&] { return m_tree->insert(bytes(k), recno, &added); }).isOk());
        EXPECT_EQ(added, m_model.insert({k, recno}).second);
    }

    void remove(const std::string& k, uint32_t recno)
    {
        // Removing a pair that is absent must report false, which matches erase returning 0.
        bool removed = false;
        ASSERT_TRUE(m_file->write([&] { return m_tree->remove(bytes(k), recno, &removed); }).isOk());
        EXPECT_EQ(removed, m_model.erase({k, recno}) == 1);
    }

    void verify()
    {
        TreeStats stats;
        Status s = m_file->read([&] { return verifyTree(m_file.get(), m_tree->shape(), &stats); });
        ASSERT_TRUE(s.isOk()) << s.toString();
        ASSERT_EQ(stats.pairs, m_model.size());
        m_maxDepth = std::max(m_maxDepth, stats.depth);
        m_depth = stats.depth;
        // The backward walk must give the model in reverse order, so both leaf links are checked
        // and not just the forward one.
        EXPECT_EQ(walk(true), std::vector<Pair>(m_model.begin(), m_model.end()));
        EXPECT_EQ(walk(false), std::vector<Pair>(m_model.rbegin(), m_model.rend()));
    }

    void probe(const std::string& k, uint32_t recno)
    {
        TreePos pos;
        Pair found;
        ASSERT_TRUE(m_file
                        ->read([&] {
                            XB_RETURN_IF_ERROR(m_tree->lowerBound(bytes(k), recno, &pos));
                            return pos.valid() ? entry(pos, &found) : Status::ok();
                        })
                        .isOk());
        // std::pair orders by key and then by record number, so the model's lower_bound finds the
        // first pair at or after (k, recno), as the tree's lowerBound must.
        auto it = m_model.lower_bound({k, recno});
        ASSERT_EQ(pos.valid(), it != m_model.end());
        if (pos.valid()) {
            EXPECT_EQ(found, *it);
        }
    }

    size_t fileSize() const { return size_t(std::filesystem::file_size(m_path)); }
    std::set<Pair>& model() { return m_model; }
    size_t maxDepth() const { return m_maxDepth; }
    size_t depth() const { return m_depth; }

private:
    static const uint8_t* bytes(const std::string& k) { return reinterpret_cast<const uint8_t*>(k.data()); }

    // Copies the entry's key bytes into a string of exactly keyLen bytes, so it can be compared
    // with the model's padded keys.
    Status entry(const TreePos& pos, Pair* out)
    {
        std::string k(m_config.keyLen, '\0');
        XB_RETURN_IF_ERROR(m_tree->entry(pos, reinterpret_cast<uint8_t*>(k.data()), &out->second));
        out->first = k;
        return Status::ok();
    }

    std::vector<Pair> walk(bool forward)
    {
        std::vector<Pair> out;
        EXPECT_TRUE(m_file
                        ->read([&] {
                            TreePos pos;
                            XB_RETURN_IF_ERROR(forward ? m_tree->first(&pos) : m_tree->last(&pos));
                            while (pos.valid()) {
                                Pair p;
                                XB_RETURN_IF_ERROR(entry(pos, &p));
                                out.push_back(p);
                                XB_RETURN_IF_ERROR(forward ? m_tree->next(&pos) : m_tree->prev(&pos));
                            }
                            return Status::ok();
                        })
                        .isOk());
        return out;
    }

    TreeConfig m_config;
    bmtest::TempFolder m_dir;
    std::string m_path;
    std::unique_ptr<CdxFile> m_file;
    std::unique_ptr<CdxTree> m_tree;
    std::set<Pair> m_model;
    size_t m_maxDepth = 0;
    size_t m_depth = 0;
};

class CdxTreeTest : public ::testing::TestWithParam<TreeConfig> {};

TEST_P(CdxTreeTest, GrowsAndShrinksInStepWithAModel)
{
    const TreeConfig& c = GetParam();
    TreeFixture t(c);
    // The seed depends on the configuration, so each configuration always replays the same
    // sequence.
    std::mt19937 rng(c.keyLen * 7919 + c.count);
    std::vector<int> values(size_t(c.count));
    for (int i = 0; i < c.count; ++i)
        values[size_t(i)] = c.order == Order::Descending ? c.count - i : i;
    if (c.order == Order::Random)
        std::shuffle(values.begin(), values.end(), rng);
    for (int i = 0; i < c.count; ++i) {
        t.insert(t.key(values[size_t(i)]), uint32_t(values[size_t(i)] + 1));
        // Checks the tree after each quarter of the fill. count/4 is at least 200 for every
        // configuration, so the modulus is never zero.
        if (i % (c.count / 4) == 0)
            t.verify();
    }
    t.verify();
    for (int i = 0; i < c.churn; ++i) {
        // Values are drawn from twice the filled range, so about half of the inserts add new
        // pairs, and removes often miss and must report so.
        const int v = int(rng() % uint32_t(c.count * 2));
        if (rng() % 2)
            t.insert(t.key(v), uint32_t(v + 1));
        else
            t.remove(t.key(v), uint32_t(v + 1));
        if (i % 50 == 0)
            t.probe(t.key(int(rng() % uint32_t(c.count))), rng() % uint32_t(c.count));
    }
    t.verify();
    const size_t grown = t.fileSize();
    std::vector<Pair> all(t.model().begin(), t.model().end());
    std::shuffle(all.begin(), all.end(), rng);
    for (size_t i = 0; i < all.size(); ++i) {
        t.remove(all[i].first, all[i].second);
        // The +1 keeps the interval at least 1 even when fewer than three pairs remain.
        if (i % (all.size() / 3 + 1) == 0)
            t.verify();
    }
    t.verify();
    // The tree must have reached at least three levels at some check, and once empty it must
    // shrink back to a single level.
    EXPECT_GE(t.maxDepth(), 3u);
    EXPECT_EQ(t.depth(), 1u);
    // Freed pages are used again rather than growing the file.
    for (int i = 0; i < c.count; ++i)
        t.insert(t.key(i), uint32_t(i + 1));
    t.verify();
    // Refilling with count pairs must reuse freed pages, so the file may grow by at most 4096
    // bytes beyond its largest size.
    EXPECT_LE(t.fileSize(), grown + 4096);
}

// Each configuration's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Configurations, CdxTreeTest,
    ::testing::Values(TreeConfig{"narrow_binary_ascending", 4, 0x00, Order::Ascending, 6000, 1 << 30, 2000},
                      TreeConfig{"numeric_random", 8, 0x00, Order::Random, 6000, 1 << 30, 3000},
                      TreeConfig{"char_descending", 10, 0x20, Order::Descending, 4000, 1 << 30, 2000},
                      TreeConfig{"char_duplicates", 20, 0x20, Order::Random, 5000, 37, 3000},
                      TreeConfig{"wide_keys_random", 100, 0x20, Order::Random, 1500, 1 << 30, 1000},
                      TreeConfig{"widest_keys_duplicates", 240, 0x20, Order::Random, 800, 11, 800}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

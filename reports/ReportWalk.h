#pragma once

#include "common/Progress.h"
#include "reports/OpenTables.h"
#include "reports/ReportGrid.h"
#include "reports/ShownDates.h"
#include "reports/clsRepDefParser.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// One walk of a report run: the five tables opened once, the columns and
// criteria resolved to fields once, and the lookups of the run (category,
// user and customer texts, shown dates) cached for its length. The tables
// are closed when the object goes.
class ReportWalk {
public:
    ReportWalk(const clsRepDefParser& definition, ReportGrid& grid);
    ~ReportWalk();
    ReportWalk(const ReportWalk&) = delete;
    ReportWalk& operator=(const ReportWalk&) = delete;

    // Opens the tables and picks the main table by the report type; false
    // after the opener's message or "Invalid report type!".
    bool open(const QString& reportType);
    QString defaultTag() const { return m_defaultTag; }
    bool mainHasTag(const QString& name) const;

    // Walks the main table in the order of `tag` (all records), or only the
    // records whose key under it is `key`, appending a grid row for each
    // record that passes. False after a run-time error (shown).
    bool walk(const QString& tag, std::optional<qint32> key, Progress& progress);
    const QString& walkedTag() const { return m_walkedTag; }
    qint64 visited() const { return m_visited; }
    bool cancelled() const { return m_cancelled; }
    // After the walk: lets go of the run's lookups and then closes the
    // tables one at a time, reporting to `progress` before and after each
    // step. The walk is over for good.
    void release(Progress& progress);

private:
    enum class Kind { Empty, Text, Category, Whole, Customer, Date, User, Products };
    struct Cell {
        Kind kind = Kind::Empty;
        FIELD4* field = nullptr;
    };
    enum class Test { None, Category, Owns };
    struct Criterion {
        Test test = Test::None;
        bool isNot = false;
        qint32 value = 0;
        FIELD4* field = nullptr;
    };

    void resolveColumns();
    void resolveCriteria();
    bool passes(qint32 rowid);
    void addRow(qint32 rowid);
    QStringView cellText(const Cell& cell, qint32 rowid);
    QStringView productsText(qint32 custId);
    void addLoadedProducts(qint32 custId);
    void loadProducts(Progress& progress);
    void loadCustomers(Progress& progress);
    const QString& cached(QHash<qint32, QString>& cache, qint32 id, Kind kind);
    QStringView categoryText(qint32 id);

    const clsRepDefParser& m_definition;
    ReportGrid& m_grid;
    OpenTables m_open; // closes the tables below
    DATA4* m_issues = nullptr;
    DATA4* m_customers = nullptr;
    DATA4* m_users = nullptr;
    DATA4* m_categories = nullptr;
    DATA4* m_customerPs = nullptr;
    DATA4* m_main = nullptr;
    QString m_mainFile;
    QString m_defaultTag;
    QList<Cell> m_cells;
    QList<Criterion> m_criteria;
    QHash<qint32, QString> m_categoryTexts, m_userTexts, m_customerTexts;
    struct ListedText {
        QString text;
        bool known = false;
    };
    std::vector<ListedText> m_categoryList; // by category identifier, the small ones
    ShownDates m_dates;
    // Every customer's products/services, read once for a walk of all
    // records: each product/service as its place in the list of their
    // distinct texts, end to end in customer order, and by customer
    // identifier where its run begins and ends (both 0 for none).
    struct ProductSpan {
        quint32 begin = 0;
        quint32 end = 0;
    };
    static constexpr qint32 kMaxProductsId = 1 << 22;
    std::vector<quint32> m_productItems;
    std::vector<QString> m_productNames;
    std::vector<ProductSpan> m_productSpans;
    bool m_productsLoaded = false;
    std::vector<QStringView> m_parts; // a row's products/services
    QString m_scratch;
    QString m_walkedTag;
    qint64 m_visited = 0;
    bool m_cancelled = false;
    // The walk reports to its progress as often as the grid's steps after
    // it do, and at its first row; it reads the clock once every kClockEvery
    // records only (a record takes well under a microsecond, a clock read a
    // good part of one).
    static constexpr size_t kClockEvery = 64;
    ProgressPace m_pace{kClockEvery};
};

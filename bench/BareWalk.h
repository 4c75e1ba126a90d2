#pragma once

// The bare engine walk that the report and walk benches set their figures
// against: a table walked in its selected tag's order, reading fields, and
// naming each distinct customer once.

#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <vector>

namespace bench {

// The fields a customer's detail is made of.
inline constexpr const char* kCustomerFields[] = {"firstname", "lastname",   "company",    "address1", "address2",
                                                  "city",      "state",      "postalcode", "country",  "workphone",
                                                  "homephone", "mobilphone", "faxphone"};

// Whether customer `id` (above 0) is met for the first time; marks it met.
inline bool firstMeeting(std::vector<bool>& met, long id)
{
    if (size_t(id) >= met.size())
        met.resize(size_t(id) * 2, false);
    if (met[size_t(id)])
        return false;
    met[size_t(id)] = true;
    return true;
}

// Walks `table` from the top in its selected order and reads each field of
// `numbers` as a number and of `texts` as bytes. With `custid`, each
// distinct customer it names is sought once in `customers` (its rowid tag
// selected) and the fields of `detail` read. Gives the rows walked.
inline long long walkRows(DATA4* table, const std::vector<FIELD4*>& numbers, const std::vector<FIELD4*>& texts,
                          FIELD4* custid, DATA4* customers, const std::vector<FIELD4*>& detail, long* sum)
{
    std::vector<bool> named;
    long long count = 0;
    for (int rc = d4top(table); rc == 0; rc = d4skip(table, 1)) {
        ++count;
        for (FIELD4* f : numbers)
            *sum += f4long(f);
        for (FIELD4* f : texts)
            *sum += f4ptr(f)[0];
        const long id = custid ? f4long(custid) : 0;
        if (id <= 0 || !firstMeeting(named, id))
            continue;
        if (d4seekDouble(customers, double(id)) == 0)
            for (FIELD4* f : detail)
                *sum += f4ptr(f)[0];
    }
    return count;
}

} // namespace bench

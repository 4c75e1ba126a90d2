/*
 * Declares the field lists of the record types and the table that binds each type name to its
 * writer fields, its stamp flag and its reader fields. A type's writer and reader may list
 * different fields, or the same fields in another order, and some types have only one side.
 * recordType walks kRecordTypes in order and returns the first entry whose name matches exactly,
 * case included. The other three functions hand out the static arrays as spans, which stay valid
 * for the whole run.
 */
#include "data/Schema.h"

#include <array>

namespace Schema {
namespace {

// clang-format off
constexpr std::array kCustomerWrites{
    KindField{"custno", fkText},     KindField{"firstname", fkText},  KindField{"lastname", fkText},
    KindField{"company", fkText},    KindField{"custcat", fkWhole},   KindField{"salutation", fkText},
    KindField{"title", fkText},      KindField{"address1", fkText},   KindField{"address2", fkText},
    KindField{"city", fkText},       KindField{"state", fkWhole},     KindField{"postalcode", fkText},
    KindField{"country", fkWhole},   KindField{"workphone", fkText},  KindField{"homephone", fkText},
    KindField{"mobilphone", fkText}, KindField{"faxphone", fkText},   KindField{"emailname", fkText},
    KindField{"emailname2", fkText}, KindField{"notes", fkMemo},      KindField{"contacts", fkMemo},
    KindField{"custom1", fkText},    KindField{"custom2", fkText}};
// The same fields with the memos last.
constexpr std::array kCustomerReads{
    KindField{"custno", fkText},     KindField{"firstname", fkText},  KindField{"lastname", fkText},
    KindField{"company", fkText},    KindField{"custcat", fkWhole},   KindField{"salutation", fkText},
    KindField{"title", fkText},      KindField{"address1", fkText},   KindField{"address2", fkText},
    KindField{"city", fkText},       KindField{"state", fkWhole},     KindField{"postalcode", fkText},
    KindField{"country", fkWhole},   KindField{"workphone", fkText},  KindField{"homephone", fkText},
    KindField{"mobilphone", fkText}, KindField{"faxphone", fkText},   KindField{"emailname", fkText},
    KindField{"emailname2", fkText}, KindField{"custom1", fkText},    KindField{"custom2", fkText},
    KindField{"notes", fkMemo},      KindField{"contacts", fkMemo}};

// A new customer row is written from the three name fields only, with the stamp.
constexpr std::array kNewCustomerWrites{KindField{"firstname", fkText}, KindField{"lastname", fkText},
                                        KindField{"company", fkText}};

// Serves as both the writer and the reader list of "_ps", so both sides share one field order.
constexpr std::array kPsFields{
    KindField{"custid", fkWhole},   KindField{"psid", fkWhole},     KindField{"shortdesc", fkText},
    KindField{"custom1", fkText},   KindField{"custom2", fkText},   KindField{"dateinit", fkDate},
    KindField{"dateterm", fkDate},  KindField{"contno", fkText},    KindField{"trackno", fkText},
    KindField{"conttype", fkWhole}, KindField{"contdur", fkWhole},  KindField{"notes", fkMemo}};

// Issue writes place custom1 and custom2 right after shortdesc.
constexpr std::array kIssueWrites{
    KindField{"custid", fkWhole},     KindField{"psid", fkWhole},       KindField{"shortdesc", fkText},
    KindField{"custom1", fkText},     KindField{"custom2", fkText},     KindField{"assignedto", fkWhole},
    KindField{"priority", fkWhole},   KindField{"status", fkWhole},     KindField{"issuecat", fkWhole},
    KindField{"submitdt", fkDate},    KindField{"responsedt", fkDate},  KindField{"resolvedt", fkDate},
    KindField{"desc", fkMemo},        KindField{"resolution", fkMemo}};
// The same fields as kIssueWrites, with custom1 and custom2 moved to the end.
constexpr std::array kIssueReads{
    KindField{"custid", fkWhole},     KindField{"psid", fkWhole},       KindField{"shortdesc", fkText},
    KindField{"assignedto", fkWhole}, KindField{"priority", fkWhole},   KindField{"status", fkWhole},
    KindField{"issuecat", fkWhole},   KindField{"submitdt", fkDate},    KindField{"responsedt", fkDate},
    KindField{"resolvedt", fkDate},   KindField{"desc", fkMemo},        KindField{"resolution", fkMemo},
    KindField{"custom1", fkText},     KindField{"custom2", fkText}};

// Issue actions have a writer without the last-edit stamp and no reader; duration is the only
// fkDecimal field among the record types.
constexpr std::array kIssueActionWrites{
    KindField{"issueid", fkWhole}, KindField{"date", fkDate},      KindField{"action", fkWhole},
    KindField{"perfby", fkWhole},  KindField{"desc", fkText},      KindField{"duration", fkDecimal},
    KindField{"notes", fkMemo}};

// Template writes carry no customer id, unlike issue writes.
constexpr std::array kTemplateWrites{
    KindField{"psid", fkWhole},       KindField{"shortdesc", fkText},  KindField{"custom1", fkText},
    KindField{"custom2", fkText},     KindField{"assignedto", fkWhole}, KindField{"priority", fkWhole},
    KindField{"status", fkWhole},     KindField{"issuecat", fkWhole},  KindField{"desc", fkMemo},
    KindField{"resolution", fkMemo}};
// Reads one field more than kTemplateWrites writes: name, which this writer never sets.
constexpr std::array kTemplateReads{
    KindField{"psid", fkWhole},       KindField{"shortdesc", fkText},  KindField{"assignedto", fkWhole},
    KindField{"priority", fkWhole},   KindField{"status", fkWhole},    KindField{"issuecat", fkWhole},
    KindField{"desc", fkMemo},        KindField{"resolution", fkMemo}, KindField{"custom1", fkText},
    KindField{"custom2", fkText},     KindField{"name", fkText}};

// password is written by the user writer itself, and only for a new row.
constexpr std::array kUserWrites{
    KindField{"login", fkText},     KindField{"password", fkText}, KindField{"firstname", fkText},
    KindField{"lastname", fkText},  KindField{"dept", fkText},     KindField{"useractive", fkText},
    KindField{"usertype", fkText},  KindField{"perm", fkText},     KindField{"note", fkMemo}};
// The reader returns the stored password too, in a different order from kUserWrites.
constexpr std::array kUserReads{
    KindField{"login", fkText},     KindField{"password", fkText}, KindField{"useractive", fkText},
    KindField{"usertype", fkText},  KindField{"perm", fkText},     KindField{"firstname", fkText},
    KindField{"lastname", fkText},  KindField{"dept", fkText},     KindField{"note", fkMemo}};

// Changes only the password of a user row, with the last-edit stamp.
constexpr std::array kSetPwdWrites{KindField{"password", fkText}};

// Used for both writing and reading report definitions; two of the four fields are memos.
constexpr std::array kRptDefFields{KindField{"title", fkText}, KindField{"type", fkText},
                                   KindField{"def", fkMemo}, KindField{"notes", fkMemo}};

// The last-edit stamp holds the user as a whole number, the date as "YYYYMMDD" and the time as
// "hh:mm:ss"; the "_lastedit" type reads it but has no writer.
constexpr std::array kLastEditFields{KindField{"lastmodby", fkWhole}, KindField{"lastmoddt", fkDate},
                                     KindField{"lastmodtm", fkTime}};

// The under-edit mark, written and read by "_lockinfo" without a stamp.
constexpr std::array kLockInfoFields{KindField{"underedit", fkWhole}, KindField{"edtstation", fkText}};

// In the order in which the writers are tried; names compare exactly.
const RecordType kRecordTypes[] = {
    {"_userinfo", kUserWrites, true, kUserReads},
    {"_setpwd", kSetPwdWrites, true, {}},
    {"_lockinfo", kLockInfoFields, false, kLockInfoFields},
    {"_newcustomer", kNewCustomerWrites, true, {}},
    {"_customer", kCustomerWrites, true, kCustomerReads},
    {"_ps", kPsFields, true, kPsFields},
    {"_issue", kIssueWrites, true, kIssueReads},
    {"_issuetemplate", kTemplateWrites, true, kTemplateReads},
    {"_rptdef", kRptDefFields, true, kRptDefFields},
    {"_issueaction", kIssueActionWrites, false, {}},
    {"_lastedit", {}, false, kLastEditFields},
};
// clang-format on

} // namespace

const RecordType* recordType(const QString& name)
{
    // The comparison is exact and case-sensitive, so "_Customer" finds nothing.
    for (const RecordType& rt : kRecordTypes)
        if (name == QLatin1String(rt.name))
            return &rt;
    return nullptr;
}

// The span covers all eleven entries in declaration order.
std::span<const RecordType> allRecordTypes() { return kRecordTypes; }
std::span<const KindField> lastEditFields() { return kLastEditFields; }
std::span<const KindField> lockInfoFields() { return kLockInfoFields; }

} // namespace Schema

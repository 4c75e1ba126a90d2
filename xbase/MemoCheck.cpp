/*
 * Checks the memo pointers of every record against the memo file while other writers are held off.
 * The table is flushed and its writers held, then each record from 1 to the record count is
 * visited and each memo field's pointer is passed to the memo file's block-header check. Faults
 * become lines of text in *problems; only failures to read the table become the returned status.
 */
#include "xbase/MemoCheck.h"

#include "xbase/Field.h"
#include "xbase/MemoFile.h"
#include "xbase/Table.h"

namespace xbase {
namespace {

// The fault of one memo pointer of the current record, or "" when it is sound.
std::string memoFault(Table& table, Field& field)
{
    uint32_t block = 0;
    Status s = field.memoBlock(&block);
    if (!s.isOk())
        return s.message();
    // Block 0 is an empty memo, so there is nothing to check.
    if (block == 0)
        return {};
    MemoFile* memo = table.memoFile();
    if (!memo)
        return table.path() + ": memo pointer " + std::to_string(block) + " in a table without a memo file";
    uint32_t type = 0, length = 0;
    // blockHeader rejects blocks inside the header and memos that run past the end of the file;
    // only the type is left to judge here.
    s = memo->blockHeader(block, &type, &length);
    if (!s.isOk())
        return s.message();
    if (type > MemoFile::kLastType)
        return memo->path() + ": memo at block " + std::to_string(block) + " has type " + std::to_string(type)
            + ", which no memo has";
    return {};
}

Status checkRecords(Table& table, std::vector<std::string>* problems)
{
    std::vector<Field*> memos;
    for (size_t i = 0; i < table.fieldCount(); ++i)
        if (table.field(i)->isMemo())
            memos.push_back(table.field(i));
    // Without memo fields the memo header is not checked either.
    if (memos.empty())
        return Status::ok();
    if (MemoFile* memo = table.memoFile()) {
        const Status header = memo->checkHeader();
        if (!header.isOk())
            problems->push_back(header.message());
    }
    uint32_t count = 0;
    XB_RETURN_IF_ERROR(table.recordCount(&count));
    for (uint32_t r = 1; r <= count; ++r) {
        // Each field's memoBlock reads from the record this positions the table on.
        XB_RETURN_IF_ERROR(table.go(r));
        for (Field* f : memos) {
            const std::string fault = memoFault(table, *f);
            if (!fault.empty())
                problems->push_back("record " + std::to_string(r) + ", field " + f->name() + ": " + fault);
        }
    }
    return Status::ok();
}

} // namespace

Status checkMemos(Table& table, std::vector<std::string>* problems)
{
    XB_RETURN_IF_ERROR(table.flush());
    XB_RETURN_IF_ERROR(table.holdWriters());
    Status s = checkRecords(table, problems);
    // Writers are released even when the check failed, so a read error never leaves them held;
    // that error outranks the release's status.
    Status r = table.releaseWriters();
    return s.isOk() ? r : s;
}

} // namespace xbase

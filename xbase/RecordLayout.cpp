/*
 * Turns field descriptors to and from a table header and answers questions about them. decode
 * reads 32-byte descriptors from offset 32 until a terminator byte; build takes descriptors from a
 * caller and also checks names and duplicates. Both run check on each field and lay the fields end
 * to end after the deletion byte, then assignNullBits hands out bits of the _NullFlags field.
 * encode writes the descriptors back with these computed offsets.
 */
#include "xbase/RecordLayout.h"

#include "xbase/Coding.h"

#include <algorithm>
#include <cctype>

namespace xbase {
namespace {

// Where the field descriptors stand in a table file: never change.
constexpr size_t kDescriptorSize = 32;
constexpr size_t kFirstDescriptor = 32;

bool isTerminator(uint8_t b) { return b == 0x0D || b == 0x00; }

std::string upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// The stored length every reader relies on for the fixed-width types; 0 when
// the type takes any length.
int requiredLength(char type)
{
    switch (type) {
    case 'D': return 8;
    case 'L': return 1;
    case 'I': return 4;
    case 'B':
    case 'Y':
    case 'T': return 8;
    default: return 0;
    }
}

// The types fields have in FoxPro and Visual FoxPro tables; any other type
// byte is a damaged descriptor, whose field no reader knows how to read.
bool isKnownType(char type)
{
    // Any type byte not in this list is rejected by check.
    static constexpr std::string_view kTypes = "CNFDLMGWPIBYTVQ0";
    return kTypes.find(type) != std::string_view::npos;
}

std::string typeText(char type)
{
    const auto byte = static_cast<unsigned char>(type);
    // Printable ASCII is shown as itself and any other byte as two hex digits, e.g. "0x07" or
    // "0xC3".
    if (std::isgraph(byte) && byte < 0x80)
        return std::string(1, type);
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("0x") + kHex[byte >> 4] + kHex[byte & 15];
}

FieldDescriptor decodeDescriptor(const uint8_t* p, bool visualFoxPro)
{
    FieldDescriptor f;
    size_t n = 0;
    // The name takes at most 11 bytes and stops at the first zero: "PRICE" followed by zeros gives
    // 5 characters.
    while (n < 11 && p[n] != 0)
        ++n;
    f.name.assign(reinterpret_cast<const char*>(p), n);
    f.type = char(p[11]);
    f.length = p[16];
    f.decimals = p[17];
    // Only Visual FoxPro headers carry flags; elsewhere they are 0, so no field is nullable and
    // none gets a null bit.
    f.flags = visualFoxPro ? p[18] : 0;
    return f;
}

} // namespace

Status RecordLayout::check(const FieldDescriptor& f, const std::string& fileName)
{
    if (f.name.empty())
        return Status::corruption(fileName + ": a field descriptor has no name");
    if (f.length == 0)
        return Status::corruption(fileName + ": field " + f.name + " has length 0");
    if (!isKnownType(f.type))
        return Status::corruption(fileName + ": field " + f.name + " has type " + typeText(f.type)
                                  + ", which no field has");
    // A memo pointer of 4 bytes belongs to Visual FoxPro files, 10 digits to
    // FoxPro 2.x; both appear in the wild, so either is accepted for memos.
    if (f.isMemo() && (f.length == 4 || f.length == 10))
        return Status::ok();
    const int required = requiredLength(f.type);
    // A D field of length 6 fails here; types with requiredLength 0, such as C and N, take any
    // non-zero length.
    if (required != 0 && f.length != required)
        return Status::corruption(fileName + ": field " + f.name + " of type " + std::string(1, f.type) + " has length "
                                  + std::to_string(f.length));
    return Status::ok();
}

Status RecordLayout::decode(const uint8_t* header, size_t headerLength, uint32_t recordLength, bool visualFoxPro,
                            const std::string& fileName, RecordLayout* out)
{
    RecordLayout layout;
    size_t pos = kFirstDescriptor;
    uint32_t offset = 1;
    // The loop stops at a terminator or at the header's end; a descriptor cut short by the
    // header's end is corruption.
    while (pos < headerLength && !isTerminator(header[pos])) {
        if (pos + kDescriptorSize > headerLength)
            return Status::corruption(fileName + ": field descriptors run past the header");
        FieldDescriptor f = decodeDescriptor(header + pos, visualFoxPro);
        XB_RETURN_IF_ERROR(check(f, fileName));
        // Offsets come from the lengths: fields of 10, 8 and 1 bytes get offsets 1, 11 and 19,
        // leaving offset at 20.
        f.offset = offset;
        offset += f.length;
        layout.m_fields.push_back(std::move(f));
        pos += kDescriptorSize;
    }
    if (layout.m_fields.empty())
        return Status::corruption(fileName + ": the table has no fields");
    // offset is the bytes the fields need, deletion byte included. A stated length of 19 fails for
    // the example above, while a longer one is kept as stated.
    if (offset > recordLength)
        return Status::corruption(fileName + ": record length " + std::to_string(recordLength)
                                  + " does not hold the fields (" + std::to_string(offset) + " bytes)");
    layout.m_recordLength = recordLength;
    layout.assignNullBits();
    *out = std::move(layout);
    return Status::ok();
}

bool RecordLayout::isFieldName(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // "_ID2" passes, while "2ID", "" and any name of 11 characters fail.
    return !name.empty() && name.size() <= 10 && letter(name[0])
        && std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

Status RecordLayout::build(std::vector<FieldDescriptor> fields, const std::string& fileName, RecordLayout* out)
{
    RecordLayout layout;
    uint32_t offset = 1;
    for (FieldDescriptor& f : fields) {
        // Names are upper-cased first, so they are stored in upper case and compared that way.
        f.name = upper(f.name);
        if (!isFieldName(f.name))
            return Status::invalidArgument(fileName + ": invalid field name \"" + f.name + "\"");
        if (layout.find(f.name))
            return Status::invalidArgument(fileName + ": field " + f.name + " appears twice");
        XB_RETURN_IF_ERROR(check(f, fileName));
        f.offset = offset;
        offset += f.length;
        layout.m_fields.push_back(std::move(f));
    }
    if (layout.m_fields.empty())
        return Status::invalidArgument(fileName + ": a table needs at least one field");
    // Built layouts are exactly as long as their fields plus the deletion byte.
    layout.m_recordLength = offset;
    layout.assignNullBits();
    *out = std::move(layout);
    return Status::ok();
}

void RecordLayout::encode(std::vector<uint8_t>* out) const
{
    for (const FieldDescriptor& f : m_fields) {
        uint8_t d[kDescriptorSize] = {};
        // Names longer than 10 bytes are cut to 10, and the bytes after the name stay zero.
        std::copy_n(f.name.begin(), std::min<size_t>(f.name.size(), 10), d);
        d[11] = uint8_t(f.type);
        // The computed offset goes little-endian into bytes 12 to 15.
        coding::putU32LE(d + 12, f.offset);
        d[16] = f.length;
        d[17] = f.decimals;
        d[18] = f.flags;
        out->insert(out->end(), d, d + kDescriptorSize);
    }
    out->push_back(0x0D);
}

bool RecordLayout::hasMemo() const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [](const FieldDescriptor& f) { return f.isMemo(); });
}

std::optional<size_t> RecordLayout::find(std::string_view name) const
{
    // Called per field and row by the data store: no copies.
    auto same = [name](const std::string& stored) {
        if (stored.size() != name.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i) {
            const auto a = static_cast<unsigned char>(stored[i]);
            const auto b = static_cast<unsigned char>(name[i]);
            if (a == b)
                continue;
            // Names are ASCII as a rule: their letters pair up without the
            // locale's table.
            if (a < 0x80 && b < 0x80) {
                // OR 0x20 folds ASCII upper case to lower, and the folded byte must be a letter,
                // so '@' and '`', which also differ only in that bit, still compare unequal.
                if ((a | 0x20) != (b | 0x20) || (a | 0x20) < 'a' || (a | 0x20) > 'z')
                    return false;
            } else if (std::toupper(a) != std::toupper(b)) {
                return false;
            }
        }
        return true;
    };
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (same(m_fields[i].name))
            return i;
    return std::nullopt;
}

const FieldDescriptor* RecordLayout::nullFlags() const
{
    for (const FieldDescriptor& f : m_fields)
        if (f.type == '0')
            return &f;
    return nullptr;
}

void RecordLayout::assignNullBits()
{
    const FieldDescriptor* flags = nullFlags();
    if (!flags)
        return;
    // A variable-length field's length bit comes first, then its null bit.
    const int available = flags->length * 8;
    int next = 0;
    for (FieldDescriptor& f : m_fields) {
        // A nullable V field gets varLengthBit 0 and nullBit 1, and a nullable C field after it
        // gets nullBit 2.
        if ((f.type == 'V' || f.type == 'Q') && next < available)
            f.varLengthBit = next++;
        // _NullFlags itself never gets a null bit, even when flagged nullable.
        if (f.isNullable() && f.type != '0' && next < available)
            f.nullBit = next++;
    }
}

} // namespace xbase

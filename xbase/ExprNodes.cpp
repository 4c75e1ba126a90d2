/*
 * Supplies the leaf and single-operand nodes of an expression tree: constants, field references
 * that decode a field's raw bytes from a record, .NOT., unary minus, and three-valued .AND. and
 * .OR.. The make functions wrap each node in a NodePtr; makeField refuses memo fields and fields
 * of type '0' by returning null. Each node takes its nullable flag from its operands when built,
 * and eval fills the caller's ExprValue from the record bytes.
 */
#include "xbase/ExprNode.h"

#include "xbase/Coding.h"
#include "xbase/KeyCodec.h"
#include "xbase/NumberText.h"

#include <algorithm>
#include <cstring>

namespace xbase::expr {
namespace {

class Constant final : public Node {
public:
    explicit Constant(const ExprValue& v) : Node(v.type, v.text.size()), m_value(v) {}
    // The number is written even when the constant is not numeric; only the return value says
    // whether it is usable.
    bool constantNumber(double* out) const override
    {
        *out = m_value.number;
        return m_value.type == ExprType::Numeric;
    }
    void eval(const uint8_t*, ExprValue* out) const override { *out = m_value; }

private:
    ExprValue m_value;
};

// nullFlags: offset of the _NullFlags field in the record, or -1.
bool readBit(const uint8_t* record, int nullFlags, int bit)
{
    // Bit b lives in byte nullFlags + b / 8, at position b % 8 counting from the low bit: bit 10
    // is bit 2 of the second byte. A negative offset or bit reads as not set.
    return nullFlags >= 0 && bit >= 0 && ((record[size_t(nullFlags) + size_t(bit) / 8] >> (bit % 8)) & 1);
}

// Type letters not listed here are read as text.
ExprType fieldType(char t)
{
    switch (t) {
    case 'N':
    case 'F':
    case 'I':
    case 'B':
    case 'Y': return ExprType::Numeric;
    case 'D': return ExprType::Date;
    case 'T': return ExprType::DateTime;
    case 'L': return ExprType::Logical;
    default: return ExprType::Character;
    }
}

class FieldRef final : public Node {
public:
    FieldRef(const FieldDescriptor& f, const FieldDescriptor* nullFlags)
        : Node(fieldType(f.type), f.length), m_f(f), m_nullFlags(nullFlags ? int(nullFlags->offset) : -1)
    {
        // A field may be NULL only if it says so and the table has a null-flags field to record
        // it.
        setNullable(f.isNullable() && nullFlags);
    }
    bool isIntegerField() const override { return m_f.type == 'I'; }

    void eval(const uint8_t* record, ExprValue* out) const override
    {
        const uint8_t* p = record + m_f.offset;
        out->type = type();
        out->null = readBit(record, m_nullFlags, m_f.nullBit);
        switch (m_f.type) {
        case 'N':
        // N and F fields hold numbers as text.
        case 'F': out->number = number::parse(reinterpret_cast<const char*>(p), m_f.length); break;
        case 'I': out->number = double(int32_t(coding::getU32LE(p))); break;
        case 'B': out->number = coding::getDoubleLE(p); break;
        // Y holds a signed 64-bit integer scaled by 10000: a stored 12345 reads as 1.2345.
        case 'Y': out->number = double(int64_t(coding::getU64LE(p))) / 10000.0; break;
        case 'D':
            // A date that cannot be read becomes 0.
            if (!key::julianFromDtos(reinterpret_cast<const char*>(p), m_f.length, &out->number))
                out->number = 0;
            break;
        case 'T': {
            // Two 32-bit words: a day number and milliseconds into the day. Day 2451545 with
            // 43200000 ms gives 2451545.5; both zero means an empty value, 0.
            const int32_t day = int32_t(coding::getU32LE(p)), ms = int32_t(coding::getU32LE(p + 4));
            out->number = day == 0 && ms == 0 ? 0.0 : day + ms / 86400000.0;
            break;
        }
        // strchr would match a zero byte against the string's terminator, hence the separate check
        // of p[0].
        case 'L': out->logical = std::strchr("TtYy", p[0]) != nullptr && p[0] != 0; break;
        default: out->text.assign(reinterpret_cast<const char*>(p), textLength(record)); break;
        }
    }

private:
    size_t textLength(const uint8_t* record) const
    {
        // For V and Q fields whose length bit is set, the last byte holds the length in use,
        // capped at length - 1: with length 10 and a last byte of 4, four bytes are read.
        if ((m_f.type == 'V' || m_f.type == 'Q') && readBit(record, m_nullFlags, m_f.varLengthBit))
            return std::min<size_t>(record[m_f.offset + m_f.length - 1], m_f.length - 1u);
        return m_f.length;
    }

    FieldDescriptor m_f;
    int m_nullFlags;
};

class Not final : public Node {
public:
    explicit Not(NodePtr a) : Node(ExprType::Logical, 0), m_a(std::move(a)) { setNullable(m_a->nullable()); }
    void eval(const uint8_t* r, ExprValue* out) const override
    {
        // A NULL operand keeps its null flag; the flipped logical is then ignored by callers that
        // check null.
        m_a->eval(r, out);
        out->logical = !out->logical;
    }

private:
    NodePtr m_a;
};

class Negate final : public Node {
public:
    explicit Negate(NodePtr a) : Node(ExprType::Numeric, 0), m_a(std::move(a)) { setNullable(m_a->nullable()); }
    void eval(const uint8_t* r, ExprValue* out) const override
    {
        m_a->eval(r, out);
        out->number = -out->number;
    }

private:
    NodePtr m_a;
};

// Three-valued: a NULL side decides nothing when the other side decides.
class Logic final : public Node {
public:
    Logic(bool isAnd, NodePtr a, NodePtr b)
        : Node(ExprType::Logical, 0), m_and(isAnd), m_a(std::move(a)), m_b(std::move(b))
    {
        setNullable(m_a->nullable() || m_b->nullable());
    }
    void eval(const uint8_t* r, ExprValue* out) const override
    {
        ExprValue b;
        m_a->eval(r, out);
        // A known left side decides alone when it is .F. under .AND. or .T. under .OR.; b is then
        // never evaluated.
        if (!out->null && out->logical != m_and)
            return; // .F. .AND. x, .T. .OR. x
        m_b->eval(r, &b);
        // A deciding right side wins even over a NULL left side: NULL .AND. .F. is .F..
        if (!b.null && b.logical != m_and) {
            *out = b;
            return;
        }
        // Neither side decided, so the result is .T. for .AND. and .F. for .OR., NULL if either
        // side was: NULL .AND. .T. is NULL.
        out->null = out->null || b.null;
        out->logical = m_and;
    }

private:
    bool m_and;
    NodePtr m_a, m_b;
};

} // namespace

NodePtr makeConstant(const ExprValue& v) { return std::make_unique<Constant>(v); }

NodePtr makeField(const RecordLayout& layout, size_t index)
{
    const FieldDescriptor& f = layout.field(index);
    if (f.isMemo() || f.type == '0')
        return nullptr;
    return std::make_unique<FieldRef>(f, layout.nullFlags());
}

NodePtr makeNot(NodePtr arg) { return std::make_unique<Not>(std::move(arg)); }
NodePtr makeNegate(NodePtr arg) { return std::make_unique<Negate>(std::move(arg)); }
NodePtr makeLogic(bool isAnd, NodePtr a, NodePtr b)
{
    return std::make_unique<Logic>(isAnd, std::move(a), std::move(b));
}

} // namespace xbase::expr

/*
 * Compiles index expression text into a typed node tree for a given record layout. Parser pulls
 * tokens from the Lexer one at a time, keeping the next unconsumed token in m_tok, and each
 * grammar level builds nodes through the expr make functions, which check the operand types. A
 * failure returns null up through every level, and fail records only the first message, so the
 * error names the earliest problem found. Expr::compile wraps the root together with its text;
 * Expr's other methods pass through to the root node.
 */
#include "xbase/Expr.h"
#include "xbase/ExprLexer.h"
#include "xbase/ExprNode.h"

#include <cctype>
#include <cstdlib>

namespace xbase {
namespace {

using expr::Lexer;
using expr::NodePtr;
using expr::Tok;
using expr::Token;
using expr::upper;

// Recursive descent, loosest binding first: .OR., .AND., .NOT., comparison,
// + and -, * and /, unary minus, primaries.
class Parser {
public:
    // Reading the first token here keeps m_tok on the next unconsumed token from the start.
    Parser(const std::string& text, const RecordLayout& layout) : m_lexer(text), m_layout(layout) { advance(); }

    NodePtr parse()
    {
        NodePtr n = orExpr();
        // A complete expression followed by more tokens, as in "A B", is an error.
        if (n && m_tok.kind != Tok::End)
            return fail("unexpected \"" + m_tok.text + "\"");
        return n;
    }
    const std::string& error() const { return m_error; }

private:
    void advance() { m_tok = m_lexer.next(); }
    bool isOp(const char* op) const { return m_tok.kind == Tok::Op && m_tok.text == op; }
    NodePtr fail(const std::string& msg)
    {
        // Later calls made while failures unwind keep the first message.
        if (m_error.empty())
            m_error = msg;
        return nullptr;
    }

    NodePtr orExpr()
    {
        NodePtr a = andExpr();
        while (a && m_tok.kind == Tok::Or) {
            advance();
            NodePtr b = andExpr();
            // logic returns null, with its message recorded, when an operand is not logical.
            a = b ? logic(false, std::move(a), std::move(b)) : nullptr;
        }
        return a;
    }
    NodePtr andExpr()
    {
        NodePtr a = notExpr();
        while (a && m_tok.kind == Tok::And) {
            advance();
            NodePtr b = notExpr();
            a = b ? logic(true, std::move(a), std::move(b)) : nullptr;
        }
        return a;
    }
    NodePtr logic(bool isAnd, NodePtr a, NodePtr b)
    {
        if (a->type() != ExprType::Logical || b->type() != ExprType::Logical)
            return fail(std::string(isAnd ? ".AND." : ".OR.") + " needs logical values");
        return expr::makeLogic(isAnd, std::move(a), std::move(b));
    }
    NodePtr notExpr()
    {
        if (m_tok.kind != Tok::Not)
            return comparison();
        advance();
        NodePtr a = notExpr();
        if (a && a->type() != ExprType::Logical)
            return fail(".NOT. needs a logical value");
        return a ? expr::makeNot(std::move(a)) : nullptr;
    }
    NodePtr comparison()
    {
        NodePtr a = additive();
        static const char* const ops[] = {"=", "==", "<>", "!=", "<", ">", "<=", ">=", "$"};
        for (const char* op : ops) {
            // Only one comparison is taken: in A < B < C the second "<" is left in m_tok, and an
            // enclosing level reports it as unexpected or as a missing ).
            if (a && isOp(op)) {
                // The lexer gives "!=" as its own text; it is renamed "<>", which '#' already
                // arrives as.
                const std::string name = std::string(op) == "!=" ? "<>" : op;
                advance();
                NodePtr b = additive();
                // A null operand means the failure is already recorded.
                if (!b)
                    return nullptr;
                NodePtr n = expr::makeCompare(name, std::move(a), std::move(b));
                return n ? std::move(n) : fail("cannot compare these values with " + name);
            }
        }
        return a;
    }
    NodePtr additive() { return arithmetic(&Parser::multiplicative, "+", "-"); }
    NodePtr multiplicative() { return arithmetic(&Parser::unary, "*", "/"); }
    // One left-associative level of arithmetic over operands parsed by `next`.
    NodePtr arithmetic(NodePtr (Parser::*next)(), const char* op1, const char* op2)
    {
        NodePtr a = (this->*next)();
        while (a && (isOp(op1) || isOp(op2))) {
            // Both operators of a level are one character long.
            const char op = m_tok.text[0];
            advance();
            NodePtr b = (this->*next)();
            if (!b)
                return nullptr;
            a = expr::makeArithmetic(op, std::move(a), std::move(b));
            if (!a)
                return fail(std::string("cannot apply ") + op + " to these values");
        }
        return a;
    }
    NodePtr unary()
    {
        if (isOp("-")) {
            advance();
            // Unary minus nests, so "--3" parses as 3.
            NodePtr a = unary();
            if (a && a->type() != ExprType::Numeric)
                return fail("- needs a number");
            return a ? expr::makeNegate(std::move(a)) : nullptr;
        }
        // A leading "+" is skipped with no type check.
        if (isOp("+"))
            advance();
        return primary();
    }
    NodePtr primary()
    {
        Token t = m_tok;
        switch (t.kind) {
        case Tok::Number:
            advance();
            // strtod reads only the number at the start of the token: "1.2.3" gives 1.2.
            return expr::makeConstant(ExprValue::ofNumber(std::strtod(t.text.c_str(), nullptr)));
        case Tok::String: advance(); return expr::makeConstant(ExprValue::ofText(t.text));
        case Tok::True: advance(); return expr::makeConstant(ExprValue::ofLogical(true));
        case Tok::False: advance(); return expr::makeConstant(ExprValue::ofLogical(false));
        case Tok::LParen: {
            advance();
            NodePtr n = orExpr();
            if (n && m_tok.kind != Tok::RParen)
                return fail("missing )");
            advance();
            return n;
        }
        // A name followed by "(" is a function, looked up in upper case; any other name is a
        // field.
        case Tok::Name: advance(); return m_tok.kind == Tok::LParen ? call(upper(t.text)) : field(t.text);
        case Tok::End: return fail("expression ends too early");
        default: return fail("unexpected \"" + t.text + "\"");
        }
    }
    NodePtr field(const std::string& name)
    {
        auto index = m_layout.find(name);
        // Tables of a database container keep long field names in the
        // container and the first ten characters in the table.
        if (!index && name.size() > 10)
            index = m_layout.find(name.substr(0, 10));
        // Both the full name and its first ten characters were not found.
        if (!index)
            return fail("no field " + name);
        NodePtr n = expr::makeField(m_layout, *index);
        // makeField returns null for memo fields and fields of type '0'.
        return n ? std::move(n) : fail("field " + name + " cannot be used in an index expression");
    }
    NodePtr call(const std::string& name)
    {
        // An empty argument list, as in DELETED(), skips the loop.
        advance(); // (
        std::vector<NodePtr> args;
        // Each argument is a full expression; the text ending inside the list fails in primary
        // with "expression ends too early".
        while (m_tok.kind != Tok::RParen) {
            NodePtr a = orExpr();
            if (!a)
                return nullptr;
            args.push_back(std::move(a));
            if (m_tok.kind == Tok::Comma)
                advance();
            else if (m_tok.kind != Tok::RParen)
                return fail("missing ) after the arguments of " + name);
        }
        advance();
        std::string error;
        NodePtr n = expr::makeCall(name, std::move(args), &error);
        return n ? std::move(n) : fail(error);
    }

    Lexer m_lexer;
    const RecordLayout& m_layout;
    Token m_tok;
    std::string m_error;
};

} // namespace

Expr::Expr(std::string text, std::unique_ptr<expr::Node> root) : m_text(std::move(text)), m_root(std::move(root)) {}
Expr::~Expr() = default;

Status Expr::compile(const std::string& text, const RecordLayout& layout, std::unique_ptr<Expr>* out)
{
    Parser parser(text, layout);
    NodePtr root = parser.parse();
    // On failure *out is left as it was.
    if (!root)
        return Status::invalidArgument("index expression \"" + text + "\": " + parser.error());
    out->reset(new Expr(text, std::move(root)));
    return Status::ok();
}

ExprType Expr::type() const { return m_root->type(); }
size_t Expr::width() const { return m_root->width(); }
bool Expr::nullable() const { return m_root->nullable(); }
bool Expr::isIntegerField() const { return m_root->isIntegerField(); }
void Expr::eval(const uint8_t* record, ExprValue* out) const { m_root->eval(record, out); }

bool Expr::isTrue(const uint8_t* record) const
{
    ExprValue v;
    m_root->eval(record, &v);
    // A NULL or non-logical result counts as false.
    return v.type == ExprType::Logical && !v.null && v.logical;
}

} // namespace xbase

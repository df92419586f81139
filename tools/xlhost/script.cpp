/*
 * Reads a workbook script into a list of statements, accepting only a small, fixed set of VBScript
 * forms. Each line passes through tokenize and then a cursor, with which the parse functions try
 * one form after another by its leading words. A line must match a form completely, and the first
 * one that does not ends the reading with its line number. Whether variables and sheets exist is
 * left to the code that runs the statements; only syntax and number ranges are settled here.
 */
#include "xlhost/script.h"

#include <charconv>
#include <cstddef>

#include "platform/textfile.h"
#include "protocol/text.h"

namespace tabulix::xlhost {

namespace {

// Cells accepts positions from 1 up to these limits. A larger one makes the whole line fail, so no
// such statement reaches the host.
constexpr int max_row = 1048576;
constexpr int max_column = 16384;
constexpr std::size_t max_line_length = 1 << 20;

enum class token_kind { name, number, text, symbol };

struct token {
    token_kind kind;
    std::string text;  // name (lower case), digits of a number, literal text, or the symbol
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits a line into names, unsigned numbers, string literals and the symbols
// ( ) , = . -
bool tokenize(std::string_view line, std::vector<token>& tokens, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (is_letter(c)) {
            std::string name;
            // Lower case here makes keywords and variables independent of case throughout. String
            // literals keep theirs.
            while (i < line.size() && (is_letter(line[i]) || is_digit(line[i]) || line[i] == '_'))
                name += ascii_lower(line[i++]);
            tokens.push_back({token_kind::name, name});
        } else if (is_digit(c)) {
            std::string digits;
            while (i < line.size() && is_digit(line[i]))
                digits += line[i++];
            // The point joins the number only when a digit follows. "1.5" is one token, while "1."
            // becomes a number and a symbol.
            if (i + 1 < line.size() && line[i] == '.' && is_digit(line[i + 1])) {
                digits += line[i++];
                while (i < line.size() && is_digit(line[i]))
                    digits += line[i++];
            }
            tokens.push_back({token_kind::number, digits});
        } else if (c == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    error = "string literal without its closing double quote";
                    return false;
                }
                if (line[i] == '"') {
                    // Two quotes inside a literal stand for one: "say ""hi""" yields say "hi". The
                    // pair must be tested before the closing quote, or the literal would end too
                    // early.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += line[i++];
            }
            tokens.push_back({token_kind::text, text});
        } else if (c == '(' || c == ')' || c == ',' || c == '=' || c == '.' || c == '-') {
            tokens.push_back({token_kind::symbol, std::string(1, c)});
            ++i;
        } else {
            // Ends the line's parsing for everything outside the accepted set, including the
            // apostrophe that starts a VBScript comment.
            error = "unexpected character";
            return false;
        }
    }
    return true;
}

// Walks through the tokens of one line; every test consumes its token only
// when it matches.
class cursor {
public:
    // Keeps a reference, so the token list must outlive the cursor and stay unchanged.
    explicit cursor(const std::vector<token>& tokens) : tokens_(tokens) {}

    bool at_end() const { return pos_ == tokens_.size(); }

    bool word(std::string_view lower_case)
    {
        if (at_end() || tokens_[pos_].kind != token_kind::name || tokens_[pos_].text != lower_case)
            return false;
        ++pos_;
        return true;
    }

    bool symbol(char c)
    {
        if (at_end() || tokens_[pos_].kind != token_kind::symbol || tokens_[pos_].text[0] != c)
            return false;
        ++pos_;
        return true;
    }

    bool name(std::string& out)
    {
        if (at_end() || tokens_[pos_].kind != token_kind::name)
            return false;
        out = tokens_[pos_++].text;
        return true;
    }

    bool text(std::string& out)
    {
        if (at_end() || tokens_[pos_].kind != token_kind::text)
            return false;
        out = tokens_[pos_++].text;
        return true;
    }

    // A whole number without sign or point, within 1..limit.
    bool whole_number(int& out, int limit)
    {
        if (at_end() || tokens_[pos_].kind != token_kind::number)
            return false;
        const std::string& digits = tokens_[pos_].text;
        int value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at a point and reports overflow, so "2.0" and "99999999999" are both
        // refused, as is 0. The token is then left in place for another test.
        if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > limit)
            return false;
        out = value;
        ++pos_;
        return true;
    }

    // A number with an optional leading minus.
    bool number(double& out)
    {
        const std::size_t start = pos_;
        // The minus is a token of its own, so "-1.5" takes two steps. If no number follows, the
        // position goes back and the minus is not lost.
        const bool negative = symbol('-');
        if (at_end() || tokens_[pos_].kind != token_kind::number) {
            pos_ = start;
            return false;
        }
        const std::string& digits = tokens_[pos_].text;
        double value = 0.0;
        // from_chars ignores the locale, so the decimal point is read the same way on every
        // system.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            pos_ = start;
            return false;
        }
        out = negative ? -value : value;
        ++pos_;
        return true;
    }

    // A string literal or a variable's name.
    bool argument(text_argument& out)
    {
        if (text(out.text)) {
            out.is_variable = false;
            return true;
        }
        if (name(out.text)) {
            out.is_variable = true;
            return true;
        }
        return false;
    }

private:
    const std::vector<token>& tokens_;
    std::size_t pos_ = 0;
};

// Set target = ...
bool parse_set(cursor& in, statement& out)
{
    if (!in.name(out.target) || !in.symbol('='))
        return false;
    // Tested before a general name is taken; otherwise wscript would be read as the variable that
    // holds the object.
    if (in.word("wscript")) {
        out.kind = statement_kind::create_application;
        return in.symbol('.') && in.word("createobject") && in.symbol('(') && in.text(out.argument.text) &&
               in.symbol(')');
    }
    if (!in.name(out.object) || !in.symbol('.'))
        return false;
    if (in.word("workbooks")) {
        if (!in.symbol('.'))
            return false;
        if (in.word("add")) {
            out.kind = statement_kind::add_workbook;
            return true;
        }
        // The kind may be set before the rest has been checked, here and in the other parse
        // functions. That does no harm because a false return makes the caller drop the statement.
        out.kind = statement_kind::open_workbook;
        return in.word("open") && in.symbol('(') && in.argument(out.argument) && in.symbol(')');
    }
    if (in.word("sheets")) {
        if (!in.symbol('('))
            return false;
        if (in.text(out.argument.text))
            out.kind = statement_kind::sheet_by_name;
        else if (in.whole_number(out.index, 1 << 30))
            out.kind = statement_kind::sheet_by_index;
        else
            return false;
        return in.symbol(')');
    }
    out.kind = statement_kind::active_workbook;
    return in.word("activeworkbook");
}

// object.Cells(row, column).Value = ... or .Select
bool parse_cells(cursor& in, statement& out)
{
    // "ws.Cells(2, 3).Value = "x"" arrives here after the word cells and gives row 2, column 3.
    // Both must be literal whole numbers; variables are not accepted.
    if (!in.symbol('(') || !in.whole_number(out.row, max_row) || !in.symbol(',') ||
        !in.whole_number(out.column, max_column) || !in.symbol(')') || !in.symbol('.'))
        return false;
    if (in.word("select")) {
        out.kind = statement_kind::select_cell;
        return true;
    }
    if (!in.word("value") || !in.symbol('='))
        return false;
    if (in.text(out.argument.text)) {
        out.kind = statement_kind::set_text;
        return true;
    }
    out.kind = statement_kind::set_number;
    return in.number(out.number);
}

bool parse_tokens(cursor& in, statement& out)
{
    // The keywords are tried before a general name, so option, dim, set and wscript cannot serve
    // as variables at the start of a line.
    if (in.word("option")) {
        out.kind = statement_kind::option_explicit;
        return in.word("explicit");
    }
    if (in.word("dim")) {
        out.kind = statement_kind::declare;
        do {
            std::string name;
            if (!in.name(name))
                return false;
            out.names.push_back(name);
        } while (in.symbol(','));
        return true;
    }
    if (in.word("set")) {
        return parse_set(in, out);
    }
    if (in.word("wscript")) {
        out.kind = statement_kind::quit_script;
        return in.symbol('.') && in.word("quit");
    }
    if (!in.name(out.object))
        return false;
    if (in.symbol('=')) {
        out.kind = statement_kind::assign_text;
        // The first name was read as an object before the equals sign showed that it is a target,
        // so it is moved over. Only a string literal may follow.
        out.target = out.object;
        out.object.clear();
        return in.text(out.argument.text);
    }
    if (!in.symbol('.'))
        return false;
    if (in.word("cells"))
        return parse_cells(in, out);
    if (in.word("saveas")) {
        out.kind = statement_kind::save_as;
        return in.symbol('(') && in.argument(out.argument) && in.symbol(')');
    }
    // Words are compared as whole tokens, so save does not match saveas and the order of these two
    // tests is free.
    if (in.word("save")) {
        out.kind = statement_kind::save;
        return true;
    }
    if (in.word("close")) {
        out.kind = statement_kind::close;
        return true;
    }
    out.kind = statement_kind::quit;
    return in.word("quit");
}

}  // namespace

line_result parse_line(std::string_view line, statement& out, std::string& error)
{
    std::vector<token> tokens;
    if (!tokenize(line, tokens, error))
        return line_result::error;
    if (tokens.empty())
        return line_result::empty;
    // Clears what an earlier line may have left, since the parse functions set only the fields
    // their form needs.
    out = statement{};
    cursor in(tokens);
    // The end check catches extra words after a complete form, such as "book.Save now". The parse
    // functions rely on it and do not look for the end themselves.
    if (!parse_tokens(in, out) || !in.at_end()) {
        error = "statement not understood";
        return line_result::error;
    }
    return line_result::statement;
}

bool read_script(const std::string& path, std::vector<statement>& out, std::string& error)
{
    platform::text_reader reader;
    reader.set_utf8_lines(false);  // the script names real files
    if (!reader.open(path)) {
        error = "cannot read " + path;
        return false;
    }
    out.clear();
    std::string line;
    std::string piece;
    int number = 0;
    bool more = true;
    while (more) {
        // A physical line may arrive in several pieces.
        line.clear();
        more = false;
        while (reader.read_line(piece, 65536)) {
            line += piece;
            // Checked after each piece, so a file without line breaks is given up early instead of
            // being gathered whole in memory.
            if (line.size() > max_line_length) {
                error = path + " line " + std::to_string(number + 1) + ": line too long";
                return false;
            }
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                // Stays false when the input ends before a newline. A last line without one is
                // still parsed below, and the loop then stops.
                more = true;
                break;
            }
        }
        // A file that ends in a newline leads to one more pass that reads nothing; it must not
        // count as a line.
        if (!more && line.empty())
            break;
        // Empty lines count too, so the numbers in messages match those of the file.
        ++number;
        statement s;
        std::string reason;
        switch (parse_line(line, s, reason)) {
        case line_result::statement:
            s.line = number;
            out.push_back(std::move(s));
            break;
        case line_result::empty: break;
        case line_result::error: error = path + " line " + std::to_string(number) + ": " + reason; return false;
        }
    }
    // The end of input and a read error both stop read_line, so only this test keeps a script cut
    // short by an error from passing as complete.
    if (reader.failed()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace tabulix::xlhost

/*
 * Executes parsed script statements one after another against in-memory workbooks. A first pass
 * collects the declarations, then execute picks a handler for each statement by its kind. The
 * handlers turn variable names into an application, a book or a sheet through the lookup methods
 * and store new objects through assign, so a statement can work only on what earlier ones created.
 * Variables hold indexes into one shared list of books, and running, open and active states are
 * kept beside it. The first handler that returns false ends the script, and its message travels up
 * with the line number in front.
 */
#include "xlhost/host.h"

#include <map>
#include <memory>

#include "protocol/text.h"
#include "xlhost/workbook.h"

namespace tabulix::xlhost {

namespace {

// Closing clears only the open flag. The entry stays in the list, so variables that still refer to
// it get a clear message instead of a wrong book.
struct book_state {
    workbook book;
    std::string path;  // where Save writes; empty for a new workbook not yet saved
    bool open = true;
};

// What a variable holds.
struct value {
    // The type decides which other fields count: text uses text, book uses the book index, sheet
    // uses both indexes. An application carries no data, because one flag in the runner covers it.
    enum class kind { empty, text, application, book, sheet } type = kind::empty;
    std::string text;
    // An index stays right for the whole run because books are appended and never removed or
    // reordered. Copies of a value therefore refer to the same workbook.
    int book = -1;   // index into the books
    int sheet = -1;  // sheet index within the book
};

// Holds the state of one script run; run_script makes a fresh one for each call. Handlers return
// false with a message but without the line number, which run adds. Declarations and values are
// kept apart, so a name can be declared and still hold nothing.
class runner {
public:
    bool run(const std::vector<statement>& script, std::string& error);
    bool sheet_missing() const { return sheet_missing_; }

private:
    bool execute(const statement& s, std::string& message);
    bool create_application(const statement& s, std::string& message);
    bool add_book(const statement& s, std::string& message);
    bool assign_active_book(const statement& s, std::string& message);
    bool select_sheet(const statement& s, std::string& message);
    bool set_cell(const statement& s, std::string& message);
    bool save_book(const statement& s, std::string& message);
    bool close_book(const statement& s, std::string& message);
    bool quit_application(const statement& s, std::string& message);
    bool declared(const std::string& name, std::string& message) const;
    bool assign(const std::string& name, value v, std::string& message);
    bool get(const std::string& name, value& out, std::string& message) const;
    bool text_of(const text_argument& a, std::string& out, std::string& message) const;
    bool application(const std::string& name, std::string& message) const;
    bool book_of(const std::string& name, int& book, std::string& message) const;
    bool sheet_of(const std::string& name, int& book, int& sheet, std::string& message) const;

    bool explicit_ = false;
    std::map<std::string, bool> declarations_;
    std::map<std::string, value> variables_;
    std::vector<std::unique_ptr<book_state>> books_;
    // One flag serves all application variables, so Quit through one of them makes the others
    // unusable as well.
    bool application_running_ = false;
    int active_book_ = -1;
    bool quit_ = false;
    bool sheet_missing_ = false;  // the failure: a sheet name the workbook does not have
};

bool runner::run(const std::vector<statement>& script, std::string& error)
{
    // Declarations hold for the whole script, wherever they stand.
    for (const auto& s : script) {
        if (s.kind == statement_kind::option_explicit)
            explicit_ = true;
        if (s.kind == statement_kind::declare) {
            for (const auto& name : s.names) {
                // Names arrive in lower case from the script reader, so Total and total count as
                // the same variable. A second declaration fails here, before the first statement
                // has run, and so nothing has been saved yet.
                if (declarations_.count(name)) {
                    error = "line " + std::to_string(s.line) + ": " + name + " is declared twice";
                    return false;
                }
                declarations_[name] = true;
            }
        }
    }
    for (const auto& s : script) {
        std::string message;
        if (!execute(s, message)) {
            error = "line " + std::to_string(s.line) + ": " + message;
            return false;
        }
        // Tested after the statement has succeeded, so WScript.Quit ends the script as a success
        // and later statements are not run.
        if (quit_)
            break;
    }
    return true;
}

bool runner::declared(const std::string& name, std::string& message) const
{
    // Without Option Explicit every name passes. With it, both reading and assigning need a
    // declaration, since get and assign both come through here.
    if (explicit_ && !declarations_.count(name)) {
        message = "variable " + name + " is not declared";
        return false;
    }
    return true;
}

bool runner::assign(const std::string& name, value v, std::string& message)
{
    if (!declared(name, message))
        return false;
    // Replaces the earlier value whatever its type was; a variable has no fixed type.
    variables_[name] = std::move(v);
    return true;
}

bool runner::get(const std::string& name, value& out, std::string& message) const
{
    if (!declared(name, message))
        return false;
    const auto it = variables_.find(name);
    // A variable that was never assigned reads as an empty value and is no error here. The
    // caller's type check then rejects it with a message that fits the use, such as "is not a
    // workbook".
    out = it == variables_.end() ? value{} : it->second;
    return true;
}

bool runner::text_of(const text_argument& a, std::string& out, std::string& message) const
{
    if (!a.is_variable) {
        out = a.text;
        return true;
    }
    value v;
    if (!get(a.text, v, message))
        return false;
    // Numbers are not turned into text, and an unassigned variable is refused too, so a missing
    // file name cannot pass as an empty one.
    if (v.type != value::kind::text) {
        message = a.text + " holds no text";
        return false;
    }
    out = v.text;
    return true;
}

bool runner::application(const std::string& name, std::string& message) const
{
    value v;
    if (!get(name, v, message))
        return false;
    // The type alone is not enough: the variable keeps its application value after Quit, and only
    // the flag shows that the application has ended.
    if (v.type != value::kind::application || !application_running_) {
        message = name + " is not a running spreadsheet application";
        return false;
    }
    return true;
}

bool runner::book_of(const std::string& name, int& book, std::string& message) const
{
    value v;
    if (!get(name, v, message))
        return false;
    if (v.type != value::kind::book) {
        message = name + " is not a workbook";
        return false;
    }
    // The type check above must come first, since the index is -1 in values that are not books or
    // sheets and would reach outside the list.
    if (!books_[v.book]->open) {
        message = name + " is a closed workbook";
        return false;
    }
    book = v.book;
    return true;
}

bool runner::sheet_of(const std::string& name, int& book, int& sheet, std::string& message) const
{
    value v;
    if (!get(name, v, message))
        return false;
    if (v.type != value::kind::sheet) {
        message = name + " is not a worksheet";
        return false;
    }
    // Closing a workbook does not touch the variables that hold its sheets, so each use of a sheet
    // has to look at its book again.
    if (!books_[v.book]->open) {
        message = name + " is a sheet of a closed workbook";
        return false;
    }
    book = v.book;
    sheet = v.sheet;
    return true;
}

bool runner::create_application(const statement& s, std::string& message)
{
    // The class name is compared without regard to ASCII case, so "Excel.Application" and
    // "EXCEL.APPLICATION" both work. Other names fail.
    if (ascii_lowered(s.argument.text) != "excel.application") {
        message = "cannot create an object of " + s.argument.text;
        return false;
    }
    application_running_ = true;
    value v;
    v.type = value::kind::application;
    return assign(s.target, v, message);
}

// Workbooks.Add and Workbooks.Open: the new workbook becomes the active one.
bool runner::add_book(const statement& s, std::string& message)
{
    if (!application(s.object, message))
        return false;
    // The book is built outside the list and joins it only once it has been opened. A failed open
    // leaves the list and the active workbook as they were.
    auto state = std::make_unique<book_state>();
    if (s.kind == statement_kind::add_workbook) {
        state->book = workbook::blank();
    } else {
        // The path is stored before opening, so a later Save writes back to the file the workbook
        // came from. An added workbook keeps an empty path until SaveAs.
        if (!text_of(s.argument, state->path, message) || !state->book.open(state->path, message))
            return false;
    }
    books_.push_back(std::move(state));
    active_book_ = static_cast<int>(books_.size()) - 1;
    // Shares the code of "Set x = app.ActiveWorkbook": the book just made active is the one
    // assigned to the target.
    return assign_active_book(s, message);
}

bool runner::assign_active_book(const statement& s, std::string& message)
{
    if (!application(s.object, message))
        return false;
    // Happens before the first Add or Open, and again once all workbooks have been closed.
    if (active_book_ < 0) {
        message = "there is no active workbook";
        return false;
    }
    value v;
    v.type = value::kind::book;
    v.book = active_book_;
    return assign(s.target, v, message);
}

bool runner::select_sheet(const statement& s, std::string& message)
{
    int book = -1;
    if (!book_of(s.object, book, message))
        return false;
    const workbook& b = books_[book]->book;
    int sheet = -1;
    std::string text;
    if (s.kind == statement_kind::sheet_by_index) {
        // Scripts count sheets from 1, the workbook from 0. With three sheets, index 3 gives 2,
        // while index 4 gives -1 and is reported as missing below. The parser has already refused
        // indexes under 1.
        sheet = s.index <= b.sheet_count() ? s.index - 1 : -1;
        text = std::to_string(s.index);
    } else {
        // Script literals are Windows-1252 bytes, and the name is looked up as UTF-8. An é, one
        // byte in the script, becomes two bytes here; without this step names outside ASCII would
        // not match.
        text = utf8_from_windows_1252(s.argument.text);
        sheet = b.find_sheet(text);
        text = "\"" + text + "\"";
    }
    if (sheet < 0) {
        // Set only for a name, because the caller reports that case apart from other failures. An
        // index out of range stays an ordinary error.
        sheet_missing_ = s.kind != statement_kind::sheet_by_index;
        message = "the workbook has no sheet " + text;
        return false;
    }
    // A workbook can hold sheets without cells, such as chart sheets. Refusing them here means
    // that a sheet value always refers to a worksheet, and set_cell need not ask again.
    if (!b.is_worksheet(sheet)) {
        message = "sheet " + text + " is not a worksheet";
        return false;
    }
    value v;
    v.type = value::kind::sheet;
    v.book = book;
    v.sheet = sheet;
    return assign(s.target, v, message);
}

bool runner::set_cell(const statement& s, std::string& message)
{
    int book = -1;
    int sheet = -1;
    if (!sheet_of(s.object, book, sheet, message))
        return false;
    // Row and column go on as the script wrote them, counted from 1; the parser has checked their
    // range. The change stays in memory until a save.
    if (s.kind == statement_kind::set_number)
        books_[book]->book.set_number(sheet, s.row, s.column, s.number);
    else if (s.kind == statement_kind::set_text)
        books_[book]->book.set_text(sheet, s.row, s.column, utf8_from_windows_1252(s.argument.text));
    return true;
}

// SaveAs names the file that later saves write; Save needs that name.
bool runner::save_book(const statement& s, std::string& message)
{
    int book = -1;
    if (!book_of(s.object, book, message))
        return false;
    if (s.kind == statement_kind::save_as) {
        std::string path;
        // The path is remembered only after the file has been written. If saving fails, the
        // workbook keeps its earlier name.
        if (!text_of(s.argument, path, message) || !books_[book]->book.save(path, message))
            return false;
        books_[book]->path = path;
        return true;
    }
    if (books_[book]->path.empty()) {
        message = "a new workbook has no file name before SaveAs";
        return false;
    }
    return books_[book]->book.save(books_[book]->path, message);
}

// The last workbook still open becomes the active one.
bool runner::close_book(const statement& s, std::string& message)
{
    int book = -1;
    if (!book_of(s.object, book, message))
        return false;
    books_[book]->open = false;
    // Closing a workbook that is not active leaves the active one alone. Otherwise the search runs
    // from the newest back: with books 0, 1 and 2, of which 1 is already closed, closing 2 makes 0
    // active. If none is open, -1 remains.
    if (active_book_ == book) {
        active_book_ = -1;
        for (int i = static_cast<int>(books_.size()) - 1; i >= 0 && active_book_ < 0; --i)
            if (books_[i]->open)
                active_book_ = i;
    }
    return true;
}

bool runner::quit_application(const statement& s, std::string& message)
{
    if (!application(s.object, message))
        return false;
    // Unsaved changes are given up, as when the program is told to quit.
    application_running_ = false;
    // Marking each book closed makes variables that still hold books or sheets fail in book_of and
    // sheet_of.
    for (auto& b : books_)
        b->open = false;
    active_book_ = -1;
    return true;
}

bool runner::execute(const statement& s, std::string& message)
{
    int book = -1;
    int sheet = -1;
    switch (s.kind) {
    // Already handled by the first pass in run, so there is nothing left to do when the
    // statement's turn comes.
    case statement_kind::option_explicit:
    case statement_kind::declare: return true;
    case statement_kind::assign_text: {
        value v;
        v.type = value::kind::text;
        v.text = s.argument.text;
        return assign(s.target, v, message);
    }
    case statement_kind::create_application: return create_application(s, message);
    case statement_kind::add_workbook:
    case statement_kind::open_workbook: return add_book(s, message);
    case statement_kind::active_workbook: return assign_active_book(s, message);
    case statement_kind::sheet_by_index:
    case statement_kind::sheet_by_name: return select_sheet(s, message);
    case statement_kind::set_number:
    case statement_kind::set_text: return set_cell(s, message);
    // Selecting has no effect on the workbook. The lookup still runs, so a script that selects a
    // cell on a closed or unknown sheet fails; the two indexes it returns are not used.
    case statement_kind::select_cell: return sheet_of(s.object, book, sheet, message);
    case statement_kind::save_as:
    case statement_kind::save: return save_book(s, message);
    case statement_kind::close: return close_book(s, message);
    case statement_kind::quit: return quit_application(s, message);
    case statement_kind::quit_script: quit_ = true; return true;
    }
    // Each case above returns, so this is reached only by a kind that has no case. A new statement
    // kind fails here until it is given one.
    message = "statement not understood";
    return false;
}

}  // namespace

bool run_script(const std::vector<statement>& script, std::string& error, bool* sheet_missing)
{
    runner r;
    const bool ran = r.run(script, error);
    // Written on success too, so the caller's variable gets a definite value either way.
    if (sheet_missing)
        *sheet_missing = !ran && r.sheet_missing();
    return ran;
}

}  // namespace tabulix::xlhost

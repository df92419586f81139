// The cells of the workbooks read from their files by the suite's own
// workbook model (where no spreadsheet program is at hand).
#include "platform/charset.h"
#include "platform/textfile.h"
#include "xlhost/compare.h"
#include "xlhost/workbook.h"

namespace tabulix::xlhost {

namespace {

// The first bytes of a compound document: Excel's binary workbook format.
constexpr std::string_view compound_document_signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

gathered_value gathered(const stored_cell& cell)
{
    // An empty cell keeps the kind that a new gathered_value has. Booleans and error values become
    // text, just as the Excel script reports them with its T lines.
    gathered_value value;
    switch (cell.what) {
    case stored_cell::kind::empty: break;
    case stored_cell::kind::number:
        value.what = gathered_value::kind::number;
        value.number = cell.number;
        break;
    case stored_cell::kind::text:
    case stored_cell::kind::boolean:
    case stored_cell::kind::error:
        value.what = gathered_value::kind::text;
        value.text = cell.text;
        break;
    case stored_cell::kind::not_calculated: value.what = gathered_value::kind::not_calculated; break;
    }
    return value;
}

void read_one(const std::string& path, const std::vector<cell_to_gather>& cells, gathered_workbook& book)
{
    // These bytes serve to recognise the binary format and give it its own reason; open() reads
    // the file again by itself.
    std::string bytes;
    if (!platform::read_file_binary(path, bytes)) {
        book.skipped = true;
        book.reason = "cannot be read";
        return;
    }
    if (std::string_view(bytes).starts_with(compound_document_signature)) {
        book.skipped = true;
        book.reason = "a binary Excel workbook (read through Excel on Windows; saved as .xlsx it can be read here)";
        return;
    }
    workbook model;
    std::string error;
    if (!model.open(path, error)) {
        book.skipped = true;
        book.reason = "not an Office Open XML workbook";
        return;
    }
    book.values.assign(cells.size(), gathered_value{});
    // The cells of one sheet are read together.
    std::vector<bool> done(cells.size(), false);
    // Each round takes the first cell not yet done and gathers the later ones on the same sheet.
    // For cells on sheets A, B, A the first round takes cells 0 and 2, the second takes 1, and the
    // third finds 2 done.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (done[i])
            continue;
        // The requested names are in Windows-1252, while the model compares in UTF-8.
        const int sheet = model.find_sheet(utf8_from_windows_1252(cells[i].sheet));
        std::vector<std::size_t> members;
        std::vector<cell_position> positions;
        for (std::size_t k = i; k < cells.size(); ++k) {
            if (!done[k] && model.find_sheet(utf8_from_windows_1252(cells[k].sheet)) == sheet) {
                done[k] = true;
                members.push_back(k);
                positions.push_back({cells[k].row, cells[k].column});
            }
        }
        // Unknown names all give -1 and so form one group. The sign is tested first because
        // is_worksheet() would use -1 as an index.
        if (sheet < 0 || !model.is_worksheet(sheet)) {
            for (std::size_t k : members)
                book.values[k].what = gathered_value::kind::no_sheet;
            continue;
        }
        std::vector<stored_cell> stored;
        if (!model.read_cells(sheet, positions, stored, error)) {
            book.skipped = true;
            book.reason = error;
            // Values already gathered from other sheets are discarded, so a skipped workbook
            // carries none.
            book.values.clear();
            return;
        }
        // members and positions were filled in step, so stored[m] answers the cell at members[m]
        // and the results return to the order of the request.
        for (std::size_t m = 0; m < members.size(); ++m)
            book.values[members[m]] = gathered(stored[m]);
    }
}

}  // namespace

std::vector<gathered_workbook> read_workbooks(const std::string& folder, const std::vector<std::string>& names,
                                              const std::vector<cell_to_gather>& cells)
{
    // A workbook that cannot be read is marked skipped and the loop goes on, so the result has one
    // entry per name, in the same order. The folder is put before the name as it is and must end
    // with its separator.
    std::vector<gathered_workbook> books;
    for (const auto& name : names) {
        gathered_workbook book;
        book.name = name;
        read_one(folder + name, cells, book);
        books.push_back(std::move(book));
    }
    return books;
}

}  // namespace tabulix::xlhost

// Reads workbooks back with a real reader: python3-openpyxl, run by the
// system's python3 (/usr/bin/python3). Linux test programs only.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix::test {

// Reader side: "dump FILE" lists every sheet and its non-empty cells;
// "parts A B" names the parts that differ between two workbook files;
// "part FILE NAME" prints one part; "template FILE" and "chained FILE" make
// the templates the tests fill.
inline const char* const workbook_reader_program = R"PY(
import sys, zipfile
import openpyxl
from openpyxl.styles import Font

def out(text):
    sys.stdout.buffer.write((text + "\n").encode("utf-8"))

mode = sys.argv[1]
if mode == "dump":
    wb = openpyxl.load_workbook(open(sys.argv[2], "rb"))
    for ws in wb.worksheets:
        out("sheet " + ws.title)
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                shown = "[" + c.value + "]" if isinstance(c.value, str) else repr(c.value)
                out(c.coordinate + " " + c.data_type + " " + shown + (" bold" if c.font.b else ""))
elif mode == "parts":
    a, b = zipfile.ZipFile(sys.argv[2]), zipfile.ZipFile(sys.argv[3])
    na, nb = set(a.namelist()), set(b.namelist())
    for n in sorted(na | nb):
        if n not in nb:
            out("removed " + n)
        elif n not in na:
            out("added " + n)
        elif a.read(n) != b.read(n):
            out("changed " + n)
elif mode == "part":
    sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[2]).read(sys.argv[3]))
elif mode == "template":
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Messwerte"
    ws["A1"] = "Kopf"
    ws["A1"].font = Font(bold=True)
    ws["B2"] = 5
    ws["A4"] = "bleibt"
    ws["C5"] = "=B2*2"
    other = wb.create_sheet("Auswertung")
    other["A1"] = "=Messwerte!B2+1"
    other["B1"] = "fest"
    wb.save(sys.argv[2])
elif mode == "chained":
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    pkg = "http://schemas.openxmlformats.org/package/2006/relationships"
    ct = "application/vnd.openxmlformats-officedocument.spreadsheetml."
    with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="' + ct + 'sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="' + ct + 'worksheet+xml"/>'
            '<Override PartName="/xl/calcChain.xml" ContentType="' + ct + 'calcChain+xml"/>'
            '</Types>')
        z.writestr("_rels/.rels",
            '<Relationships xmlns="' + pkg + '"><Relationship Id="rId1" Type="' + rel +
            '/officeDocument" Target="/xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml",
            '<x:workbook xmlns:x="' + main + '" xmlns:r="' + rel + '"><x:sheets>'
            '<x:sheet name="Daten" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
            '<Relationships xmlns="' + pkg + '">'
            '<Relationship Id="rId1" Type="' + rel + '/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="' + rel + '/calcChain" Target="calcChain.xml"/>'
            '</Relationships>')
        z.writestr("xl/worksheets/sheet1.xml",
            '<x:worksheet xmlns:x="' + main + '"><x:dimension ref="A1:B1"/><x:sheetData>'
            '<x:row r="1" spans="1:2"><x:c r="A1"><x:v>2</x:v></x:c><x:c r="B1"><x:f>A1*2</x:f><x:v>4</x:v></x:c></x:row>'
            '</x:sheetData></x:worksheet>')
        z.writestr("xl/calcChain.xml",
            '<calcChain xmlns="' + main + '"><c r="B1" i="1"/></calcChain>')
)PY";

// Stores the Python program in a folder of its own and runs it once for each call, handing back
// what it prints. The folder is separate from the test's, so that reader.py, py.out and py.err do
// not turn up in the file lists the tests compare. Callers ask available() first; without the
// reader a call fails the test.
class workbook_reader {
public:
    workbook_reader()
    {
        write_file(dir_ / "reader.py", workbook_reader_program);
        // The interpreter is looked for first, so that a missing one is not started. The trial
        // import runs through -c without the stored program, and exit code 0 shows that openpyxl
        // can be loaded.
        available_ = platform::file_exists(python_) && run({"-c", "import openpyxl"}, nullptr) == 0;
    }

    // python3 with openpyxl is there.
    bool available() const { return available_; }

    // Runs the reader program with the arguments and returns its standard output.
    std::string operator()(std::initializer_list<std::string> args)
    {
        // Python takes reader.py as sys.argv[0], so the first argument given here, such as dump,
        // is the mode in sys.argv[1].
        std::vector<std::string> all{dir_ / "reader.py"};
        all.insert(all.end(), args);
        std::string output;
        // EXPECT is used because ASSERT cannot stand in a method that returns a value. The Python
        // error text is read just when the check fails, and the test then goes on with whatever
        // output there was.
        EXPECT_EQ(run(all, &output), 0) << read_file(dir_ / "py.err");
        return output;
    }

private:
    // Returns the exit code of the process. A null output means that the caller wants the code
    // alone, as the trial import does.
    int run(const std::vector<std::string>& args, std::string* output)
    {
        platform::process_request request;
        // The program itself comes first in the argument list, as it does in argv.
        request.arguments = {python_};
        request.arguments.insert(request.arguments.end(), args.begin(), args.end());
        // Both files have the same names in each run, so their contents count for the latest run.
        // That is why the output is read before this method returns and the error text right after
        // it.
        request.stdout_file = dir_ / "py.out";
        request.stderr_file = dir_ / "py.err";
        const int code = platform::run_and_wait(request);
        if (output)
            *output = read_file(dir_ / "py.out");
        return code;
    }

    const std::string python_ = "/usr/bin/python3";
    // Members are set up in the order they stand in, so python_ and dir_ are ready when the
    // constructor body writes reader.py and calls run().
    temp_folder dir_;
    bool available_ = false;
};

}  // namespace tabulix::test

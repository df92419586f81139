// Reads the statistics report back with a real HTML parser (Python's
// html.parser, run by the system's python3) and gives its outline, one line
// per thing a reader sees:
//   h1 TEXT / h2 TEXT / p.CLASS TEXT           headings and the classed paragraphs
//   head A|B|...  row A|B [low]|C [out]|...    table rows, a cell's highlight in brackets
//   chart TEXT                                 a characteristic's heading
//     svg TITLE                                each chart
//       labels A | B | ...                     its texts, sorted
//       dashed COLOUR ...                      the colours of its dashed lines, sorted
//       points N out-of-tol N out-of-control N the value marks
//       bars N / curve                         histogram bars, the normal curve
//   protocol NAME, item TEXT                   list items
//   unbalanced ...                             a closing tag that closes nothing open
// Linux test programs only.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix::test {

inline const char* const report_reader_program = R"PY(
import sys
from html.parser import HTMLParser

VOID = {"meta", "br", "hr", "img", "input", "link"}

class Outline(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out, self.stack, self.text = [], [], None
        self.cells, self.cell_class, self.svg = None, "", None
        self.in_title = False

    def emit(self, line):
        self.out.append(line)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag not in VOID:
            self.stack.append(tag)
        if tag in ("h1", "h2", "h3", "li") or (tag == "p" and a.get("class")):
            self.text = [tag if tag != "p" else "p." + a["class"], ""]
        elif tag == "tr":
            self.cells, self.head = [], False
        elif tag in ("td", "th"):
            self.head = tag == "th"
            self.cells.append("")
            self.cell_class = a.get("class", "")
        elif tag == "svg":
            self.svg = {"title": "", "labels": [], "dashed": [], "points": 0, "oot": 0, "ooc": 0,
                        "bars": 0, "curve": False, "label": None}
        elif self.svg is not None:
            self.svg_element(tag, a)

    def svg_element(self, tag, a):
        s = self.svg
        if tag == "title" and len(self.stack) >= 2 and self.stack[-2] == "svg":
            self.in_title = True
        elif tag == "text":
            s["label"] = ""
        elif tag == "line" and "stroke-dasharray" in a:
            s["dashed"].append(a.get("stroke", ""))
        elif tag == "circle":
            cls = a.get("class", "")
            if cls == "out-of-control":
                s["ooc"] += 1
            else:
                s["points"] += 1
                s["oot"] += cls == "out-of-tol"
        elif tag == "rect" and a.get("fill") != "#fafafa":
            s["bars"] += 1
        elif tag == "polyline" and a.get("class") == "normal-curve":
            s["curve"] = True

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.handle_endtag(tag)

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if tag not in self.stack:
            self.emit("unbalanced </" + tag + ">")
            return
        while self.stack.pop() != tag:
            pass
        if self.text is not None and (tag == self.text[0].split(".")[0]):
            kind, text = self.text
            words = " ".join(text.split())
            if kind == "h3":
                self.emit("chart " + words)
            elif kind == "li":
                self.emit("item " + words)
            else:
                self.emit(kind + " " + words)
            self.text = None
        elif tag in ("td", "th") and self.cells is not None:
            self.cells[-1] = " ".join(self.cells[-1].split())
            for cls in self.cell_class.split():
                if cls != "n":
                    self.cells[-1] += " [" + cls + "]"
        elif tag == "tr" and self.cells is not None:
            self.emit(("head " if self.head else "row ") + "|".join(self.cells))
            self.cells = None
        elif tag == "svg" and self.svg is not None:
            s = self.svg
            self.emit("  svg " + s["title"])
            if s["labels"]:
                self.emit("    labels " + " | ".join(sorted(s["labels"])))
            if s["dashed"]:
                self.emit("    dashed " + " ".join(sorted(s["dashed"])))
            if s["points"] or s["ooc"]:
                self.emit("    points %d out-of-tol %d out-of-control %d" % (s["points"], s["oot"], s["ooc"]))
            if s["bars"]:
                self.emit("    bars %d" % s["bars"])
            if s["curve"]:
                self.emit("    curve")
            self.svg = None
        elif tag == "title" and self.in_title:
            self.in_title = False
        elif tag == "text" and self.svg is not None and self.svg["label"] is not None:
            label = " ".join(self.svg["label"].split())
            if label and not label.isdigit() and not label.startswith("most:"):
                self.svg["labels"].append(label)
            self.svg["label"] = None

    def handle_data(self, data):
        if self.in_title:
            self.svg["title"] += data
        elif self.svg is not None and self.svg["label"] is not None:
            self.svg["label"] += data
        elif self.text is not None:
            self.text[1] += data
        elif self.cells:
            self.cells[-1] += data

parser = Outline()
parser.feed(open(sys.argv[1], encoding="windows-1252").read())
parser.close()
for tag in parser.stack:
    parser.emit("unclosed <" + tag + ">")
sys.stdout.buffer.write(("\n".join(parser.out) + "\n").encode("utf-8"))
)PY";

class report_reader {
public:
    report_reader()
    {
        write_file(dir_ / "outline.py", report_reader_program);
        available_ = has_reader(python_);
    }

    // python3 is there (never on Windows); when it is not, the test is
    // marked skipped.
    bool available() const { return available_; }

    // The outline of the report at `path`.
    std::string operator()(const std::string& path)
    {
        platform::process_request request;
        request.arguments = {python_, dir_ / "outline.py", path};
        request.stdout_file = dir_ / "py.out";
        request.stderr_file = dir_ / "py.err";
        EXPECT_EQ(platform::run_and_wait(request), 0) << read_file(dir_ / "py.err");
        return read_file(dir_ / "py.out");
    }

private:
    const std::string python_ = "/usr/bin/python3";
    temp_folder dir_;
    bool available_ = false;
};

}  // namespace tabulix::test

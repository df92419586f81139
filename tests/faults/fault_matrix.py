#!/usr/bin/env python3
"""Runs every program that writes files with one I/O call failing.

For each program: a clean run (through the preload library, which counts the
calls of each kind the program makes), then one run for every kind and every
N the clean run reached, with the Nth call of that kind failing with EIO.
Every run starts from the same folder, which holds the inputs and an old
version of every output. After each run:

- every file is the clean run's bytes or the bytes it had before (or absent
  where it was absent before, or where the program deletes it by design);
- exit code 0 only when every file is the clean run's;
- a non-zero exit code is 1 and comes with a line on standard error;
- no temporary or lock file is left.

tallybook may also end with exit code 1 and complete outputs that name a
protocol it could not read as skipped: they must equal the outputs of a clean
run in which that protocol is a file that cannot be opened.

  fault_matrix.py BIN_FOLDER PRELOAD_LIBRARY EXAMPLES_FOLDER FAKE_GS [PROGRAM...]

FAKE_GS is the stand-in for Ghostscript that pdfmaker starts.

Prints the matrix (program x kind: runs and outcomes) and exits 1 on any
broken promise, or when a clean run makes no counted call at all.
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

KINDS = ["read", "write", "close", "rename", "copy"]
DATED = b"Datum: 02.04.2024  Uhrzeit: 09:40\r\n"
PRINT_JOB = b"%!PS-Adobe-3.0\r\n%%Title: draft\r\nshowpage\r\n"
TEMPORARY = re.compile(r"\.tabulix-(tmp|lock)$")


def tally_protocol(values):
    """A small protocol for tallybook: one element, two measurements."""
    def right(line, end, text):
        line = line.ljust(end)
        return line[: end - len(text)] + text + line[end:]

    lines = ["Messprotokoll", "Teil 4711"]
    element = right("     Kreis", 4, "5").ljust(76) + "Bohrung A1"
    lines.append(element)
    for number, (nominal, up, low, value) in enumerate(values, 1):
        line = right("     X", 4, str(number))
        for end, x in ((20, nominal), (43, up), (60, low), (75, value), (91, value - nominal), (112, 0.0)):
            line = right(line, end, "%.4f" % x)
        lines.append(line)
    lines.append("Ende")
    return ("\r\n".join(lines) + "\r\n").encode()


class Case:
    def __init__(self, name, program, arguments, inputs, stdin=b"", environment=None, deleted=(),
                 may_hold=None, skipped_protocols=False):
        self.name = name
        self.program = program
        self.arguments = arguments
        self.inputs = inputs  # file name -> bytes (a name ending in / is a folder)
        self.stdin = stdin
        self.environment = environment or {}
        self.deleted = set(deleted)  # outputs the program deletes at its start by design
        self.may_hold = may_hold or {}  # output -> further bytes it may hold after a failure
        self.skipped_protocols = skipped_protocols


def cases(examples, aux):
    def example(name):
        with open(os.path.join(examples, name), "rb") as f:
            return f.read()

    protocol = example("protocol.txt")
    template = example("template.xlsx")
    vda = example("housing.vda")
    return [
        Case("tabcsv", "tabcsv", ["{dir}", "protocol.txt", "21", "0"], {"protocol.txt": protocol}),
        Case("tabxml", "tabxml", ["{dir}", "protocol.txt", "21", "0"], {"protocol.txt": protocol}),
        Case("tabdfq", "tabdfq", ["{dir}", "protocol.txt"], {"protocol.txt": protocol}),
        Case("tabqif", "tabqif", ["{dir}", "protocol.txt"], {"protocol.txt": protocol}),
        Case("tabxlsnew", "tabxlsnew", ["{dir}", "protocol.txt"], {"protocol.txt": protocol}),
        Case("tabxlsadd", "tabxlsadd", ["{dir}vorlage.xlsx", "Messwerte", "{dir}", "protocol.txt", "21", "0"],
             {"protocol.txt": protocol, "vorlage.xlsx": template}, may_hold={"qv2excel.xls": template}),
        # The workbook host on its own: a script that fills a copy of the template.
        Case("xlhost", "xlhost", ["{dir}script.vbs"],
             {"vorlage.xlsx": template,
              "script.vbs": b'Option Explicit\r\nDim app, book, sheet\r\n'
                            b'Set app = WScript.CreateObject("Excel.Application")\r\n'
                            b'Set book = app.Workbooks.Open("{dir}vorlage.xlsx")\r\n'
                            b'Set sheet = book.Sheets("Messwerte")\r\nsheet.Cells(5, 2).Value = -10.012\r\n'
                            b'book.Save\r\nbook.Close\r\napp.Quit\r\n'}),
        Case("tabread", "tabread", ["{dir}", "protocol.txt", "3", "1", "{dir}tabulix.ini"],
             {"protocol.txt": protocol, "tabulix.ini": example("tabulix.ini")}),
        Case("oemfix", "oemfix", ["{dir}list.txt"], {"list.txt": b"Pr\x81fung \x84\x94\x81 \xf8\r\nzweite Zeile\n" * 40}),
        Case("headerless", "headerless", ["{dir}"],
             {"tallybook.ini": b"row_header 1 Kopfzeile\r\nvalue 2 Istwert\r\n" * 20}),
        # The system's Ghostscript (a stand-in on PATH) makes the PDF; the
        # control file and the files of an earlier job go at the start.
        Case("pdfmaker", "pdfmaker", ["{dir}job.ctl"], {"job.ctl": b'1 0 "{dir}out.pdf"\r\n'}, stdin=PRINT_JOB * 30,
             environment={"PATH": aux + "bin", "TABULIX_REGISTRY": aux + "registry.reg"},
             deleted=["job.ctl", "~tmpfile.ps", "0001.pdf"]),
        Case("vdagroup", "vdagroup", ["{dir}housing.vda", "{dir}out.vda", "{dir}out.htm"], {"housing.vda": vda}),
        Case("vdascatter", "vdascatter", ["{dir}housing.vda", "{dir}out.vda", "{dir}out.htm"], {"housing.vda": vda}),
        Case("vdacutter", "vdacutter", ["{dir}housing.vda", "{dir}parts"], {"housing.vda": vda, "parts/": b""}),
        Case("tallybook", "tallybook", ["--workbook", "--values", "{dir}"],
             {"a.txt": tally_protocol([(25, 0.05, -0.05, 25.012), (0, 0.02, 0, 0.004)]),
              "b.txt": tally_protocol([(25, 0.05, -0.05, 25.030), (0, 0.02, 0, 0.011)]),
              "c.txt": tally_protocol([(25, 0.05, -0.05, 24.990), (0, 0.02, 0, 0.025)]),
              "0001.txt": tally_protocol([(25, 0.05, -0.05, 25.012), (0, 0.02, 0, 0.004)])},
             deleted=["tallybook.xls"], skipped_protocols=True),
        # Dated in their headers: the SPC exports take a protocol's date from
        # its header, else from the file's modification time, which differs
        # from run to run.
        Case("tallybook --dfq --qif", "tallybook", ["--dfq", "--qif", "{dir}"],
             {"a.txt": DATED + tally_protocol([(25, 0.05, -0.05, 25.012), (0, 0.02, 0, 0.004)]),
              "b.txt": DATED + tally_protocol([(25, 0.05, -0.05, 25.030), (0, 0.02, 0, 0.011)]),
              "0001.txt": DATED + tally_protocol([(25, 0.05, -0.05, 25.012), (0, 0.02, 0, 0.004)])},
             skipped_protocols=True),
    ]


def expand(text, folder):
    return text.replace("{dir}", folder)


def snapshot(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if os.path.islink(path):
                files[relative] = b"-> " + os.readlink(path).encode()
                continue
            with open(path, "rb") as f:
                files[relative] = f.read()
    return files


# The report's date and time of the run.
REPORT_TIME = re.compile(rb"\d{4}-\d\d-\d\d \d\d:\d\d")


def comparable_bytes(data, folder=""):
    """The bytes, with the run's folder, the report's time and a workbook's
    packing dates left out."""
    if data.startswith(b"PK\x03\x04"):
        try:
            with zipfile.ZipFile(io.BytesIO(data)) as package:
                return b"zip:" + b"".join(
                    info.filename.encode() + b"\0" + package.read(info) + b"\0" for info in package.infolist())
        except (zipfile.BadZipFile, OSError):
            return data
    if folder:
        data = data.replace(folder.encode(), b"<folder>/")
    return REPORT_TIME.sub(b"<time>", data)


def comparable(files, folder):
    return {name: comparable_bytes(data, folder) for name, data in files.items()}


class Runner:
    def __init__(self, bin_folder, library, work):
        self.bin_folder = bin_folder
        self.library = library
        self.work = work
        self.counter = 0

    def folder(self, case, old):
        """A fresh folder with the case's inputs and, from `old`, the old outputs."""
        self.counter += 1
        folder = os.path.join(self.work, "%s-%d" % (case.name, self.counter)) + os.sep
        os.makedirs(folder)
        for name, data in case.inputs.items():
            if name.endswith("/"):
                os.makedirs(folder + name, exist_ok=True)
                continue
            with open(folder + name, "wb") as f:
                f.write(expand(data.decode("latin-1"), folder).encode("latin-1"))
        for name, data in old.items():
            os.makedirs(os.path.dirname(folder + name), exist_ok=True)
            with open(folder + name, "wb") as f:
                f.write(data)
        return folder

    def run(self, case, folder, kind=None, at=0):
        counts = folder.rstrip(os.sep) + ".counts"
        environment = dict(os.environ)
        environment.update({name: expand(value, folder) for name, value in case.environment.items()})
        environment.update({"LD_PRELOAD": self.library, "FAULT_PROGRAM": case.program, "FAULT_COUNTS": counts,
                            "FAULT_KIND": kind or "", "FAULT_AT": str(at), "TABULIX_MESSAGE_BOX": "stderr"})
        command = [os.path.join(self.bin_folder, case.program)] + [expand(a, folder) for a in case.arguments]
        result = subprocess.run(command, input=case.stdin, capture_output=True, env=environment, timeout=60)
        calls = {}
        if os.path.exists(counts):
            with open(counts) as f:
                words = f.read().split()
            os.remove(counts)
            calls = {words[i]: int(words[i + 1]) for i in range(0, len(words) - 1, 2)}
        return result, calls


def skipped_reference(runner, case, old, protocol):
    """tallybook's outputs when `protocol` cannot be opened (a dangling link)."""
    folder = runner.folder(case, old)
    os.remove(folder + protocol)
    os.symlink(folder + "nowhere", folder + protocol)
    result, _ = runner.run(case, folder)
    files = snapshot(folder)
    files[protocol] = case.inputs[protocol]
    return result, comparable(files, folder)


def check_case(runner, case):
    """Runs one program's matrix; returns its rows and its broken promises."""
    problems = []
    # A first clean run names the outputs; the runs proper start with an old
    # version of each of them.
    folder = runner.folder(case, {})
    first, _ = runner.run(case, folder)
    if first.returncode != 0:
        return {}, ["%s: the clean run failed (%d): %s" % (case.name, first.returncode, first.stderr.decode())]
    old = {name: b"old " + name.encode() + b"\r\n" for name in snapshot(folder) if name not in case.inputs}
    folder = runner.folder(case, old)
    before = comparable(snapshot(folder), folder)
    clean_result, calls = runner.run(case, folder)
    clean = comparable(snapshot(folder), folder)
    if clean_result.returncode != 0:
        problems.append("%s: the clean run with old outputs failed: %s" % (case.name, clean_result.stderr.decode()))
    if sum(calls.values()) == 0:
        return {}, ["%s: the clean run made no counted call (is the preload library in effect?)" % case.name]
    rows = {}
    references = {}
    for kind in KINDS:
        outcomes = {}
        for at in range(1, calls.get(kind, 0) + 1):
            folder = runner.folder(case, old)
            result, _ = runner.run(case, folder, kind, at)
            after = comparable(snapshot(folder), folder)
            where = "%s, %s #%d" % (case.name, kind, at)
            code = result.returncode
            err = result.stderr.decode("latin-1")
            allowed = {}
            skipped = None
            if case.skipped_protocols and code == 1:
                named = re.findall(r"cannot read the protocol (.*?)(?:: [A-Z][^:]*)?\n", err)
                if len(named) == 1 and named[0].startswith(folder):
                    skipped = named[0][len(folder):]
                    if skipped not in references:
                        references[skipped] = skipped_reference(runner, case, old, skipped)
                    allowed = references[skipped][1]
            names = set(before) | set(clean) | set(after)
            leftovers = sorted(n for n in after if TEMPORARY.search(n))
            if leftovers:
                problems.append("%s: temporary files left: %s" % (where, leftovers))
            wrong = []
            for name in sorted(names):
                if TEMPORARY.search(name):
                    continue
                now = after.get(name)
                if now in (clean.get(name), before.get(name)):
                    continue
                if now is None and name in case.deleted:
                    continue
                if (name in case.may_hold and now == comparable_bytes(case.may_hold[name])) or (allowed and now == allowed.get(name)):
                    continue
                wrong.append(name)
            if wrong:
                problems.append("%s: exit %d, files neither old nor new: %s" % (where, code, ", ".join(wrong)))
            if code not in (0, 1):
                problems.append("%s: exit code %d, stderr %r" % (where, code, err))
            if code == 0 and any(after.get(n) != clean.get(n) for n in names if not TEMPORARY.search(n)):
                problems.append("%s: exit 0 without the clean run's outputs" % where)
            if code != 0 and not err.strip():
                problems.append("%s: exit %d without a line on standard error" % (where, code))
            if code == 0:
                outcome = "clean result"
            elif all(after.get(n) == before.get(n) for n in names):
                outcome = "exit 1, all as before"
            elif all(after.get(n) == before.get(n) or (n in case.deleted and n not in after) for n in names):
                outcome = "exit 1, as before but what the start deletes"
            elif skipped and all(after.get(n) == allowed.get(n) for n in names):
                outcome = "exit 1, protocol skipped"
            else:
                outcome = "exit 1, outputs partly replaced"
            outcomes[outcome] = outcomes.get(outcome, 0) + 1
            shutil.rmtree(folder, ignore_errors=True)
        rows[kind] = (calls.get(kind, 0), outcomes)
    return rows, problems


def main():
    bin_folder, library, examples, fake_gs = sys.argv[1:5]
    only = set(sys.argv[5:])
    library = os.path.abspath(library)
    work = tempfile.mkdtemp(prefix="tabulix-faults-")
    aux = os.path.join(work, "aux") + os.sep
    os.makedirs(aux + "bin")
    shutil.copy(fake_gs, aux + "bin/gs")
    runner = Runner(bin_folder, library, work)
    problems = []
    total = 0
    print("| program | kind | runs | outcome |")
    print("|---|---|---|---|")
    for case in cases(examples, aux):
        if only and case.name not in only:
            continue
        rows, found = check_case(runner, case)
        problems += found
        for kind in KINDS:
            if kind not in rows:
                continue
            runs, outcomes = rows[kind]
            total += runs
            text = ", ".join("%s %d" % (o, n) for o, n in sorted(outcomes.items())) or "-"
            print("| %s | %s | %d | %s |" % (case.name, kind, runs, text))
        sys.stdout.flush()
    shutil.rmtree(work, ignore_errors=True)
    print("%d runs with a failing call" % total)
    for p in problems:
        print("BROKEN: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

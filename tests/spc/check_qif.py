#!/usr/bin/env python3
"""Checks QIF documents: valid against the QIF 3.0 schemas (xmllint, with the
schemas' catalog, no network), every id unique, idMax the highest id, and every
list's n equal to the number of its entries, which the schemas do not check.

    check_qif.py SCHEMA_FOLDER FILE...

Prints one line per problem and exits 1 when there is any; prints "ok" otherwise.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def check(schemas, path):
    problems = []
    env = dict(os.environ, XML_CATALOG_FILES=os.path.join(schemas, "catalog.xml"))
    run = subprocess.run(
        ["xmllint", "--nonet", "--noout", "--schema",
         os.path.join(schemas, "QIFApplications", "QIFDocument.xsd"), path],
        env=env, capture_output=True, text=True)
    if run.returncode != 0:
        problems.append(path + ": not valid: " + run.stderr.strip())
    root = ET.parse(path).getroot()
    ids = [int(e.get("id")) for e in root.iter() if e.get("id") is not None]
    if len(ids) != len(set(ids)):
        problems.append(path + ": ids repeat")
    if ids and int(root.get("idMax", "-1")) != max(ids):
        problems.append("%s: idMax %s, highest id %d" % (path, root.get("idMax"), max(ids)))
    for e in root.iter():
        if e.get("n") is not None and int(e.get("n")) != len(list(e)):
            problems.append("%s: <%s n=\"%s\"> holds %d entries"
                            % (path, e.tag.split("}")[1], e.get("n"), len(list(e))))
    return problems


def main():
    schemas = sys.argv[1]
    if not os.path.isfile(os.path.join(schemas, "catalog.xml")):
        print("no QIF schemas in " + schemas)
        return 1
    problems = []
    for path in sys.argv[2:]:
        problems += check(schemas, path)
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


sys.exit(main())

#!/usr/bin/env python3
"""The formats CI services read, as those services read them: -f sarif valid against the SARIF 2.1.0 schema
(python3-jsonschema), -f checkstyle parsed as XML with every field of every finding checked.

Usage: ci_formats_valid.py QUORVEL_CHECK SARIF_SCHEMA"""

import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import jsonschema

# Menus with a finding of every severity, a name XML and URIs must escape, bytes that are not UTF-8, and a
# clean one.
MENUS = {
    "shifted & <odd> name.txt": b'"*" "Mouse" "m"\n"1" "Say hi"\n"2" "Bye" "say bye"\n"*" "x" say hi\n',
    "latin1.txt": b'"1" "Caf\xe9 \xe0 la carte, tr\xe8s longue ligne" "say \xe9"\nTEAM "1" "a" "b"\n',
    "clean.txt": b'"1" "a" "b"\n',
}


def run(program, arguments):
    done = subprocess.run([program] + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if done.returncode not in (0, 1):
        sys.exit(f"{arguments}: exit status {done.returncode}: {done.stderr!r}")
    return done.stdout


def gcc_findings(program, paths):
    """(line, column, severity, code) of every finding, as -f gcc gives them."""
    out = run(program, ["-f", "gcc", "--color=never"] + paths).decode("utf-8", "surrogateescape")
    found = []
    for line in out.splitlines():
        match = re.search(r":(\d+):(\d+): (error|warning|note): .* \[(QV\d{3})\]$", line)
        assert match, line
        found.append((int(match[1]), int(match[2]), match[3], match[4]))
    return found


def check_sarif(program, schema_path, paths, expected):
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    document = json.loads(run(program, ["-f", "sarif"] + paths))
    jsonschema.validators.validator_for(schema)(schema).validate(document)
    assert len(document["runs"]) == 1
    run_ = document["runs"][0]
    rules = run_["tool"]["driver"]["rules"]
    listed = run(program, ["--list-codes"]).decode().splitlines()
    assert [rule["id"] for rule in rules] == [line.split()[0] for line in listed]
    for rule in rules:
        assert rule["help"]["text"].strip(), rule["id"]
        assert rule["properties"]["helpAnchor"] == "readme.html#" + rule["name"]
    results = [(r["locations"][0]["physicalLocation"]["region"]["startLine"],
                r["locations"][0]["physicalLocation"]["region"]["startColumn"], r["level"], r["ruleId"])
               for r in run_["results"]]
    assert results == expected, (results, expected)
    for result in run_["results"]:
        assert rules[result["ruleIndex"]]["id"] == result["ruleId"]
        uri = result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
        assert re.fullmatch(r"[A-Za-z0-9._~/%-]+", uri), uri
    # With nothing to say, still a valid log.
    empty = json.loads(run(program, ["-f", "sarif", paths[-1]]))
    jsonschema.validators.validator_for(schema)(schema).validate(empty)
    assert empty["runs"][0]["results"] == []


def check_checkstyle(program, paths, expected):
    root = ElementTree.fromstring(run(program, ["-f", "checkstyle"] + paths))
    assert root.tag == "checkstyle" and root.get("version")
    files = root.findall("file")
    assert [f.get("name") for f in files] == paths, [f.get("name") for f in files]
    found = []
    for file_ in files:
        for error in file_:
            assert error.tag == "error"
            assert set(error.keys()) == {"line", "column", "severity", "message", "source"}, error.keys()
            assert error.get("message").strip()
            assert re.fullmatch(r"quorvel\.QV\d{3}", error.get("source"))
            severity = {"info": "note"}.get(error.get("severity"), error.get("severity"))
            found.append((int(error.get("line")), int(error.get("column")), severity, error.get("source")[8:]))
    assert found == expected, (found, expected)


def main():
    program, schema_path = sys.argv[1:3]
    with tempfile.TemporaryDirectory(prefix="quorvel-ci-formats-") as folder:
        paths = []
        for name, menu in MENUS.items():
            path = os.path.join(folder, name)
            with open(path, "wb") as menu_file:
                menu_file.write(menu)
            paths.append(path)
        expected = gcc_findings(program, paths)
        assert {severity for _, _, severity, _ in expected} == {"error", "warning", "note"}, expected
        check_sarif(program, schema_path, paths, expected)
        check_checkstyle(program, paths, expected)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()

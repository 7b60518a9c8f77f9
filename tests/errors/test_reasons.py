"""Every mafc::Error the libraries construct names a reason listed in
errors/Reasons.h, and the fields it gives are among that reason's: a
sentence without a reason, or with a value the list does not name, could
not be said in the web page's Japanese (whose catalogue the browser test
holds against the same list)."""

import os
import pathlib
import re

ROOT = pathlib.Path(os.environ.get("MAFC_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
LIBRARIES = ["precise", "tasks", "stats", "input", "errors", "table"]


def listed_reasons():
    text = (ROOT / "errors" / "Reasons.h").read_text(encoding="utf-8")
    return {name: set(fields.split()) for name, fields in re.findall(r'\{"(\w+)", "([^"]*)"\}', text)}


def constructions(text):
    """Each Error(ErrorKind::..., ...) call's text, with its line."""
    for m in re.finditer(r"\bError\(\s*(?:mafc::)?ErrorKind::\w+", text):
        depth, i, quote = 1, m.end(), None
        while i < len(text) and depth:
            c = text[i]
            if quote:
                if c == "\\":
                    i += 1
                elif c == quote:
                    quote = None
            elif c == '"' or (c == "'" and not (text[i - 1].isalnum() and text[i + 1 : i + 2].isalnum())):
                quote = c
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
            i += 1
        yield text.count("\n", 0, m.start()) + 1, text[m.start() : i]


def test_every_library_error_has_a_listed_reason_and_its_fields():
    reasons = listed_reasons()
    assert "k_below" in reasons
    faults = []
    for folder in LIBRARIES:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for line, call in constructions(path.read_text(encoding="utf-8")):
                where = f"{path.relative_to(ROOT)}:{line}"
                named = [s for s in re.findall(r'"([a-z][a-z0-9_]*)"', call) if s in reasons]
                if not named:
                    # A reason passed on by a helper (input/Reals.h's refuse).
                    if re.search(r",\s*reason\s*,", call):
                        continue
                    faults.append(f"{where}: no reason of errors/Reasons.h")
                    continue
                fields = set(re.findall(r'\{"(\w+)",', call))
                allowed = set().union(*(reasons[r] for r in named))
                if fields - allowed:
                    faults.append(f"{where}: fields {sorted(fields - allowed)} are not {named}'s")
    assert faults == []

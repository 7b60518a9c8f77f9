"""Writes the package's type stubs: __init__.pyi.in with @RECORDS@ replaced
by one NamedTuple class per result description, as the built module lists
them (mafc._mafc._records()), and each @CHOICE what@ by the Literal of that
choice's names (mafc._mafc._choices()), so that a name added to a choice's
table is in the stubs too.

    python3 make_stubs.py TEMPLATE OUTPUT   (with the built package on PYTHONPATH)
"""

import re
import sys

from mafc import _mafc


# The methods the package adds to a record type (mafc/__init__.py).
METHODS = {
    "Fit": ['    def parameter(self, name: str, unit: str = "") -> Any: ...'],
}


def part_type(of, many, kind):
    """A part's annotation: a value's own type, a record array or a record."""
    return kind if not of else "RecordArray" if many else of


def record_classes():
    classes = []
    for name, _, fields, parts in _mafc._records():
        lines = [f"class {name}(NamedTuple):"]
        lines += [f"    {field}: {kind}" for field, kind, *_ in fields]
        lines += [f"    {part}: {part_type(of, many, kind)}" for part, of, many, _, kind in parts]
        lines.append("    def to_frame(self) -> Any: ...")
        lines += METHODS.get(name, [])
        classes.append("\n".join(lines))
    return "\n\n".join(classes)


def choice_literals(text):
    choices = _mafc._choices()

    def literal(match):
        what = match.group(1)
        if what not in choices:
            sys.exit(f"make_stubs.py: no choice of {what!r}; the choices are {sorted(choices)}")
        return "Literal[" + ", ".join(f'"{name}"' for name in choices[what]) + "]"

    return re.sub(r"@CHOICE ([^@]+)@", literal, text)


def main(template, output):
    with open(template, encoding="utf-8") as f:
        text = f.read()
    if "@RECORDS@" not in text:
        sys.exit(f"make_stubs.py: {template} has no @RECORDS@")
    text = choice_literals(text.replace("@RECORDS@", record_classes()))
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])

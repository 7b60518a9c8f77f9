"""Writes the package's type stubs: __init__.pyi.in with @RECORDS@ replaced
by one NamedTuple class per result description, as the built module lists
them (mafc._mafc._records()).

    python3 make_stubs.py TEMPLATE OUTPUT   (with the built package on PYTHONPATH)
"""

import sys

from mafc import _mafc


def record_classes():
    classes = []
    for name, _, fields, parts in _mafc._records():
        lines = [f"class {name}(NamedTuple):"]
        lines += [f"    {field}: {kind}" for field, kind, *_ in fields]
        lines += [f"    {part}: " + ("RecordArray" if many else of) for part, of, many, _ in parts]
        lines.append("    def to_frame(self) -> Any: ...")
        classes.append("\n".join(lines))
    return "\n\n".join(classes)


def main(template, output):
    with open(template, encoding="utf-8") as f:
        text = f.read()
    if "@RECORDS@" not in text:
        sys.exit(f"make_stubs.py: {template} has no @RECORDS@")
    text = text.replace("@RECORDS@", record_classes())
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])

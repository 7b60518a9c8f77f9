"""Makes a program's man page with help2man from its own --help, so that the
page never says anything the program does not, and writes it gzipped (-9n,
no name or time stamp: the same bytes on every build).

For a program with commands (mafc), each command's help is run through
help2man too and its body set under COMMANDS, one subsection per command, in
the order `mafc --help` lists them.  A line "Exit status: ..." of the help
becomes the EXIT STATUS section.

  make_man_page.py --program PATH --name TEXT [--include FILE]...
                   [--commands] --output PAGE.1.gz
"""

import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_help  # noqa: E402


def help2man(program, name, help_option="--help", includes=()):
    command = ["help2man", "--no-info", "--section=1", f"--name={name}",
               f"--help-option={help_option}", "--version-option=--version"]
    command += [f"--include={path}" for path in includes]
    result = subprocess.run(command + [program], capture_output=True, text=True,
                            env={**os.environ, "LC_ALL": "C.UTF-8"})
    if result.returncode != 0 or not result.stdout:
        raise SystemExit(f"help2man failed on {program} {help_option}:\n"
                         f"{result.stderr}")
    return result.stdout


def command_subsection(program, command):
    """A command's help as roff under COMMANDS: its usage line as the
    subsection heading; the description, arguments and options as help2man
    lays them out (its section headings turned into bold paragraph headings:
    a man page has only two levels of headings); the text after the options
    paragraph by paragraph from the help itself (see footer)."""
    usage = re.search(r"^Usage: (.*)$", command.help, re.M)
    heading = usage.group(1) if usage else f"mafc {command.name}"
    page = help2man(program, command.summary, f"{command.name} --help")
    body = page.split(".SH DESCRIPTION\n", 1)[1]
    lines = [f'.SS "{escape(heading)}"']
    in_options = False
    for line in body.splitlines():
        match = re.match(r'^\.S[HS] "?(.*?)"?$', line)
        if in_options and (match or line in (".PP", ".IP")):
            break
        if match:
            title = match.group(1).rstrip(":").capitalize()
            lines += [".PP", f'.B "{title}:"']
            in_options = title == "Options"
        else:
            lines.append(line)
    return "\n".join(lines + footer(command.help))


def footer(help_text):
    """The paragraphs after the options, in roff.  A paragraph whose lines
    are aligned in columns (indented, or with runs of spaces) keeps its lines
    as they are; help2man would fill some of them into one line.  A line
    "Heading:" becomes a bold paragraph heading."""
    paragraphs = [p.splitlines() for p in re.split(r"\n\s*\n", help_text)]
    starts = [i for i, p in enumerate(paragraphs) if p and p[0] == "Options:"]
    lines = []
    for paragraph in paragraphs[starts[0] + 1:] if starts else []:
        if re.fullmatch(r"[A-Z][\w ]*:", paragraph[0]):
            lines += [".PP", f'.B "{escape(paragraph[0])}"']
            paragraph = paragraph[1:]
        else:
            lines.append(".PP")
        if not paragraph:
            continue
        if any(re.match(r"\s", l) or "   " in l.strip() for l in paragraph):
            lines += preformatted(paragraph)
        else:
            lines += [roff_text(l) for l in paragraph]
    return lines


def preformatted(block):
    """Lines kept as the help aligns them, indented as a block."""
    indent = min(len(l) - len(l.lstrip()) for l in block if l.strip())
    return [".RS", ".nf"] + [roff_text(l[indent:]) for l in block] + [".fi", ".RE"]


def roff_text(line):
    """A line of text for roff: escaped, and never read as a request."""
    text = escape(line.rstrip())
    return "\\&" + text if text.startswith((".", "'")) else text


def tidy(page):
    """Undoes help2man taking numbers for options: "-2.5" is not an option
    "-2", nor is the "-" of "=-.5" an argument name.  Lets a long list of
    choices break after its commas, the lines left ragged.  Drops the exit status
    from the help's text once it has its own section."""
    page = re.sub(r"\\fB\\-(\d+)\\fR", r"\\-\1", page)
    page = page.replace(r"\fI\,\-\/\fR", r"\-")
    # A list of choices {a,b,...} longer than a line may break after a
    # comma (roff's \: is a break point that prints nothing).
    page = re.sub(r"\{[^{}\s]*,[^{}\s]*\}", lambda m: m.group(0).replace(",", ",\\:"), page)
    # Lines left ragged and words unhyphenated: a long list broken at its
    # commas cannot be justified, and a task's name should not be split.
    page = re.sub(r"^(\.TH .*)$", r"\1\n.ad l\n.nh", page, count=1, flags=re.M)
    # The exit status has a section of its own; not again where the help
    # says it (up to the line that ends its sentence).
    if ".SH \"EXIT STATUS\"" in page:
        page = re.sub(r"^Exit status:(?:.*\n)*?.*\.\n", "", page, count=1,
                      flags=re.M)
    return page


def escape(text):
    """Text for a roff argument: backslashes and hyphens as roff wants them."""
    return text.replace("\\", "\\e").replace("-", "\\-").replace('"', '\\(dq')


def exit_status_section(help_text):
    match = re.search(r"^Exit status:\s*(.*?\.)(?:\s|$)", help_text, re.M | re.S)
    if not match:
        return ""
    return "[EXIT STATUS]\n" + escape(" ".join(match.group(1).split())) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--include", action="append", default=[])
    parser.add_argument("--commands", action="store_true")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    generated = exit_status_section(cli_help.run_help(args.program))
    if args.commands:
        _, commands = cli_help.read_program(args.program)
        generated += "[COMMANDS]\n" + "\n".join(
            command_subsection(args.program, c) for c in commands) + "\n"
    with tempfile.NamedTemporaryFile("w", suffix=".h2m", delete=False) as f:
        f.write(generated)
        generated_path = f.name
    try:
        page = help2man(args.program, args.name,
                        includes=[generated_path, *args.include])
    finally:
        os.unlink(generated_path)

    # mtime=0 and no file name in the header: reproducible bytes (gzip -9n).
    with open(args.output, "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9,
                           fileobj=out, mtime=0) as z:
            z.write(tidy(page).encode("utf-8"))


if __name__ == "__main__":
    main()

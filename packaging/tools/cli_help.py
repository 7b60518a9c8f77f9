"""What mafc says about itself: its commands and their options, read from
`mafc --help` and `mafc COMMAND --help` (CLI11's layout).

The man page and the bash completion are both made from this at build time,
so that the set of commands, their options and the values an option accepts
are written down once, in the program.
"""

import os
import re
import subprocess
import tempfile
from dataclasses import dataclass, field

# An entry line of an "Options:" or "Positionals:" block: two spaces, the
# names (and argument), two or more spaces, the description.  A long entry
# has its description on the next line, indented further.
_ENTRY = re.compile(r"^  (\S.*?)(?:\s{2,}(\S.*))?$")
# CLI11 shows the accepted values of a checked option as TYPE:{a,b,c}.
_CHOICES = re.compile(r":\{([^}]*)\}")
# Words CLI11 appends to an option's names that are not its argument.
_NOT_ARGUMENT = ("REQUIRED", "Excludes:", "Needs:", "...")


@dataclass
class Option:
    names: list            # e.g. ["-k", "--k"]
    argument: str = ""     # e.g. "K", "FILE"; empty for a flag
    choices: list = field(default_factory=list)
    description: str = ""

    @property
    def takes_value(self):
        return bool(self.argument)

    @property
    def takes_file(self):
        return self.argument.split(":")[0] in ("FILE", "PATH", "DIR")


@dataclass
class Command:
    name: str
    summary: str
    help: str
    options: list = field(default_factory=list)
    positional_argument: str = ""   # e.g. "DPRIME" or "FILE"


def run_help(program, *args):
    """The text of `program args... --help`; it must succeed."""
    result = subprocess.run([program, *args, "--help"], capture_output=True,
                            text=True, check=True,
                            env={**os.environ, "LC_ALL": "C.UTF-8"})
    return result.stdout


def blocks(text):
    """Maps each "Heading:" line to the lines under it, up to a blank line."""
    found, current = {}, None
    for line in text.splitlines():
        if not line.strip():
            current = None
        elif current is not None:
            found[current].append(line)
        elif re.fullmatch(r"[A-Z][A-Za-z ]*:", line):
            current = line[:-1]
            found[current] = []
    return found


def entries(lines):
    """(head, description) pairs of an Options/Positionals/Subcommands block."""
    pairs = []
    for line in lines:
        if line.startswith("   ") and pairs:   # description on its own line
            head, description = pairs[-1]
            pairs[-1] = (head, (description + " " + line.strip()).strip())
            continue
        match = _ENTRY.match(line)
        if match:
            pairs.append((match.group(1).strip(), match.group(2) or ""))
    return pairs


def parse_option(head, description):
    words = head.split()
    names = [name for name in words[0].split(",") if name.startswith("-")]
    argument = ""
    if len(words) > 1 and words[1] not in _NOT_ARGUMENT:
        argument = words[1].split("=")[0]   # N=5: the default is not the name
    choices = []
    match = _CHOICES.search(head)
    if match:
        choices = [c.strip() for c in match.group(1).split(",") if c.strip()]
    return Option(names, argument, choices, description)


def probe_choices(program, command, option):
    """The values a checked option accepts when its help does not list them:
    CLI11 names them when it rejects one ("? not in {a,b}").  The trailing
    unknown option makes the parse fail in any case, so the command never
    runs; it runs in an empty folder with no input all the same."""
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run(
            [os.path.abspath(program), command, option.names[-1], "?",
             "--no-such-option-"],
            capture_output=True, text=True, stdin=subprocess.DEVNULL,
            cwd=folder, timeout=60, env={**os.environ, "LC_ALL": "C.UTF-8"})
    match = re.search(r" not in \{([^}]*)\}", result.stderr)
    if result.returncode == 0 or not match:
        return []
    return [c.split("->")[0].strip() for c in match.group(1).split(",") if c.strip()]


def parse_command(name, summary, text, program=None):
    found = blocks(text)
    command = Command(name, summary, text)
    for head, description in entries(found.get("Options", [])):
        option = parse_option(head, description)
        if program and option.takes_value and not option.takes_file \
                and not option.choices:
            option.choices = probe_choices(program, name, option)
        command.options.append(option)
    for head, _ in entries(found.get("Positionals", [])):
        words = head.split()
        if len(words) > 1:
            command.positional_argument = words[1]
    return command


def read_program(program):
    """(main help text, [Command...]) in the order `mafc --help` lists them."""
    main = run_help(program)
    commands = []
    for name, summary in entries(blocks(main).get("Subcommands", [])):
        commands.append(parse_command(name, summary, run_help(program, name),
                                      program))
    if not commands:
        raise SystemExit(f"{program} --help lists no commands")
    return main, commands

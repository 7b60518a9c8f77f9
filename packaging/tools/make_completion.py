"""Writes the bash completion of mafc from the program's own help: the
commands, each command's options, the values of options that accept a fixed
set (CLI11 shows them as TYPE:{a,b}), file names after options whose argument
is a FILE.

  make_completion.py --program PATH --template mafc.bash.in --output mafc
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_help  # noqa: E402


def quoted(words):
    return "'" + " ".join(words) + "'"


def command_case(command):
    options = [name for o in command.options for name in o.names]
    files = [n for o in command.options if o.takes_file for n in o.names]
    values = [n for o in command.options
              if o.takes_value and not o.takes_file and not o.choices
              for n in o.names]
    return (f"        {command.name})\n"
            f"            options={quoted(options)}\n"
            f"            file_options={quoted(files)}\n"
            f"            value_options={quoted(values)}\n"
            f"            positional={quoted([command.positional_argument])}\n"
            f"            ;;")


def choice_cases(command):
    for option in command.options:
        if option.choices:
            patterns = "|".join(f"'{command.name} {n}'" for n in option.names)
            yield f"        {patterns}) choices={quoted(option.choices)} ;;"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    _, commands = cli_help.read_program(args.program)
    with open(args.template, encoding="utf-8") as f:
        script = f.read()
    script = script.replace("@COMMANDS@", " ".join(c.name for c in commands))
    script = script.replace("@COMMAND_CASES@",
                            "\n".join(command_case(c) for c in commands))
    choices = [line for c in commands for line in choice_cases(c)]
    script = script.replace("@CHOICE_CASES@", "\n".join(choices) or
                            "        *) ;;")
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(script)


if __name__ == "__main__":
    main()

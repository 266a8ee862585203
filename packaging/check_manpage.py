#!/usr/bin/env python3
"""Checks a manual page against the program: every command has a hand-written paragraph in the
.h2m file, and every option that the program's --help (or a command's --help) prints is in the page.

    check_manpage.py --program PATH --name zep --include docs/man/zep.h2m --page zep.1.gz
"""
import argparse
import gzip
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_manpage import option_entries, read_include, walk  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--name", required=True)
    p.add_argument("--include", required=True)
    p.add_argument("--page", required=True)
    args = p.parse_args()

    with gzip.open(args.page, "rt", encoding="utf-8") as f:
        page = re.sub(r"\\f[BIRP]", " ", f.read()).replace("\\-", "-").replace("\\e", "\\")
    blocks, _ = read_include(args.include)
    faults = []
    for words, _, _, sections in walk(args.program, args.name):
        command = " ".join([args.name, *words])
        if words and not blocks.get("command " + " ".join(words), "").strip():
            faults.append(f"'{command}' has no description in {args.include}: add a block\n"
                          f"    [command {' '.join(words)}]\n"
                          f"    what the command does, in a sentence or two (roff)\n"
                          f"  and rebuild; its options are taken from --help by themselves.")
        for title, lines in sections:
            if title not in ("Options", "Positionals"):
                continue
            for spec, _ in option_entries(lines) or []:
                for option in re.findall(r"(?<![\w-])(--?[A-Za-z][\w-]*)", spec.split(" ")[0]):
                    if not re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", page):
                        faults.append(f"'{command} {option}' is not in {os.path.basename(args.page)}: "
                                      f"rebuild the manual pages (target zep_man_pages).")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"{args.name}(1): every command and option of --help is documented")


if __name__ == "__main__":
    main()

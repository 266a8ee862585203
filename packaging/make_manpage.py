#!/usr/bin/env python3
"""Writes a program's manual page from its own --help output (and each command's), so the page
always lists the options the program really has. The hand-written parts (a description of each
command, exit status, environment, files, examples) come from a .h2m file beside it:

    [NAME]                 one line: "zep \\- the ZEP-Tools command line"
    [DESCRIPTION]          roff text
    [command config pull]  roff text placed under that command (one block per command)
    [EXIT STATUS] ...      any other section, placed after the commands in file order

    make_manpage.py --program PATH --name zep --include zep.h2m --version 2.0.0 --output zep.1
    make_manpage.py --program PATH --name zep --include zep.h2m --commands   # list the commands
"""
import argparse
import gzip
import re
import subprocess
import sys

OPTION_COLUMN = 30


def run_help(program, name, words):
    result = subprocess.run([name, *words, "--help"], executable=program, capture_output=True,
                            text=True, timeout=60)
    if result.returncode != 0:
        sys.exit(f"{program} {' '.join(words)} --help failed ({result.returncode}): {result.stderr}")
    return result.stdout


def parse_help(text):
    """Splits CLI11 help into a heading text, usage line and sections [(title, [lines])]."""
    head, usage, sections = [], "", []
    current = None
    for line in text.rstrip("\n").split("\n"):
        if line.startswith("Usage: "):
            usage = line[len("Usage: "):]
            continue
        m = re.match(r"^(\S[^:]*(?:\([^)]*\))?[^:]*):$", line)
        if m and usage:
            current = (m.group(1), [])
            sections.append(current)
            continue
        if current is None:
            if not usage:
                head.append(line)
            elif line.strip():
                sections.append(("", [line]))
                current = sections[-1]
        else:
            current[1].append(line)
    return head, usage, sections


def option_entries(lines):
    """[(spec, description)] when every non-blank line is an option or its continuation, else None.
    CLI11 pads the option to a column and puts the description after it; an option too long for
    the column stands alone, its description on the next line."""
    entries = []
    for i, line in enumerate(lines):
        if not line.strip():
            continue
        if line.startswith("  ") and line[2] != " ":
            following = lines[i + 1] if i + 1 < len(lines) else ""
            alone = following.startswith(" " * OPTION_COLUMN) or len(line) <= OPTION_COLUMN \
                or line[OPTION_COLUMN - 1] != " "
            if alone:
                entries.append([line[2:].rstrip(), ""])
            else:
                entries.append([line[2:OPTION_COLUMN].rstrip(), line[OPTION_COLUMN:].strip()])
        elif line.startswith(" " * OPTION_COLUMN) and entries:
            entries[-1][1] = (entries[-1][1] + " " + line.strip()).strip()
        else:
            return None
    return entries


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def subcommands(sections):
    for title, lines in sections:
        if title == "Subcommands":
            return [line.split()[0] for line in lines if line.strip()]
    return []


def walk(program, name, words=()):
    """Yields (words, parsed help) for the program and every command below it."""
    head, usage, sections = parse_help(run_help(program, name, list(words)))
    yield list(words), head, usage, sections
    for sub in subcommands(sections):
        yield from walk(program, name, (*words, sub))


def read_include(path):
    blocks, order, current = {}, [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^\[([^\]]+)\]\s*$", line)
            if m:
                current = m.group(1).strip()
                blocks[current] = ""
                order.append(current)
            elif current is not None:
                blocks[current] += line
    return blocks, order


def render_sections(sections, out):
    for title, lines in sections:
        if title == "Subcommands":
            continue
        # Text after the options (flush left, after a blank line) is a paragraph of its own.
        rest = []
        for i, line in enumerate(lines):
            if i and not lines[i - 1].strip() and line.strip() and not line.startswith(" "):
                lines, rest = lines[:i], lines[i:]
                break
        entries = option_entries(lines)
        if title:
            out.append(f".PP\n\\fB{roff(title)}:\\fR")
        if entries is not None:
            for spec, desc in entries:
                out.append(f".TP\n\\fB{roff(spec)}\\fR\n{roff(desc)}" if desc else f".TP\n\\fB{roff(spec)}\\fR\n.br")
        else:
            body = "\n".join(roff(line) for line in lines).strip("\n")
            out.append(f".nf\n{body}\n.fi")
        if rest:
            out.append(".PP\n" + roff(" ".join(line.strip() for line in rest)))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--name", required=True)
    p.add_argument("--include", required=True)
    p.add_argument("--version", default="")
    p.add_argument("--output")
    p.add_argument("--commands", action="store_true", help="print every command, one a line")
    args = p.parse_args()

    tree = list(walk(args.program, args.name))
    if args.commands:
        for words, *_ in tree[1:]:
            print(" ".join(words))
        return

    blocks, order = read_include(args.include)
    title = args.name.upper()
    out = [f'.TH {title} 1 "" "ZEP-Tools {args.version}" "User Commands"']
    out.append(".SH NAME\n" + blocks.get("NAME", args.name).strip())
    _, top_head, top_usage, top_sections = tree[0]
    out.append(".SH SYNOPSIS\n\\fB" + roff(args.name) + "\\fR " + roff(top_usage.split(" ", 1)[1] if " " in top_usage else ""))
    out.append(".SH DESCRIPTION")
    if "DESCRIPTION" in blocks:
        out.append(blocks["DESCRIPTION"].strip())
    else:
        out.append(roff(" ".join(line.strip() for line in top_head)))
    out.append(".SH OPTIONS")
    render_sections(top_sections, out)
    if len(tree) > 1:
        out.append(".SH COMMANDS")
        for words, head, usage, sections in tree[1:]:
            command = " ".join(words)
            out.append(f'.SS "{roff(args.name + " " + command)}"')
            out.append(roff(" ".join(line.strip() for line in head)))
            out.append(".PP\nUsage: \\fB" + roff(usage) + "\\fR")
            text = blocks.get("command " + command, "").strip()
            if text:
                out.append(".PP\n" + text)
            render_sections(sections, out)
    for key in order:
        if key in ("NAME", "DESCRIPTION") or key.startswith("command "):
            continue
        out.append(f".SH {key}\n" + blocks[key].strip())
    page = "\n".join(out) + "\n"
    if args.output.endswith(".gz"):
        with open(args.output, "wb") as f:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=f, mtime=0) as gz:
                gz.write(page.encode("utf-8"))
    else:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(page)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The README's Python (ctypes) and C# (P/Invoke) declarations against
corworks.h: every struct they declare must have the header's fields, in its
order, at the offsets and with the sizes the cross compiler gives on x64.

usage: check-bindings.py <README.md> <include folder> <C cross compiler>

The Python block runs here under Linux ctypes, with the DLL left out; its
fields may only use types of one width on Linux and Windows x64 (no c_long,
c_ulong, c_wchar, ...). The C# structs are parsed into the same field list,
laid out as the marshaller lays out LayoutKind.Sequential on x64. Both lists
become static assertions that the cross compiler checks against the header.
"""
import ctypes
import re
import subprocess
import sys
import tempfile

# ctypes types of another width on Windows x64 than on Linux x86_64. On Linux
# c_long is c_longlong (and c_int64) itself, so they are told apart by name.
OTHER_WIDTH_ON_WINDOWS = re.compile(r"\bc_(u?long|wchar|longdouble)\b")

# C# field types on x64: size (its alignment too). Strings and delegates are pointers.
CSHARP_SIZES = {"byte": 1, "sbyte": 1, "short": 2, "ushort": 2, "int": 4, "uint": 4, "long": 8, "ulong": 8,
                "float": 4, "double": 8, "IntPtr": 8, "UIntPtr": 8, "string": 8}


def code_block(readme, heading, language):
    start = readme.index(heading)
    begin = readme.index("```" + language + "\n", start) + len(language) + 4
    return readme[begin:readme.index("```", begin)]


class NoLibrary:
    """Stands for the DLL: the declarations set attributes on its functions."""

    def __getattr__(self, name):
        function = type(name, (), {})()
        setattr(self, name, function)
        return function


def python_structs(block, problems):
    """{struct name: ([(field, offset, size)], size)} from the ctypes block."""
    for line in block.splitlines():
        if OTHER_WIDTH_ON_WINDOWS.search(line):
            problems.append(f"Python: a type of another width on Windows: {line.strip()}")
    original = ctypes.CDLL
    ctypes.CDLL = lambda *arguments, **keywords: NoLibrary()
    try:
        scope = {"__name__": "readme_block", "__file__": "corworks.py"}
        exec(compile(block, "README.md (Python)", "exec"), scope)
    finally:
        ctypes.CDLL = original
    structs = {}
    for name, value in scope.items():
        if isinstance(value, type) and issubclass(value, ctypes.Structure) and value is not ctypes.Structure:
            fields = []
            for field, field_type in value._fields_:
                descriptor = getattr(value, field)
                fields.append((field, descriptor.offset, descriptor.size))
            structs[name] = (fields, ctypes.sizeof(value))
    return structs


def csharp_structs(block, problems):
    """The same from the C# block: [StructLayout(LayoutKind.Sequential)] structs."""
    delegates = set(re.findall(r"public\s+delegate\s+\S+\s+(\w+)\s*\(", block))
    structs = {}
    for match in re.finditer(r"\[StructLayout\(LayoutKind\.Sequential\)\]\s*public\s+struct\s+(\w+)\s*\{(.*?)\n\s*\}",
                             block, re.S):
        name, body = match.group(1), match.group(2)
        fields, offset, alignment = [], 0, 1
        for line in body.splitlines():
            line = re.sub(r"//.*", "", line)
            line = re.sub(r"\[[^\]]*\]", "", line).strip()
            declaration = re.fullmatch(r"public\s+(\w+)\s+(\w+)\s*;", line)
            if not declaration:
                if line:
                    problems.append(f"C# {name}: cannot read the field line {line!r}")
                continue
            field_type, field = declaration.groups()
            size = 8 if field_type in delegates else CSHARP_SIZES.get(field_type)
            if size is None:
                problems.append(f"C# {name}.{field}: the type {field_type} has no known size here")
                continue
            offset = (offset + size - 1) // size * size
            fields.append((field[0].lower() + field[1:], offset, size))
            offset += size
            alignment = max(alignment, size)
        structs["Cor" + name] = (fields, (offset + alignment - 1) // alignment * alignment)
    return structs


def assertions(language, structs):
    lines = []
    for name, (fields, size) in structs.items():
        where = f"README {language} {name}"
        lines.append(f'_Static_assert(sizeof({name}) == {size}, "{where}: {size} bytes, another size than the header gives");')
        names = [field for field, _, _ in fields]
        for field, offset, field_size in fields:
            lines.append(f'_Static_assert(offsetof({name}, {field}) == {offset}, "{where}.{field}: offset {offset}");')
            lines.append(f'_Static_assert(sizeof((({name}*)0)->{field}) == {field_size}, '
                         f'"{where}.{field}: {field_size} bytes");')
        for before, after in zip(names, names[1:]):
            lines.append(f'_Static_assert(offsetof({name}, {before}) < offsetof({name}, {after}), '
                         f'"{where}: {before} before {after}");')
    return lines


def main():
    readme_path, include, compiler = sys.argv[1:4]
    readme = open(readme_path, encoding="utf-8").read()
    problems = []
    python = python_structs(code_block(readme, "### From Python (ctypes)", "python"), problems)
    csharp = csharp_structs(code_block(readme, "### From C# (P/Invoke)", "csharp"), problems)
    for language, structs in (("Python", python), ("C#", csharp)):
        if not structs:
            problems.append(f"the README's {language} block declares no struct")
    source = ["#include <stddef.h>", '#include "corworks.h"'] + assertions("Python", python) + \
        assertions("CSharp", csharp)
    with tempfile.NamedTemporaryFile("w", suffix=".c") as checks:
        checks.write("\n".join(source) + "\n")
        checks.flush()
        compiled = subprocess.run([compiler, "-std=c11", "-fsyntax-only", "-I", include, checks.name],
                                  capture_output=True, text=True)
    problems += [line for line in compiled.stderr.splitlines() if "error" in line]
    for problem in problems:
        print("check-bindings:", problem)
    checked = ", ".join(f"{language} {' '.join(sorted(structs))}" for language, structs in
                        (("Python", python), ("C#", csharp)))
    print("check-bindings:", "failed" if problems else "passed", f"({checked})")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The binary interface of libnumtext.so and liborvlc.so.5: the exact exported name set
and bindings, the NEEDED list, immediate binding, no writable data of the library's own,
the libc functions it may call, and no instruction beyond SSE2 outside the *_sse4 objects.

usage: check_abi.py LIBNUMTEXT LIBORVLC EXPORTED_NAMES OBJECT_DIR HEADER
"""
import glob
import os
import re
import subprocess
import sys

failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL:", msg)


def run(*cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def dynamic_symbols(lib):
    """{name: (binding, type, defined)} from readelf, version suffixes removed."""
    syms = {}
    for line in run("readelf", "--dyn-syms", "-W", lib).splitlines():
        parts = line.split()
        if len(parts) < 8 or not parts[0].rstrip(":").isdigit():
            continue
        _, _, size, typ, bind, vis, ndx, name = parts[:8]
        name, _, version = name.partition("@")
        version = version.lstrip("@")
        if not name:
            continue
        syms[name] = (bind, typ, ndx != "UND", int(size, 0) if size.isdigit() else size,
                      version)
    return syms


def dynamic_tags(lib):
    return run("readelf", "-d", "-W", lib)


def writable_sections(lib):
    out = []
    for line in run("readelf", "-S", "-W", lib).splitlines():
        m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+\S+\s+\S+\s+(\S+)\s+\S+\s+(\S*)", line)
        if m and "W" in m.group(4):
            out.append((m.group(1), int(m.group(3), 16)))
    return out


# The libc and runtime functions the library may call: integer parsers need errno and
# the locale's character classes; the float text parsers the word and payload helpers;
# the delegated formatters the fortified print entries, malloc, free and the copy, and
# the locale calls that print them with "." as the decimal point in every locale.
ALLOWED_IMPORTS = {
    "__errno_location", "__ctype_b_loc", "__ctype_tolower_loc", "strncasecmp", "strtoull",
    "__snprintf_chk", "__vsnprintf_chk", "malloc", "free", "__stack_chk_fail",
    "nl_langinfo", "newlocale", "uselocale", "freelocale",
    "_orvel_fast_memcpy", "__orvel_cpu_feature_indicator_x", "__orvel_cpu_features_init_x",
}

# Mnemonics of SSE3 and later, BMI, ABM and AVX, which a portable object must not use.
NEWER = re.compile(
    r"\b(pshufb|palignr|phadd\w*|phsub\w*|pmaddubsw|pmulhrsw|psign\w|pabs\w|pmulld|pmuldq|pblend\w*|"
    r"blendv\w*|blendp\w|ptest|pmin[su][bdw]|pmax[su][bdw]|pmov[sz]x\w*|pextr[bdq]|pinsr[bdq]|pcmpeqq|"
    r"pcmpgtq|packusdw|pcmp[ei]str[im]|crc32\w*|popcnt|lzcnt|tzcnt|movbe|andn|bextr|blsi|blsr|blsmsk|"
    r"shlx|shrx|sarx|rorx|pdep|pext|mulx|fisttp\w*|lddqu|movddup|movs[hl]dup|hadd\w+|hsub\w+|addsub\w+|"
    r"round[sp][sd]|dpp[sd]|insertps|extractps|mpsadbw|v[a-z]+)\b")


def check_libnumtext(lib, names_file):
    expected = {}
    nodes = {}
    with open(names_file) as f:
        for line in f:
            name, binding, node = line.split()
            expected[name] = "WEAK" if binding == "weak" else "GLOBAL"
            nodes[name] = node
    syms = dynamic_symbols(lib)
    defined = {n: s for n, s in syms.items() if s[2] and s[1] != "OBJECT" or (s[2] and s[1] == "OBJECT")}
    defined = {n: s for n, s in defined.items() if not re.fullmatch(r"NUMTEXT_[\w.]+", n)}
    for n in sorted(set(expected) - set(defined)):
        fail(f"not exported: {n}")
    for n in sorted(set(defined) - set(expected)):
        fail(f"exported but not in the list: {n}")
    for n in sorted(set(expected) & set(defined)):
        if defined[n][0] != expected[n]:
            fail(f"{n} is {defined[n][0]}, expected {expected[n]}")
        if defined[n][1] != "FUNC":
            fail(f"{n} is not a function ({defined[n][1]})")
        if defined[n][4] != nodes[n]:
            fail(f"{n} has version {defined[n][4]!r}, expected {nodes[n]}")
    imports = {n for n, s in syms.items() if not s[2]}
    for n in sorted(imports - ALLOWED_IMPORTS):
        fail(f"imports {n}, which the library must not call")

    tags = dynamic_tags(lib)
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.*?)\]", tags)
    if sorted(needed) != ["libc.so.6", "liborvlc.so.5"]:
        fail(f"NEEDED is {needed}, expected libc.so.6 and liborvlc.so.5")
    if "Library soname: [libnumtext.so.1]" not in tags:
        fail("SONAME is not libnumtext.so.1")
    if "BIND_NOW" not in tags and "Flags: NOW" not in tags:
        fail("not linked for immediate binding")
    # Only the linker's own tables may be writable: the GOT and the dynamic section.
    for name, size in writable_sections(lib):
        if name not in (".got", ".got.plt", ".dynamic") and size > 0:
            fail(f"writable section {name} of {size} bytes")
    print(f"libnumtext.so: {len(expected)} exported names, imports {sorted(imports)}")


def check_orvlc(lib):
    syms = dynamic_symbols(lib)
    defined = {n: s for n, s in syms.items() if s[2] and not re.fullmatch(r"ORVLC_\w+", n)}
    want = {"__orvel_cpu_feature_indicator_x": "OBJECT", "__orvel_cpu_features_init_x": "FUNC",
            "_orvel_fast_memcpy": "FUNC"}
    if set(defined) != set(want):
        fail(f"liborvlc exports {sorted(defined)}, expected {sorted(want)}")
    for n, typ in want.items():
        if n in defined and defined[n][1] != typ:
            fail(f"liborvlc: {n} is {defined[n][1]}, expected {typ}")
    if defined.get("__orvel_cpu_feature_indicator_x", (0, 0, 0, 8))[3] != 8:
        fail("the feature word is not 8 bytes")
    tags = dynamic_tags(lib)
    if "Library soname: [liborvlc.so.5]" not in tags:
        fail("liborvlc SONAME is not liborvlc.so.5")
    if "(NEEDED)" in tags:
        fail("liborvlc needs another library")


def check_portable_objects(objdir):
    objs = [o for o in glob.glob(os.path.join(objdir, "**", "*.o"), recursive=True)
            if not os.path.basename(o).split(".")[0].endswith("_sse4")]
    if not objs:
        fail(f"no objects under {objdir}")
    for obj in objs:
        for line in run("objdump", "-d", "--no-show-raw-insn", obj).splitlines():
            parts = line.split("\t")
            if len(parts) >= 2 and NEWER.search(parts[1].split(" ")[0]):
                fail(f"{os.path.relpath(obj, objdir)} uses {parts[1].strip()}")
                break
    print(f"{len(objs)} portable objects checked")


# The first version's whole interface: sixteen dispatched conversions under five names
# each, 32 radix conversions, 18 floating-point formatters, 6 floating-point parsers and
# c99_snprintf. Later names go in later version nodes, never in this one.
FIRST_NODE = "NUMTEXT_1"
EXPECTED_NAME_COUNT = 137


def check_header(header, names_file):
    """Every exported name that C can spell is declared in the public header, and the
    header declares nothing else."""
    with open(names_file) as f:
        rows = [line.split() for line in f]
    exported = {row[0] for row in rows}
    first = [row[0] for row in rows if row[2] == FIRST_NODE]
    spellable = {n for n in exported if "." not in n}
    text = re.sub(r"/\*.*?\*/", "", open(header).read(), flags=re.S)
    declared = set(re.findall(r"\b(__NCV_\w+|c99_snprintf)\s*\(", text))
    for n in sorted(spellable - declared):
        fail(f"{n} is exported but not declared in numtext.h")
    for n in sorted(declared - spellable):
        fail(f"numtext.h declares {n}, which is not exported")
    if len(first) != EXPECTED_NAME_COUNT:
        fail(f"{len(first)} names in {FIRST_NODE}, its interface has {EXPECTED_NAME_COUNT}")


def main():
    lib, orvlc, names, objdir, header = sys.argv[1:6]
    check_libnumtext(lib, names)
    check_header(header, names)
    check_orvlc(orvlc)
    check_portable_objects(objdir)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the licence notices (NOTICES) of one build from the libraries it actually links.

  notices.py --out FILE --font COPYRIGHT --binary PROGRAM
      the desktop program: every shared library the loader maps for PROGRAM (ldd), each found
      in its Debian package, with that package's /usr/share/doc/<package>/copyright
  notices.py --out FILE --font COPYRIGHT --web-prefix PREFIX --emscripten COPYRIGHT ARCHIVE...
      the browser build: each static ARCHIVE linked into velurim.wasm, with the notice its
      source package left in PREFIX/share/doc/<package>/ (scripts/web-deps.sh), and the parts
      of Emscripten's runtime that every program it links contains (its libc, libc++, ...)

COPYRIGHT for --font is the font package's copyright file (the SIL Open Font License). The
file starts with the list of what the build contains, then each notice in full, as its package
states it. A library that is linked but whose notice cannot be found stops the build: this
script exits with 1 and names it, and writes nothing.
"""
import fnmatch
import os
import re
import subprocess
import sys

# The browser build's archives and the source packages they are built from.
WEB_ARCHIVES = {
    "libSDL2.a": ("SDL2", "libsdl2"),
    "libSDL2_ttf.a": ("SDL2_ttf", "libsdl2-ttf"),
    "libSDL2_mixer.a": ("SDL2_mixer", "libsdl2-mixer"),
    "libfreetype.a": ("FreeType", "freetype"),
    "libharfbuzz.a": ("HarfBuzz", "harfbuzz"),
    "libspng_static.a": ("libspng", "libspng"),
    "libz.a": ("zlib", "zlib"),
}

# The parts of Emscripten that are linked into every program it builds: its JavaScript runtime
# and the system libraries under system/lib (a stanza of its copyright file applies when one of
# its file patterns covers one of these).
EMSCRIPTEN_PARTS = [
    "src/library.js",
    "system/lib/libc/musl/src/string/memcpy.c",
    "system/lib/libc/musl/src/math/sin.c",
    "system/lib/libc/emscripten_memcpy.c",
    "system/lib/libcxx/src/string.cpp",
    "system/lib/libcxxabi/src/cxa_exception.cpp",
    "system/lib/compiler-rt/lib/builtins/udivti3.c",
    "system/lib/dlmalloc.c",
]

HEADER = """Velurim: licenças
=================

Este programa usa as bibliotecas e a fonte abaixo. Cada uma vem com o seu aviso de licença, reproduzido aqui por inteiro, como o seu pacote o traz.

This program contains or links the libraries and the font below; each one's licence notice follows in full, as its package states it.

"""


def fail(message):
    print("notices: " + message, file=sys.stderr)
    sys.exit(1)


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError as e:
        return None


def stanzas(text):
    """The paragraphs of a machine-readable copyright file, each as (fields, raw text)."""
    out = []
    for raw in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields, key = {}, None
        for line in raw.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, _, value = line.partition(":")
                key = key.strip().lower()
                fields[key] = value.strip()
        out.append((fields, raw))
    return out


def emscripten_notice(path):
    """The stanzas of Emscripten's copyright file that cover the parts linked into a program,
    with the licence texts they name."""
    text = read(path)
    if text is None:
        fail("no copyright file of Emscripten at " + path)
    parts = stanzas(text)
    chosen, names = [], set()
    for fields, raw in parts:
        files = fields.get("files", "").split()
        if not files:
            continue
        if any(fnmatch.fnmatchcase(p, pat) for pat in files for p in EMSCRIPTEN_PARTS):
            chosen.append(raw)
            names.update(re.findall(r"[A-Za-z0-9.+~_-]+", fields.get("license", "").splitlines()[0]))
    licences = [raw for fields, raw in parts
                if "files" not in fields and "license" in fields
                and fields["license"].splitlines()[0].strip() in names]
    if not chosen:
        fail("Emscripten's copyright file names none of its linked parts")
    return "\n\n".join(chosen + licences)


def candidates(path):
    """The names dpkg may know a library file by (a merged /usr counts both ways)."""
    out = []
    for p in (path, os.path.realpath(path)):
        out.append(p)
        if p.startswith("/usr/lib/"):
            out.append(p[len("/usr"):])
        elif p.startswith("/lib"):
            out.append("/usr" + p)
    return out


def dpkg_owners(paths):
    """{path: package} for the files dpkg installed, asked in one call."""
    r = subprocess.run(["dpkg-query", "-S"] + sorted(set(paths)), capture_output=True, text=True)
    owners = {}
    for line in r.stdout.splitlines():
        package, sep, path = line.partition(": ")
        if sep and not package.startswith("diversion by"):
            owners.setdefault(path.strip(), package.split(",")[0].split(":")[0].strip())
    return owners


def package_version(package):
    r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else "?"


def desktop_entries(binary):
    r = subprocess.run(["ldd", binary], capture_output=True, text=True)
    if r.returncode != 0:
        fail("ldd " + binary + ": " + r.stderr.strip())
    linked = []
    for line in r.stdout.splitlines():
        m = re.match(r"\s*(\S+)\s+=>\s+(\S+)", line)
        if m:
            if m.group(2) == "not":
                fail(binary + " links " + m.group(1) + ", which is not found")
            linked.append((m.group(1), m.group(2)))
        else:
            m = re.match(r"\s*(/\S+)\s+\(", line)  # the dynamic loader itself
            if m:
                linked.append((os.path.basename(m.group(1)), m.group(1)))
    owners = dpkg_owners([c for _, path in linked for c in candidates(path)])
    entries, missing = [], []
    for soname, path in linked:
        package = next((owners[c] for c in candidates(path) if c in owners), None)
        text = package and read("/usr/share/doc/%s/copyright" % package)
        if not text:
            missing.append("%s (%s, package %s)" % (soname, path, package or "none"))
            continue
        entries.append((soname, package, package_version(package), text))
    if missing:
        fail("linked without a licence notice: " + "; ".join(missing))
    return entries


def web_entries(prefix, archives):
    entries, missing = [], []
    for archive in archives:
        name = os.path.basename(archive)
        if name not in WEB_ARCHIVES:
            missing.append(name + " (no source package known for it: add it to WEB_ARCHIVES)")
            continue
        title, package = WEB_ARCHIVES[name]
        doc = os.path.join(prefix, "share", "doc", package)
        text, version = read(os.path.join(doc, "copyright")), read(os.path.join(doc, "version"))
        if not text:
            missing.append(name + " (no " + os.path.join(doc, "copyright") + ")")
            continue
        entries.append((title, package, (version or "?").strip(), text))
    if missing:
        fail("linked without a licence notice: " + "; ".join(missing))
    return entries


def main(argv):
    opts, rest, i = {}, [], 0
    while i < len(argv):
        if argv[i] in ("--out", "--font", "--binary", "--web-prefix", "--emscripten"):
            if i + 1 >= len(argv):
                fail(argv[i] + " needs a value")
            opts[argv[i][2:]] = argv[i + 1]
            i += 2
        else:
            rest.append(argv[i])
            i += 1
    if "out" not in opts or "font" not in opts or ("binary" in opts) == ("web-prefix" in opts):
        fail("usage: notices.py --out FILE --font COPYRIGHT (--binary PROGRAM | "
             "--web-prefix PREFIX --emscripten COPYRIGHT ARCHIVE...)")

    if "binary" in opts:
        entries = desktop_entries(opts["binary"])
    else:
        if "emscripten" not in opts:
            fail("--web-prefix needs --emscripten COPYRIGHT")
        entries = web_entries(opts["web-prefix"], rest)
        entries.append(("Emscripten runtime (libc, libc++, JavaScript)", "emscripten",
                        package_version("emscripten"), emscripten_notice(opts["emscripten"])))
    font = read(opts["font"])
    if not font:
        fail("no copyright file of the font at " + opts["font"])
    entries.append(("Andika (font)", "fonts-sil-andika", package_version("fonts-sil-andika"), font))

    # One notice per distinct text: libraries of one source package share it.
    notices = []
    for title, package, version, text in entries:
        for n in notices:
            if n["text"] == text:
                n["titles"].append(title)
                break
        else:
            notices.append({"titles": [title], "package": package, "version": version, "text": text})

    out = [HEADER]
    for n in notices:
        out.append("- %s: %s %s\n" % (", ".join(n["titles"]), n["package"], n["version"]))
    for n in notices:
        heading = "%s (%s %s)" % (", ".join(n["titles"]), n["package"], n["version"])
        out.append("\n\n%s\n%s\n\n%s\n" % (heading, "=" * min(len(heading), 78), n["text"].strip("\n")))
    data = "".join(out)
    tmp = opts["out"] + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(data)
    os.replace(tmp, opts["out"])


if __name__ == "__main__":
    main(sys.argv[1:])

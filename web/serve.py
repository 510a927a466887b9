#!/usr/bin/env python3
"""A plain static server for the browser build:
`python3 web/serve.py DIR [PORT] [--host HOST] [-q]`.

Serves DIR on localhost only, unless HOST says otherwise: `--host 0.0.0.0` serves it on every
address of this machine, so that a phone on the same network can open it (over plain http,
which the browser does not count as a secure origin: see the README). Sends .wasm as
application/wasm (browsers compile it while it downloads only then) and asks browsers to check
for a newer file on every load. Prints the addresses, then serves until interrupted. PORT 0
picks a free port; the first line printed is the localhost address whenever localhost is
served.
"""
import functools
import http.server
import socket
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if "-q" not in sys.argv:
            super().log_message(fmt, *args)


def other_addresses():
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
    except (OSError, subprocess.SubprocessError):
        return []
    return [a for a in out.split() if ":" not in a and not a.startswith("127.")]


def main():
    argv = sys.argv[1:]
    host = "localhost"
    if "--host" in argv:
        i = argv.index("--host")
        if i + 1 >= len(argv):
            sys.exit("serve.py: --host needs an address (localhost, 0.0.0.0, ...)")
        host = argv[i + 1]
        del argv[i : i + 2]
    args = [a for a in argv if a != "-q"]
    root = args[0] if args else "build-web"
    port = int(args[1]) if len(args) > 1 else 8080
    everywhere = host in ("0.0.0.0", "")
    # "localhost" is bound as the IPv4 loopback address, the one every browser tries.
    bind = "" if everywhere else ("127.0.0.1" if host == "localhost" else host)
    handler = functools.partial(Handler, directory=root)
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    with http.server.ThreadingHTTPServer((bind, port), handler) as server:
        port = server.server_address[1]
        if everywhere or host in ("localhost", "127.0.0.1"):
            print(f"http://localhost:{port}/", flush=True)
        else:
            print(f"http://{host}:{port}/", flush=True)
        if everywhere:
            for address in other_addresses():
                print(f"http://{address}:{port}/  (from a phone or tablet on the same network:"
                      " plain http there is not a secure origin, so no offline copy, installing,"
                      " wake lock or share sheet; see the README)")
        else:
            print("only this machine can open it (WEB_HOST=0.0.0.0 serves the network too)")
        print(f"serving {root}; Ctrl+C stops", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A plain static server for the browser build: `python3 web/serve.py DIR [PORT]`.

Serves DIR on every address of this machine (so a phone on the same network can open it),
sends .wasm as application/wasm (browsers compile it while it downloads only then) and asks
browsers to check for a newer file on every load. Prints the addresses, then serves until
interrupted. PORT 0 picks a free port; the first line printed is always the localhost address.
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
    args = [a for a in sys.argv[1:] if a != "-q"]
    root = args[0] if args else "build-web"
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(Handler, directory=root)
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    with http.server.ThreadingHTTPServer(("", port), handler) as server:
        port = server.server_address[1]
        print(f"http://localhost:{port}/", flush=True)
        for address in other_addresses():
            print(f"http://{address}:{port}/  (from a phone or tablet on the same network)")
        print(f"serving {root}; Ctrl+C stops", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

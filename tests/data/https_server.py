#!/usr/bin/env python3
"""Local HTTPS server for the tests: serves a folder on 127.0.0.1 on a free
port with the given certificate, prints the port on the first line of stdout
and serves until stdin closes. --abbrechen NAME sends half of that file and
then drops the connection (a transfer that breaks off)."""
import argparse
import functools
import http.server
import os
import ssl
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    abbrechen = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = os.path.basename(self.path)
        if self.abbrechen and name == self.abbrechen:
            pfad = os.path.join(self.directory, name)
            daten = open(pfad, "rb").read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(daten)))
            self.end_headers()
            self.wfile.write(daten[: len(daten) // 2])
            self.wfile.flush()
            self.connection.close()
            return
        super().do_GET()


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--ordner", required=True)
    a.add_argument("--cert", required=True)
    a.add_argument("--key", required=True)
    a.add_argument("--abbrechen")
    args = a.parse_args()
    Handler.abbrechen = args.abbrechen
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=args.ordner))
    kontext = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    kontext.load_cert_chain(args.cert, args.key)
    server.socket = kontext.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()

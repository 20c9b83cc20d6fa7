#!/usr/bin/python3
"""Local SMTP server for the tests: listens on 127.0.0.1 on a free port,
prints the port on the first line of stdout, stores every message it receives
as <n>.eml in the folder (with a first header line "X-Test-TLS: ja|nein"
telling whether the session was encrypted) and serves until stdin closes.

Usage: smtp_server.py <folder> [--tls CERT KEY]   (--tls offers STARTTLS)
"""
import argparse
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller


class Ablage:
    def __init__(self, ordner):
        self.ordner = ordner
        self.anzahl = 0

    async def handle_DATA(self, server, session, envelope):
        self.anzahl += 1
        tls = b"ja" if session.ssl is not None else b"nein"
        pfad = os.path.join(self.ordner, "%d.eml" % self.anzahl)
        with open(pfad + ".tmp", "wb") as f:
            f.write(b"X-Test-TLS: " + tls + b"\r\n" + envelope.original_content)
        os.rename(pfad + ".tmp", pfad)
        return "250 OK"


def freier_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main():
    a = argparse.ArgumentParser()
    a.add_argument("ordner")
    a.add_argument("--tls", nargs=2)
    args = a.parse_args()
    kontext = None
    if args.tls:
        kontext = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        kontext.load_cert_chain(*args.tls)
    port = freier_port()
    c = Controller(Ablage(args.ordner), hostname="127.0.0.1", port=port, tls_context=kontext, require_starttls=False)
    c.start()
    print(port, flush=True)
    sys.stdin.read()
    c.stop()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Local SMTP server for the tests: listens on 127.0.0.1 on a free port,
prints the port on the first line of stdout, stores every message it receives
as <n>.eml in the folder (with a first header line "X-Test-TLS: ja|nein"
telling whether the session was encrypted) and serves until stdin closes.

With --auth it offers AUTH even on an unencrypted session (as a careless
relay does), accepts every login and appends "<tls> <user> <password>" for
each to anmeldungen.txt in the folder, so a test sees what went out.

Usage: smtp_server.py <folder> [--tls CERT KEY] [--auth]   (--tls offers STARTTLS)
"""
import argparse
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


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


class Anmeldungen:
    def __init__(self, ordner):
        self.pfad = os.path.join(ordner, "anmeldungen.txt")

    def __call__(self, server, session, envelope, mechanism, auth_data):
        tls = "ja" if session.ssl is not None else "nein"
        with open(self.pfad, "a") as f:
            f.write("%s %s %s\n" % (tls, auth_data.login.decode(), auth_data.password.decode()))
        return AuthResult(success=True)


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
    a.add_argument("--auth", action="store_true")
    args = a.parse_args()
    kontext = None
    if args.tls:
        kontext = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        kontext.load_cert_chain(*args.tls)
    port = freier_port()
    anmeldung = {}
    if args.auth:
        anmeldung = dict(authenticator=Anmeldungen(args.ordner), auth_require_tls=False)
    c = Controller(Ablage(args.ordner), hostname="127.0.0.1", port=port, tls_context=kontext, require_starttls=False, **anmeldung)
    c.start()
    print(port, flush=True)
    sys.stdin.read()
    c.stop()


if __name__ == "__main__":
    main()

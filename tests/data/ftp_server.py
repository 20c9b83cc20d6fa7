#!/usr/bin/python3
"""Local FTP server for the tests: listens on 127.0.0.1 on a free port,
prints the port on the first line of stdout and serves until stdin closes.

Usage: ftp_server.py <root-dir> <user> <password> [--tls CERT KEY] [--pwd PATH]
  --tls  explicit TLS, required on control and data connections
  --pwd  answers every PWD with this path (a server that reports another directory)
"""
import argparse
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    a = argparse.ArgumentParser()
    a.add_argument("wurzel")
    a.add_argument("benutzer")
    a.add_argument("passwort")
    a.add_argument("--tls", nargs=2)
    a.add_argument("--pwd")
    args = a.parse_args()
    autorisierung = DummyAuthorizer()
    autorisierung.add_user(args.benutzer, args.passwort, args.wurzel, perm="elradfmwMT")
    basis = TLS_FTPHandler if args.tls else FTPHandler

    class Handler(basis):
        def ftp_PWD(self, line):
            if args.pwd:
                self.respond('257 "%s" is the current directory.' % args.pwd)
            else:
                super().ftp_PWD(line)

    class DatenHandler(TLS_DTPHandler):
        # Clients that start the data connection's TLS handshake before the
        # transfer command (libcurl does) would otherwise be dropped as
        # "readable before a transfer"; let the handshake run.
        def readable(self):
            if self._ssl_accepting:
                return True
            return super().readable()

    if args.tls:
        Handler.dtp_handler = DatenHandler
        Handler.certfile, Handler.keyfile = args.tls
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    Handler.authorizer = autorisierung
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 16
    print(server.address[1], flush=True)
    threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.5}, daemon=True).start()
    # Ends when the test closes our stdin (or dies).
    sys.stdin.read()
    server.close_all()


if __name__ == "__main__":
    main()

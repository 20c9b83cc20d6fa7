#!/usr/bin/python3
"""Local FTP server for the tests: listens on 127.0.0.1 on a free port,
prints the port on the first line of stdout and serves until stdin closes.

Usage: ftp_server.py <root-dir> <user> <password>
"""
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    wurzel, benutzer, passwort = sys.argv[1:4]
    autorisierung = DummyAuthorizer()
    autorisierung.add_user(benutzer, passwort, wurzel, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = autorisierung
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 16
    print(server.address[1], flush=True)
    threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.5}, daemon=True).start()
    # Ends when the test closes our stdin (or dies).
    sys.stdin.read()
    server.close_all()


if __name__ == "__main__":
    main()

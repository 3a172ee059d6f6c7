#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 that answers the network check's odd requests:

  GET  /hold?ms=N          "held" after N milliseconds
  GET  /big?n=N[&chunked=1] N bytes of "x" (chunked: with no Content-Length)
  GET  /redirect           302 to /landed, body "moved"
  POST /echo...            201, header X-Thing: yes, body: method and path, the
                           Authorization header and the body, one per line
  GET  /anything-else      a file of the --site folder, if one is given (the browser
                           build's check page), else 404

It prints "odd server on 127.0.0.1:PORT, closed port Q" on standard output (Q: a port
that was bound a moment ago and is closed now) and serves until it is killed.

  odd_server.py [--site DIR]
"""
import http.server
import mimetypes
import os
import socket
import sys
import time
import urllib.parse

SITE = None


class Odd(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=(), chunked=False):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for at in range(0, len(body), 1000):
                part = body[at:at + 1000]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        self.close_connection = True

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        if url.path == "/hold":
            time.sleep(min(int(query.get("ms", "0")), 10000) / 1000)
            self.answer(200, b"held", [("Content-Type", "text/plain")])
        elif url.path == "/big":
            self.answer(200, b"x" * min(int(query.get("n", "0")), 1 << 24), [("Content-Type", "text/plain")],
                        chunked=query.get("chunked") == "1")
        elif url.path == "/redirect":
            self.answer(302, b"moved", [("Location", "/landed"), ("Content-Type", "text/plain")])
        elif url.path == "/landed":
            self.answer(200, b"landed", [("Content-Type", "text/plain")])
        elif SITE is not None and self.serve_file(url.path):
            pass
        else:
            self.answer(404, b"no such thing", [("Content-Type", "text/plain")])

    def serve_file(self, path):
        name = os.path.basename(urllib.parse.unquote(path)) or "index.html"
        file = os.path.join(SITE, name)
        if name.startswith(".") or not os.path.isfile(file):
            return False
        with open(file, "rb") as f:
            data = f.read()
        kind = "application/wasm" if name.endswith(".wasm") else (mimetypes.guess_type(name)[0] or "text/plain")
        self.answer(200, data, [("Content-Type", kind)])
        return True

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(min(length, 1 << 20))
        url = urllib.parse.urlsplit(self.path)
        if url.path.startswith("/echo"):
            text = ("POST %s\n%s\n" % (url.path, self.headers.get("Authorization", ""))).encode() + body
            self.answer(201, text, [("X-Thing", "yes"), ("Content-Type", "text/plain")])
        else:
            self.answer(404, b"no such thing")


def main():
    global SITE
    if len(sys.argv) == 3 and sys.argv[1] == "--site":
        SITE = sys.argv[2]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    closed = probe.getsockname()[1]
    probe.close()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Odd)
    server.daemon_threads = True
    print("odd server on 127.0.0.1:%d, closed port %d" % (server.server_address[1], closed), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

"""A web server for the tests, on 127.0.0.1 and a port the system picks.

It answers every request the same way, as its arguments say, and reports on
standard output, one line each, flushed at once:

    port <number>                       when it listens
    request<TAB>method<TAB>path<TAB>content type<TAB>body as hex<TAB>user agent
                                        for each request, before the answer
    closed                              the client went away while the answer
                                        was held back
    answered                            the answer was written

    LoopbackHttpServer.py [--status N] [--body TEXT] [--header "Name: value"]...
                          [--hold SECONDS] [--cert FILE --key FILE]
                          [--size BYTES [--announce]] [--endless-headers]

--hold keeps each answer back that long; --cert and --key serve HTTPS.
--size answers that many bytes of content in place of the body, as fast as
the client takes them, without saying how many (the connection's end says
it) or, with --announce, saying so first; "cut" when the client went away
before the last. --endless-headers answers header lines without end, as
fast as the client takes them ("cut" when it goes away).
"""

import argparse
import http.server
import queue
import select
import socket
import ssl
import sys
import threading


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--body", default="OK")
    parser.add_argument("--header", action="append", default=[])
    parser.add_argument("--hold", type=float, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--size", type=int, default=-1)
    parser.add_argument("--announce", action="store_true")
    parser.add_argument("--endless-headers", action="store_true")
    options = parser.parse_args()

    # The lines go out from a thread of their own: a test reads them only
    # when it looks for one, and a long request must not hold up the answer
    # while the pipe is full.
    lines = queue.Queue()

    def write_lines():
        while True:
            print(lines.get(), flush=True)

    threading.Thread(target=write_lines, daemon=True).start()

    def say(line):
        lines.put(line)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            self.answer()

        def do_GET(self):
            self.answer()

        def answer(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length) if length > 0 else b""
            say("request\t%s\t%s\t%s\t%s\t%s" % (self.command, self.path,
                                                 self.headers.get("Content-Type", ""), body.hex(),
                                                 self.headers.get("User-Agent", "")))
            if options.hold > 0 and self.client_left(options.hold):
                say("closed")
                return
            if options.size >= 0:
                self.stream(options.size)
                return
            if options.endless_headers:
                self.endless_headers()
                return
            content = options.body.encode("utf-8")
            try:
                self.send_response(options.status)
                for header in options.header:
                    name, _, value = header.partition(":")
                    self.send_header(name.strip(), value.strip())
                self.send_header("Content-Type", "text/plain; charset=utf-8")
                self.send_header("Content-Length", str(len(content)))
                self.end_headers()
                self.wfile.write(content)
                self.wfile.flush()
            except OSError:
                pass
            say("answered")

        def stream(self, size):
            piece = b"x" * 65536
            try:
                self.send_response(options.status)
                self.send_header("Content-Type", "application/octet-stream")
                if options.announce:
                    self.send_header("Content-Length", str(size))
                self.end_headers()
                left = size
                while left > 0:
                    self.wfile.write(piece[:min(left, len(piece))])
                    left -= min(left, len(piece))
                self.wfile.flush()
            except OSError:
                say("cut")
                return
            say("answered")

        def endless_headers(self):
            line = b"X-Filler: " + b"x" * 88 + b"\r\n"
            try:
                self.wfile.write(b"HTTP/1.1 200 OK\r\n")
                while True:
                    self.wfile.write(line * 64)
            except OSError:
                say("cut")

        def client_left(self, seconds):
            """Waits up to that long; True when the client closed the connection."""
            readable, _, _ = select.select([self.connection], [], [], seconds)
            if not readable:
                return False
            try:
                return self.connection.recv(1, socket.MSG_PEEK) == b""
            except OSError:
                return True

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    say("port %d" % server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

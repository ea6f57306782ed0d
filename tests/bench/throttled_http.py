"""Serves the files of a folder on 127.0.0.1 at a given rate, as a web
server across a real line would: tests/bench/bar_cost.sh times cor's
progress bar against it.

    python3 throttled_http.py <port> <folder> <bytes-per-second>
"""
import http.server
import os
import sys
import time

PORT, FOLDER, RATE = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
TICK = 0.05


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, with_body):
        path = os.path.join(FOLDER, os.path.basename(self.path))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(os.path.getsize(path)))
        self.end_headers()
        if not with_body:
            return
        with open(path, "rb") as body:
            while True:
                piece = body.read(int(RATE * TICK))
                if not piece:
                    return
                self.wfile.write(piece)
                time.sleep(TICK)

    def do_HEAD(self):
        self.answer(False)

    def do_GET(self):
        self.answer(True)

    def log_message(self, *arguments):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()

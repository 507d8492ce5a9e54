"""HTTP peer for the tests: answers from a folder of canned replies.

GET /<path> answers with the file <root>/<path>.body (status 200) or, when <root>/<path>.status
holds a number, with that status. Unknown paths answer 404. Every request line and its headers
are appended to <root>/requests.log. /redirect/<path> answers 302 to /<path>.
"""
import http.server
import os
import sys

root = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(os.path.join(root, "requests.log"), "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
            for name, value in self.headers.items():
                log.write(f"{name}: {value}\n")
            log.write("\n")
        if self.path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", self.path[len("/redirect"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        name = os.path.normpath(self.path.lstrip("/")).replace(os.sep, "_")
        body_file = os.path.join(root, name + ".body")
        status_file = os.path.join(root, name + ".status")
        status, body = 404, b"not found"
        if os.path.exists(body_file):
            status = 200
            with open(body_file, "rb") as f:
                body = f.read()
        if os.path.exists(status_file):
            with open(status_file) as f:
                status = int(f.read().strip())
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("READY", server.server_address[1], flush=True)
server.serve_forever()

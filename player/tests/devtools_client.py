#!/usr/bin/env python3
"""A small DevTools client for the player's debugger tests: the target list
over HTTP, then the protocol over a WebSocket, as Chrome DevTools and VS Code
speak it. Only the standard library; every wait is bounded."""
import base64
import json
import os
import socket
import struct
import time
import urllib.request


def http_json(port, path, timeout=10):
    with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=timeout) as answer:
        return answer.status, json.loads(answer.read().decode("utf-8"))


def wait_for_server(port, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            return http_json(port, "/json/list", timeout=2)[1]
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("no debugger answered on port %d" % port)


class Session:
    def __init__(self, ws_url, timeout=30):
        assert ws_url.startswith("ws://"), ws_url
        host_port, path = ws_url[5:].split("/", 1)
        host, port = host_port.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, host_port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the server closed during the handshake: %r" % head)
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise RuntimeError("no upgrade: %r" % head)
        self.next_id = 1
        self.events = []
        self.timeout = timeout

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        header = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise RuntimeError("the server closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _message(self):
        parts = b""
        while True:
            first, second = self._read(2)
            opcode = first & 0x0F
            if second & 0x80:
                raise RuntimeError("the server masked a frame")
            n = second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            if opcode == 0x8:
                raise RuntimeError("the server closed the session")
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            parts += payload
            if first & 0x80:
                return json.loads(parts.decode("utf-8"))

    def send(self, method, params=None):
        message_id = self.next_id
        self.next_id += 1
        self._send_frame(0x1, json.dumps({"id": message_id, "method": method, "params": params or {}}).encode())
        return message_id

    def call(self, method, params=None):
        message_id = self.send(method, params)
        deadline = time.time() + self.timeout
        while time.time() < deadline:
            message = self._message()
            if message.get("id") == message_id:
                if "error" in message:
                    raise RuntimeError("%s failed: %s" % (method, message["error"]))
                return message["result"]
            self.events.append(message)
        raise RuntimeError("no answer to %s" % method)

    def wait_for(self, method, test=lambda params: True):
        """The first notification of `method` (seen before or coming) whose params pass `test`."""
        deadline = time.time() + self.timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method and test(event.get("params", {})):
                    return self.events.pop(i)["params"]
            if time.time() > deadline:
                raise RuntimeError("no %s came" % method)
            self.events.append(self._message())

    def close(self):
        try:
            self._send_frame(0x8, b"")
        finally:
            self.sock.close()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]

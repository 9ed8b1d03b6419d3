#!/usr/bin/env python3
"""A plain XMPP client of the room ingest bench, written apart from the app.

Signs in over STARTTLS with SASL PLAIN and binds a resource, then serves the
bench on its standard input and output:

  count JID PASSWORD HOST PORT CAFILE
      sends presence, prints "ready"; for each line "count N" it prints
      "counting" and counts the room's texts and bet cards (messages whose
      messagetype is 1 or 2) until N have come, then prints "rate R B", R a
      second from the first to the last and B the share of that time it was
      busy on its processor.
  send JID PASSWORD HOST PORT CAFILE ROOMID
      prints "ready"; for each line "send N FIRST" it writes N room texts,
      numbered from FIRST, as a member's app writes them, then prints "sent".

A line "quit" (or the end of its input) closes the stream.
"""
import base64
import selectors
import socket
import ssl
import sys
import time
import xml.parsers.expat
from xml.sax.saxutils import escape, quoteattr

STREAM_NS = "http://etherx.jabber.org/streams"


class Stream:
    """One XML stream over a socket: the top-level elements as they come."""

    def __init__(self, sock, domain):
        self.sock = sock
        self.domain = domain
        self.restart()

    def restart(self):
        self.parser = xml.parsers.expat.ParserCreate()
        self.parser.buffer_text = True
        self.parser.StartElementHandler = self._start
        self.parser.EndElementHandler = self._end
        self.depth = 0
        self.top = None  # the top-level element now read: [name, attrs, text of its children]
        self.finished = []
        self.on_top_start = None  # called with (name, attrs) as a top-level element opens
        self.write("<?xml version='1.0'?><stream:stream to=%s xmlns='jabber:client' "
                   "xmlns:stream='%s' version='1.0'>" % (quoteattr(self.domain), STREAM_NS))

    def write(self, text):
        self.sock.sendall(text.encode("utf-8"))

    def _start(self, name, attrs):
        self.depth += 1
        if self.depth == 2:
            if self.on_top_start:
                self.on_top_start(name, attrs)
            else:
                self.top = [name, attrs, []]
        elif self.depth > 2 and self.top is not None:
            self.top[2].append(name)

    def _end(self, name):
        if self.depth == 2 and self.top is not None:
            self.finished.append(self.top)
            self.top = None
        self.depth -= 1
        if self.depth == 0:
            raise ConnectionError("the server closed the stream")

    def feed(self):
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("the server closed the connection")
        self.parser.Parse(data)

    def next_element(self):
        while not self.finished:
            self.feed()
        return self.finished.pop(0)

    def expect(self, wanted):
        name, attrs, children = self.next_element()
        if name != wanted:
            raise ConnectionError("expected %s, got %s %r" % (wanted, name, attrs))
        return attrs, children


def sign_in(jid, password, host, port, cafile):
    user, rest = jid.split("@", 1)
    domain, resource = rest.split("/", 1)
    sock = socket.create_connection((host, int(port)))
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    stream = Stream(sock, domain)
    stream.expect("stream:features")
    stream.write("<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>")
    stream.expect("proceed")
    context = ssl.create_default_context(cafile=cafile)
    stream.sock = context.wrap_socket(sock, server_hostname=domain)
    stream.restart()
    stream.expect("stream:features")
    token = base64.b64encode(("\0%s\0%s" % (user, password)).encode("utf-8")).decode("ascii")
    stream.write("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>%s</auth>" % token)
    stream.expect("success")
    stream.restart()
    stream.expect("stream:features")
    stream.write("<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                 "<resource>%s</resource></bind></iq>" % escape(resource))
    attrs, _ = stream.expect("iq")
    if attrs.get("type") != "result":
        raise ConnectionError("bind refused")
    return stream


def commands():
    for line in sys.stdin:
        words = line.split()
        if not words or words[0] == "quit":
            return
        yield words


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def count(stream):
    stream.write("<presence/>")
    wanted = 0
    seen = 0
    first = last = 0.0
    first_cpu = last_cpu = 0.0

    def opened(name, attrs):
        nonlocal seen, first, last, first_cpu, last_cpu
        if name == "message" and attrs.get("messagetype") in ("1", "2") and seen < wanted:
            seen += 1
            last, last_cpu = time.perf_counter(), time.process_time()
            if seen == 1:
                first, first_cpu = last, last_cpu

    stream.on_top_start = opened
    # The socket is read while the bench has not asked yet, so that nothing waits in it.
    selector = selectors.DefaultSelector()
    selector.register(stream.sock, selectors.EVENT_READ)
    selector.register(sys.stdin, selectors.EVENT_READ)
    say("ready")
    while True:
        for key, _ in selector.select():
            if key.fileobj is sys.stdin:
                words = sys.stdin.readline().split()
                if not words or words[0] == "quit":
                    return
                wanted, seen = int(words[1]), 0
                say("counting")
            else:
                stream.feed()
                while stream.sock.pending():
                    stream.feed()
        if wanted and seen == wanted:
            span = last - first
            say("rate %.1f %.2f" % ((seen / span, (last_cpu - first_cpu) / span) if span > 0 else (0.0, 0.0)))
            wanted = 0


def send(stream, roomid):
    say("ready")
    room = quoteattr("room%s@%s" % (roomid, stream.domain))
    for words in commands():
        n, first = int(words[1]), int(words[2])
        stream.write("".join(
            "<message type='groupchat' to=%s roomid=%s memberid='20001' messagetype='1' messagedirect='1'>"
            "<body>第%d条消息，大家好[笑1]</body></message>" % (room, quoteattr(roomid), first + i)
            for i in range(n)))
        say("sent")


def main():
    mode, jid, password, host, port, cafile = sys.argv[1:7]
    stream = sign_in(jid, password, host, port, cafile)
    if mode == "count":
        count(stream)
    else:
        send(stream, sys.argv[7])
    stream.write("</stream:stream>")


if __name__ == "__main__":
    main()

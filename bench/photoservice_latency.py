#!/usr/bin/env python3
"""Request latency of the local photo service over HTTPS and plain HTTP.

    python3 bench/photoservice_latency.py [REQUESTS]

Starts tools/photoservice/serve.py with a TLS directory of its own, then sends REQUESTS
(default 50) REST calls one after another over one kept-alive connection per scheme,
and prints the median, 90th percentile and mean per request in milliseconds. Small
replies written in more than one segment wait out the client's delayed ACK when the
server's sockets leave Nagle's algorithm on: that shows as about 40 ms per request.
"""
import http.client
import json
import os
import ssl
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def measure(connection, count):
    path = "/services/rest/?method=glinto.reflection.getMethodInfo&method_name=glinto.photos.search&format=json"
    times = []
    for _ in range(count + 1):
        start = time.perf_counter()
        connection.request("GET", path)
        reply = connection.getresponse()
        reply.read()
        times.append((time.perf_counter() - start) * 1000.0)
    return times[1:]  # the first one pays for the connection and the handshake


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 50
    with tempfile.TemporaryDirectory(prefix="glinto-latency-") as tls_dir:
        service = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools/photoservice/serve.py"), "--tls-dir", tls_dir, "--watch-stdin"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            info = json.loads(service.stdout.readline())
            context = ssl.create_default_context(cafile=info["ca_file"])
            connections = {
                "https": http.client.HTTPSConnection(info["host"], info["https_port"], context=context),
                "http": http.client.HTTPConnection(info["host"], info["http_port"]),
            }
            for name, connection in connections.items():
                times = measure(connection, count)
                times.sort()
                print("%-5s %d requests: median %.2f ms, p90 %.2f ms, mean %.2f ms" % (
                    name, count, statistics.median(times), times[int(len(times) * 0.9) - 1], statistics.mean(times)))
                connection.close()
        finally:
            service.stdin.close()
            service.wait(timeout=10)


if __name__ == "__main__":
    main()

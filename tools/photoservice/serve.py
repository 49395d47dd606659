#!/usr/bin/env python3
"""Starts the local photo service.

    python3 tools/photoservice/serve.py [--port 0] [--http-port 0] [--tls-dir DIR]
        [--seed N] [--ports-file F] [--host 127.0.0.1] [--watch-stdin] [--verbose]

With --tls-dir the service answers HTTPS (the CA and server certificate are
made there when missing, see tls.py) on --port and plain HTTP on --http-port;
without it, plain HTTP on --port. The automatic-upload host gets listeners of
its own on ephemeral ports. When ready, one JSON line goes to stdout (and to
--ports-file): ports, the CA file and the endpoint URLs. --watch-stdin stops
the service when its standard input closes, so it cannot outlive its parent.
"""
import argparse
import contextlib
import importlib
import json
import os
import pkgutil
import signal
import ssl
import sys
import threading
import types

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import config  # noqa: E402
import registry  # noqa: E402
import state  # noqa: E402
import tls  # noqa: E402
import uploads  # noqa: E402
from app import App  # noqa: E402
from httpcore import Listener  # noqa: E402


def load_catalogue():
    """Imports the method catalogue so that its modules register their handlers.
    Its modules may name this service's modules plainly or as photoservice.*;
    both names give the same module objects, so there is one HANDLERS."""
    pkg = sys.modules.setdefault("photoservice", types.ModuleType("photoservice"))
    pkg.__path__ = [HERE]
    for name in ("registry", "state", "config", "oauth"):
        sys.modules.setdefault("photoservice." + name, importlib.import_module(name))
    if not os.path.isdir(os.path.join(HERE, "catalogue")):
        return
    with contextlib.redirect_stdout(sys.stderr):
        try:
            package = importlib.import_module("catalogue")
        except ImportError:
            try:
                package = importlib.import_module("photoservice.catalogue")
            except Exception as e:
                sys.stderr.write("photoservice: catalogue not loaded: %s\n" % e)
                return
        except Exception as e:
            sys.stderr.write("photoservice: catalogue not loaded: %s\n" % e)
            return
        for sub in pkgutil.iter_modules(package.__path__):
            try:
                importlib.import_module(package.__name__ + "." + sub.name)
            except Exception as e:
                sys.stderr.write("photoservice: catalogue module %s not loaded: %s\n" % (sub.name, e))
    attach_dataset(package)


def attach_dataset(package):
    """Hands the catalogue's seeded dataset to its handlers (as state.dataset) and
    its photos to the image host."""
    get_dataset = getattr(package, "get_dataset", None)
    if get_dataset is None:
        return
    state.dataset = get_dataset(state.seed())

    def image_fields(photo_id):
        ds = getattr(state, "dataset", None)
        fields = getattr(ds, "image_fields", None)
        if fields is None:
            return None
        with ds.lock:
            return fields(photo_id)
    state.register_photo_source(image_fields)

    dataset_class = getattr(package, "Dataset", None)
    if dataset_class is not None:
        state.on_reset(lambda: setattr(state, "dataset", dataset_class(state.seed())))


def point_replies_here(service_urls):
    """Image and page addresses inside replies name this running service, so a
    client that follows them reaches its image host."""
    for name in ("catalogue", "photoservice.catalogue"):
        package = sys.modules.get(name)
        if package is not None and hasattr(package, "set_base_urls"):
            base = service_urls["base"] + "/"
            package.set_base_urls(image=service_urls["static"], www=base, short=base + "s/",
                                  video=base + "video/")
            return


def urls(scheme, host, port, auto_port):
    base = "%s://%s:%d" % (scheme, host, port)
    return {
        "base": base,
        "rest": base + "/services/rest/",
        "upload": base + "/services/upload/",
        "auto_upload": "%s://%s:%d/services/upload/" % (scheme, host, auto_port),
        "resumable_upload": base + "/services/resumable/upload/",
        "static": base + "/",
        "login": base,
        "secure": base,
        "login_host": "%s:%d" % (host, port),
        "secure_host": "%s:%d" % (host, port),
        "control": base + "/_test/",
    }


def main(argv=None):
    ap = argparse.ArgumentParser(
        description="The local photo service: the REST API, uploads, resumable uploads, the image host "
                    "and the login hosts of the photo service, on loopback, for tests and for developing "
                    "an app against the glinto library.",
        epilog="When ready it prints one JSON line on standard output (and into --ports-file): its "
               "ports, the CA file and the endpoint URLs (\"urls\": rest, upload, auto_upload, "
               "resumable_upload, static, login_host, secure_host) to configure a client with. "
               "Control endpoints under /_test/ (reset, fault, requests, uploads) are described in app.py.")
    ap.add_argument("--port", type=int, default=0, metavar="PORT",
                    help="port of the main listener: HTTPS with --tls-dir, else plain HTTP (default 0: "
                         "an ephemeral port, see the ready line)")
    ap.add_argument("--http-port", type=int, default=0, metavar="PORT",
                    help="with --tls-dir, the port of the plain-HTTP listener beside it (default 0: ephemeral)")
    ap.add_argument("--host", default="127.0.0.1", metavar="ADDRESS",
                    help="address to listen on and to name in the URLs (default 127.0.0.1)")
    ap.add_argument("--tls-dir", metavar="DIR",
                    help="answer HTTPS with the test CA and server certificate in DIR, made there when "
                         "missing (ca.pem is the CA to trust); without it, plain HTTP only")
    ap.add_argument("--seed", type=int, default=1, metavar="N",
                    help="seed of the generated catalogue (people, photos, ids, secrets); the same seed "
                         "gives the same service (default 1)")
    ap.add_argument("--ports-file", metavar="FILE",
                    help="also write the ready line into FILE (atomically), for scripts that start the "
                         "service in the background")
    ap.add_argument("--config", metavar="FILE",
                    help="the consumers (application keys and secrets) and users (accounts, passwords, "
                         "tokens) to accept (default: config.json beside this script)")
    ap.add_argument("--watch-stdin", action="store_true",
                    help="stop when standard input closes, so that the service cannot outlive the "
                         "process that started it")
    ap.add_argument("--verbose", action="store_true",
                    help="log every request and TLS handshake failure on standard error")
    args = ap.parse_args(argv)

    cfg = config.load(args.config)
    state.init(args.seed, cfg)
    load_catalogue()
    uploads.register_defaults()

    ctx, ca_file = None, None
    if args.tls_dir:
        files = tls.generate(args.tls_dir)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(files["server_pem"], files["server_key"])
        ca_file = files["ca_pem"]
    app = App(cfg, has_tls=ctx is not None, verbose=args.verbose)

    listeners = {}
    if ctx:
        listeners["https"] = Listener(app, "https", args.host, args.port, ctx)
        listeners["http"] = Listener(app, "http", args.host, args.http_port)
        listeners["auto_https"] = Listener(app, "auto_https", args.host, 0, ctx)
    else:
        listeners["http"] = Listener(app, "http", args.host, args.port)
    listeners["auto_http"] = Listener(app, "auto_http", args.host, 0)
    port = {name: l.server_address[1] for name, l in listeners.items()}

    info = {
        "pid": os.getpid(),
        "seed": args.seed,
        "host": args.host,
        "http_port": port["http"],
        "https_port": port.get("https"),
        "auto_http_port": port["auto_http"],
        "auto_https_port": port.get("auto_https"),
        "ca_file": ca_file,
        "config": os.path.abspath(args.config or config.PATH),
        "methods": len(registry.HANDLERS),
        "http_urls": urls("http", args.host, port["http"], port["auto_http"]),
    }
    info["urls"] = urls("https", args.host, port["https"], port["auto_https"]) if ctx else info["http_urls"]
    app.info = info
    point_replies_here(info["urls"])

    for l in listeners.values():
        l.serve_in_thread()

    line = json.dumps(info)
    if args.ports_file:
        tmp = args.ports_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(line + "\n")
        os.replace(tmp, args.ports_file)
    sys.stdout.write(line + "\n")
    sys.stdout.flush()

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    if args.watch_stdin:
        def watch():
            while sys.stdin.buffer.read(4096):
                pass
            stop.set()
        threading.Thread(target=watch, daemon=True).start()
    stop.wait()
    # The listener and connection threads are daemons: closing the sockets and
    # leaving is enough, and does not wait out their poll intervals.
    for l in listeners.values():
        l.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

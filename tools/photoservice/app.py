"""Routing of the local photo service, and the control endpoints tests use.

Control endpoints (on every listener, never logged, never faulted):
    GET  /_test/requests?since=N[&path=P][&tag=T]
                                            {"requests": [...], "last": M}: log entries with
                                            seq > N (path: prefix, slashes collapsed; tag: the
                                            request's X-Test-Tag header)
    POST /_test/reset                       clear log, faults, nonces, uploads, tickets
    POST /_test/fault                       arm a fault (JSON body or query: kind, ms,
                                            bytes, status, body, count, path, api_method,
                                            http_method, listener) -> {"id": n}
    GET  /_test/faults                      the armed faults
    GET  /_test/uploads                     {"photos": [...], "tickets": [...], "buddyicons": {...}}
    GET  /_test/uploads/ID                  the bytes of the uploaded photo ID
    GET  /_test/buddyicon/NSID              the user's buddy icon bytes
    GET  /_test/info                        the start-up line
"""
import hashlib
import json
import re

import faults
import images
import login
import oauth
import rest
import state
import uploads
from httpcore import Response, json_response


class App:
    def __init__(self, config, has_tls, verbose=False):
        self.config = config
        self.has_tls = has_tls
        self.verbose = verbose
        self.verifier = oauth.Verifier(config)
        self.faults = faults.Faults()
        self.images = images.ImageCache(int(config.get("images", {}).get("cache_bytes", 64 << 20)))
        self.info = {}
        self.routes = {
            "/services/rest/": rest.handle,
            "/services/rest": rest.handle,
            "/services/upload/": uploads.upload,
            "/services/upload": uploads.upload,
            "/services/upload/buddyicon": uploads.buddy_icon,
            "/services/resumable/upload/start": uploads.resumable_start,
            "/services/resumable/upload/transfer": uploads.resumable_transfer,
            "/config/pwtoken_get": login.pwtoken_get,
            "/config/pwtoken_login": login.pwtoken_login,
            "/services/oauth/authorize_cookies": login.authorize_cookies,
        }

    def handle(self, req):
        fn = self.routes.get(req.route)
        if fn is not None:
            return fn(self, req)
        m = images.PATTERN.match(req.route)
        if m:
            return images.handle(self, req, m)
        return Response(404, "Not Found\n")

    def fault_response(self, req, fault):
        if fault.body is not None:
            return Response(fault.status, fault.body, meta={"stat": "fault"})
        return json_response(rest.fail_body(105, "Service currently unavailable"), fault.status,
                             meta={"stat": "fault"})

    def control(self, method, route, query, headers, body):
        q = dict(oauth.parse_pairs(query)) if query else {}
        if route == "/_test/requests":
            since = int(q.get("since") or 0)
            prefix, tag = q.get("path"), q.get("tag")
            found = [e for e in state.requests(since)
                     if (prefix is None or re.sub(r"/{2,}", "/", e["path"]).startswith(prefix))
                     and (tag is None or e.get("tag") == tag)]
            return json_response({"requests": found, "last": state.last_seq()})
        if route == "/_test/reset":
            self.faults.clear()
            self.verifier.reset()
            state.reset()
            return json_response({"ok": True})
        if route == "/_test/fault":
            spec = dict(q)
            if body:
                try:
                    spec.update(json.loads(body))
                except ValueError:
                    return json_response({"error": "fault body is not JSON"}, 400)
            try:
                return json_response({"id": self.faults.arm(faults.from_dict(spec))})
            except ValueError as e:
                return json_response({"error": str(e)}, 400)
        if route == "/_test/faults":
            return json_response({"faults": self.faults.armed()})
        if route == "/_test/uploads":
            return json_response({
                "photos": [dict(p.info(), sha256=hashlib.sha256(p.data).hexdigest()) for p in state.photos()],
                "tickets": state.tickets(),
                "buddyicons": {u["nsid"]: len(state.buddy_icon(u["nsid"]))
                               for u in state.users() if state.buddy_icon(u["nsid"]) is not None},
            })
        m = re.match(r"^/_test/uploads/([^/]+)$", route)
        if m:
            photo = state.get_photo(m.group(1))
            if photo is None:
                return Response(404, "Not Found\n")
            return Response(200, photo.data, "application/octet-stream")
        m = re.match(r"^/_test/buddyicon/([^/]+)$", route)
        if m:
            icon = state.buddy_icon(oauth.decode(m.group(1)))
            if icon is None:
                return Response(404, "Not Found\n")
            return Response(200, icon, "application/octet-stream")
        if route == "/_test/info":
            return json_response(self.info)
        return Response(404, "Not Found\n")


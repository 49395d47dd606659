"""Uploads: the multipart form upload (also at the automatic-upload host),
the buddy icon, and the resumable upload (start, then byte ranges named by
Content-Range). Everything received is kept in state so tests can compare
bytes; finished uploads become photos the catalogue can see.

Form uploads answer like the service's upload API, in XML unless the form
asks for "format" = "json":
    <rsp stat="ok"><photoid>ID</photoid></rsp>        (duplicate="1" when deduplicated)
    <rsp stat="ok"><ticketid>TICKET</ticketid></rsp>  (async = 1)
    <rsp stat="fail"><err code="N" msg="..." /></rsp>
"""
import json
import re
from xml.sax.saxutils import escape, quoteattr

import jpeg
import registry
import state
from checksum import content_checksum
from httpcore import Response
from oauth import OAuthError
from rest import fail_body, oauth_failure

_VIDEO = ("mp4", "mov", "avi", "m4v", "3gp", "mpg", "mpeg", "wmv", "mts")
MAX_TOTAL = 2147483647


class UploadError(Exception):
    def __init__(self, code, message, http_status=400):
        super().__init__(message)
        self.code, self.message, self.http_status = code, message, http_status


def _int(value, default=0):
    try:
        return int(value)
    except (TypeError, ValueError):
        return default


def _reply(req, members, status=200, headers=None, meta=None):
    """members: [(name, text, attributes)] of an ok reply, or a fail body dict."""
    meta = dict(meta or {})
    as_json = req.param("format") == "json"
    if isinstance(members, dict):
        meta.update(stat="fail", error_code=members["code"])
        if as_json:
            return Response(status, json.dumps(members), "application/json; charset=utf-8", headers, meta)
        body = '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="fail">\n\t<err code="%d" msg=%s />\n</rsp>\n' % (
            members["code"], quoteattr(members["message"]))
        return Response(status, body, "text/xml; charset=utf-8", headers, meta)
    meta["stat"] = "ok"
    if as_json:
        obj = {}
        for name, text, attrs in members:
            obj[name] = dict(attrs, _content=text)
        obj["stat"] = "ok"
        return Response(status, json.dumps(obj), "application/json; charset=utf-8", headers, meta)
    lines = "".join("<%s%s>%s</%s>\n" % (name, "".join(" %s=%s" % (k, quoteattr(str(v))) for k, v in attrs.items()),
                                          escape(text), name) for name, text, attrs in members)
    body = '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="ok">\n%s</rsp>\n' % lines
    return Response(status, body, "text/xml; charset=utf-8", headers, meta)


def _authenticate(app, req):
    """The uploading user's NSID; raises UploadError for a refused or missing signature."""
    try:
        auth = app.verifier.verify(req.method, req.url, req.pairs, req.signature_variants())
    except OAuthError as e:
        raise UploadError(e.code, e.message, 401) from e
    if auth.user is None:
        raise UploadError(99, "Insufficient permissions. Method requires write privileges; none granted.", 401)
    return auth.user


def _guarded(fn):
    def run(app, req):
        if req.method != "POST":
            return _reply(req, fail_body(116, "Bad URL found"), 405)
        try:
            return fn(app, req)
        except UploadError as e:
            headers = None
            if e.http_status == 401:
                headers = [("WWW-Authenticate", 'OAuth realm="%s"' % req.url)]
            return _reply(req, fail_body(e.code, e.message), e.http_status, headers)
    return run


def _format_of(name, data):
    ext = name.rsplit(".", 1)[-1].lower() if "." in name else ""
    if data[:2] == b"\xff\xd8":
        return "jpg", "photo"
    if ext in _VIDEO:
        return ext, "video"
    return ("jpg" if ext in ("", "jpeg") else ext), "photo"


def _new_photo(owner, data, meta):
    name = meta.get("name", "")
    fmt, media = _format_of(name, data)
    dims = jpeg.dimensions(data) or (0, 0)
    return state.add_photo(owner, data, originalformat=fmt, media=media, width=dims[0], height=dims[1],
                           checksum=content_checksum(data) or "", **meta)


def _photo_meta(req, auto):
    p = req.param
    meta = {"title": p("title") or "", "tags": p("tags") or "", "name": p("name") or "",
            "is_public": _int(p("is_public"), 1), "is_friend": _int(p("is_friend")),
            "is_family": _int(p("is_family")), "safety_level": _int(p("safety_level")),
            "content_type": _int(p("content_type")), "hidden": _int(p("hidden"))}
    if auto:
        meta["auto_upload"] = 1
        if _int(p("date_posted")) > 0:
            meta["date_posted"] = _int(p("date_posted"))
    return meta


@_guarded
def upload(app, req):
    owner = _authenticate(app, req)
    part = req.files.get("photo")
    if part is None:
        raise UploadError(2, "No photo specified")
    if not part.data:
        raise UploadError(4, "Filesize was zero")
    auto = req.listener.startswith("auto") or req.param("auto_upload") == "1"
    meta = {"api_method": "upload", "user": owner}
    if req.param("should_dedup") == "1":
        dup = state.find_duplicate(owner, content_checksum(part.data))
        if dup is not None:
            return _reply(req, [("photoid", dup.id, {"duplicate": 1})], meta=dict(meta, photoid=dup.id))
    fields = _photo_meta(req, auto)
    if not fields["name"]:
        fields["name"] = part.filename or ""
    photo = _new_photo(owner, part.data, fields)
    meta["photoid"] = photo.id
    if req.param("async") == "1":
        return _reply(req, [("ticketid", state.add_ticket(photo.id), {})], meta=meta)
    return _reply(req, [("photoid", photo.id, {})], meta=meta)


@_guarded
def buddy_icon(app, req):
    owner = _authenticate(app, req)
    part = req.files.get("photo")
    if part is None:
        raise UploadError(2, "No photo specified")
    if not part.data:
        raise UploadError(4, "Filesize was zero")
    state.set_buddy_icon(owner, part.data)
    return _reply(req, [], meta={"api_method": "buddyicon", "user": owner})


def _json(obj, status=200, headers=None, meta=None):
    meta = dict(meta or {}, stat=obj.get("stat"))
    if obj.get("stat") == "fail":
        meta["error_code"] = obj.get("code")
    return Response(status, json.dumps(obj), "application/json; charset=utf-8", headers, meta)


def _json_guarded(fn):
    def run(app, req):
        if req.method != "POST":
            return _json(fail_body(116, "Bad URL found"), 405)
        try:
            return fn(app, req)
        except UploadError as e:
            headers = None
            if e.http_status == 401:
                headers = [("WWW-Authenticate", 'OAuth realm="%s"' % req.url)]
            return _json(fail_body(e.code, e.message), e.http_status, headers)
    return run


@_json_guarded
def resumable_start(app, req):
    owner = _authenticate(app, req)
    user_id = req.param("user_id")
    if user_id and user_id != owner:
        raise UploadError(99, "Insufficient permissions. The upload belongs to another user.", 403)
    upload_id = state.derive("resumable:%d" % state.next_number("resumable"), 24)
    url = "%s://%s/services/resumable/upload/transfer" % (req.scheme, req.host)
    with state.lock():
        state.resumable_sessions()[upload_id] = {
            "id": upload_id, "owner": owner, "meta": _photo_meta(req, False),
            "total": None, "chunks": [], "photo": None}
    return _json({"upload": {"id": upload_id, "url": url}, "stat": "ok"},
                 headers=[("Location", url), ("X-Upload-Id", upload_id)],
                 meta={"api_method": "resumable.start", "user": owner, "upload_id": upload_id})


_RANGE = re.compile(r"^\s*(?:bytes[ =])?\s*(\d+)-(\d+)/(\d+)\s*$")


def _covered(chunks):
    """Bytes covered by the chunks and the length of the covered run from 0."""
    spans = sorted((start, start + len(data)) for start, data in chunks)
    total, run, end = 0, 0, 0
    for s, e in spans:
        if e <= end:
            continue
        total += e - max(s, end)
        if s <= run:
            run = max(run, e)
        end = e
    return total, run


@_json_guarded
def resumable_transfer(app, req):
    owner = _authenticate(app, req)
    upload_id = req.param("id")
    m = _RANGE.match(req.headers.get("Content-Range") or "")
    if not m:
        raise UploadError(5, "Invalid Content-Range")
    first, last, total = (int(x) for x in m.groups())
    if last < first or last >= total or total > MAX_TOTAL:
        raise UploadError(5, "Invalid Content-Range")
    if len(req.body) != last - first + 1:
        raise UploadError(5, "Content-Range does not match the body")
    meta = {"api_method": "resumable.transfer", "user": owner, "upload_id": upload_id}
    with state.lock():
        session = state.resumable_sessions().get(upload_id or "")
        if session is None:
            raise UploadError(1, "Upload not found", 404)
        if session["owner"] != owner:
            raise UploadError(99, "Insufficient permissions. The upload belongs to another user.", 403)
        if session["total"] is not None and session["total"] != total:
            raise UploadError(5, "Total size differs from earlier ranges")
        photo = session["photo"]
        if photo is not None:
            # A range sent again after the upload finished (its reply was lost) is
            # answered again; different bytes cannot change a finished photo.
            if photo.data[first:last + 1] != req.body:
                raise UploadError(6, "Upload already complete", 409)
        else:
            session["total"] = total
            session["chunks"].append((first, req.body))
            received, run = _covered(session["chunks"])
            if run >= total:
                data = bytearray(total)
                for start, chunk in session["chunks"]:
                    data[start:start + len(chunk)] = chunk
                session["chunks"] = []
                photo = session["photo"] = _new_photo(owner, bytes(data), session["meta"])
        if photo is not None:
            received, run = total, total
    reply = {"id": upload_id, "received": received, "total": total, "complete": 1 if photo else 0}
    if photo is not None:
        reply["photoid"] = photo.id
        meta["photoid"] = photo.id
    headers = [("Range", "bytes=0-%d" % (run - 1))] if run > 0 else []
    return _json({"upload": reply, "stat": "ok"}, headers=headers, meta=meta)


def check_duplicate(st, call):
    registry.require(call, "photo_hashes")
    owner = call.params.get("user_id") or call.user
    out = []
    for h in [x.strip() for x in call.params["photo_hashes"].split(",") if x.strip()]:
        dup = st.find_duplicate(owner, h)
        entry = {"hash": h, "is_dup": 1 if dup else 0}
        if dup:
            entry["photo_id"] = dup.id
        out.append(entry)
    return {"photo_hashes": {"photo_hash": out}}


def check_tickets(st, call):
    registry.require(call, "tickets")
    out = []
    for t in [x.strip() for x in call.params["tickets"].split(",") if x.strip()]:
        ticket = st.get_ticket(t)
        if ticket is None:
            out.append({"id": t, "invalid": 1})
        else:
            out.append({"id": t, "complete": ticket["complete"], "photoid": ticket["photoid"]})
    return {"uploader": {"ticket": out}}


def register_defaults():
    """Upload methods for the REST endpoint, unless the catalogue has its own."""
    registry.HANDLERS.setdefault("glinto.photos.upload.checkDuplicate", check_duplicate)
    registry.HANDLERS.setdefault("glinto.photos.upload.checkTickets", check_tickets)

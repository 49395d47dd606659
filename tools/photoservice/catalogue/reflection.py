"""The service describing its own methods."""
from .api import HANDLERS, METHOD_INFO, api, fail

STANDARD_ERRORS = [
    (96, "Invalid signature", "The passed signature was invalid."),
    (97, "Missing signature", "The call required signing but no signature was sent."),
    (98, "Login failed / Invalid auth token", "The login details or auth token passed were invalid."),
    (100, "Invalid API Key", "The API key passed was not valid or has expired."),
    (105, "Service currently unavailable", "The requested service is temporarily unavailable."),
    (111, "Format not found", "The requested response format was not found."),
    (112, "Method not found", "The requested method was not found."),
]


@api("glinto.reflection.getMethods")
def get_methods(ds, call):
    """Every method of the service, by name."""
    return {"methods": {"method": [{"_content": name} for name in sorted(HANDLERS)]}}


@api("glinto.reflection.getMethodInfo", required=("method_name",))
def get_method_info(ds, call):
    """A method's description, arguments and errors."""
    name = call.params["method_name"]
    if name not in HANDLERS:
        raise fail(1, "Method not found")
    info = METHOD_INFO.get(name)
    perms = info.perms if info else 0
    args = [{"name": "api_key", "optional": 0, "_content": "Your API application key."}]
    errors = []
    if info:
        args += [{"name": a, "optional": 0, "_content": ""} for a in info.required]
        args += [{"name": a, "optional": 1, "_content": ""} for a in info.optional]
        if info.required:
            errors.append({"code": 1, "message": "Required parameter missing",
                           "_content": "A required argument was not sent."})
    if perms:
        errors.append({"code": 99, "message": "Insufficient permissions",
                       "_content": "The method needs a logged-in caller."})
    errors += [{"code": c, "message": m, "_content": t} for c, m, t in STANDARD_ERRORS]
    return {"method": {"name": name, "needslogin": 1 if perms else 0, "needssigning": 1 if perms else 0,
                       "requiredperms": perms,
                       "description": {"_content": info.description if info else ""},
                       "response": {"_content": ""}, "explanation": {"_content": ""}},
            "arguments": {"argument": args}, "errors": {"error": errors}}

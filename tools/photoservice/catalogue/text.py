"""Text rules of the service: tags as members type them, and short-URL ids."""
import re

_MACHINE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*:[A-Za-z_][A-Za-z0-9_]*=.+$")
_TOKEN = re.compile(r'"([^"]*)"|(\S+)')
_BASE58 = "123456789abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ"


def is_machine_tag(raw):
    return bool(_MACHINE.match(raw))


def clean_tag(raw):
    """The cleaned form: machine tags keep their syntax; other tags are lower-cased
    with everything but letters and digits removed."""
    if is_machine_tag(raw):
        ns_pred, value = raw.split("=", 1)
        return ns_pred.lower() + "=" + value.strip('"').lower()
    return "".join(ch for ch in raw.lower() if ch.isalnum())


def split_tags(text):
    """Tags as typed: blank-separated, double quotes group words into one tag."""
    out = []
    for quoted, bare in _TOKEN.findall(text or ""):
        raw = (quoted if quoted else bare).strip()
        if raw and clean_tag(raw):
            out.append(raw)
    return out


def base58(number):
    if number <= 0:
        return _BASE58[0]
    digits = []
    while number:
        number, r = divmod(number, 58)
        digits.append(_BASE58[r])
    return "".join(reversed(digits))

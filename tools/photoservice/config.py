"""The built-in credentials and settings of the local photo service.

Everything lives in config.json beside this module, so that the service, its
Python tests and the C++ fixtures read the same keys, users and tokens:

    consumers: [{name, key, secret}]                 OAuth applications
    users:     [{nsid, username, realname, account, password, token, token_secret}]
    source_id: the source identifier the account login service answers under
    oauth:     {timestamp_window}                    seconds a timestamp may be off
    images:    {default_width, default_height, cache_bytes}
    request_log_limit: entries kept in the request log
"""
import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "config.json")


def load(path=None):
    with open(path or PATH, encoding="utf-8") as f:
        return json.load(f)


def consumer(cfg, name=None):
    """The consumer called name, or the first one."""
    for c in cfg["consumers"]:
        if name is None or c["name"] == name:
            return c
    raise KeyError(name)


def user(cfg, username=None):
    """The user with that user name, or the first one."""
    for u in cfg["users"]:
        if username is None or u["username"] == username:
            return u
    raise KeyError(username)
